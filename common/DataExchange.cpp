/*
 * Reads a number from an edit, ignoring blanks around it, and reports a bad entry itself, so the
 * caller has only to stop on false. Both functions check in two stages, first whether the text is
 * a number and then whether it is in range, and store the value between the two.
 */
#include "DataExchange.h"

#include "ui/MessageBox.h"

#include <QLineEdit>
#include <cmath>

namespace {

void warn(const QString& text) {
    host::ui::messageBox(text, QStringLiteral("Orvane"), host::ui::MessageIcon::Warning);
}

} // namespace

bool ExchangeInteger(const QLineEdit* edit, int lower, int upper, int* value) {
    bool number = false;
    const int read = edit->text().trimmed().toInt(&number);
    // An empty text, "3.5" and "3000000000", which overflows an int, all end here.
    if (!number) {
        warn(QStringLiteral("Please enter an integer."));
        return false;
    }
    *value = read;
    // With a range of 1 to 100, an entry of 500 is already in *value when false is returned.
    if (read < lower || read > upper) {
        warn(QStringLiteral("Please enter an integer between %1 and %2.").arg(lower).arg(upper));
        return false;
    }
    return true;
}

bool ExchangeFloat(const QLineEdit* edit, double lower, double upper, double* value) {
    bool number = false;
    const double read = edit->text().trimmed().toDouble(&number);
    if (!number || !std::isfinite(read)) {
        warn(QStringLiteral("Please enter a number."));
        return false;
    }
    *value = read;
    if (read < lower || read > upper) {
        // Six significant digits: a bound of 1234567 is shown as 1.23457e+06.
        warn(QStringLiteral("Please enter a number between %1 and %2.")
                 .arg(QString::number(lower, 'g', 6), QString::number(upper, 'g', 6)));
        return false;
    }
    return true;
}
