#include "DataExchange.h"

#include "ui/MessageBox.h"

#include <QLineEdit>

namespace {

void warn(const QString& text) {
    host::ui::messageBox(text, QStringLiteral("Orvane"), host::ui::MessageIcon::Warning);
}

} // namespace

bool ExchangeInteger(const QLineEdit* edit, int lower, int upper, int* value) {
    bool number = false;
    const int read = edit->text().trimmed().toInt(&number);
    if (!number) {
        warn(QStringLiteral("Please enter an integer."));
        return false;
    }
    *value = read;
    if (read < lower || read > upper) {
        warn(QStringLiteral("Please enter an integer between %1 and %2.").arg(lower).arg(upper));
        return false;
    }
    return true;
}
