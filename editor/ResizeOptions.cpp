/*
 * Works out sizes from a percentage or a custom entry, decides whether a choice may be confirmed,
 * and describes the choice as a small HTML page. The page takes its percentage sizes from
 * PercentOfPicture, so its rounding is the one used there.
 */
#include "ResizeOptions.h"

#include "SmallDialogPages.h"

#include <algorithm>

// Multiplies before dividing to stay in whole numbers: 33 percent of 10 is 330 / 100, so 3.
// Negative sides count as 0, and a result of 0 becomes 1.
QSize PercentOfPicture(int percent, QSize picture) {
    return QSize(std::max(1, percent * std::max(0, picture.width()) / 100),
                 std::max(1, percent * std::max(0, picture.height()) / 100));
}

bool ResizeAllowed(const ResizeChoice& choice, int selectedEntry) {
    return !(choice.fileMode && selectedEntry == 99 && !choice.customSize);
}

// Both messages spell out their limits as text, so a change to kLargestSide needs the second one
// changed with it.
LimitedValue LimitCustomSide(int side) {
    if (side < 1)
        return {1, QStringLiteral("Min Size: 1 x 1.")};
    if (side > kLargestSide)
        return {kLargestSide, QStringLiteral("Max Size: 10000 x 10000.")};
    return {side, QString()};
}

// A custom size comes before either mode and hides the percentage. Outside file mode no pixel size
// is shown, and 100 percent reads as the screen size.
QString ResizePreviewPage(const ResizeChoice& choice) {
    const QString opening = QStringLiteral("<font color=\"black\" size=\"5\" face=\"Verdana\"><b>");
    QString line;
    if (choice.customSize) {
        line = opening + QStringLiteral("Size To: <font color=\"red\">%1 x %2</b></font><br>")
                             .arg(choice.width)
                             .arg(choice.height);
    } else if (choice.fileMode) {
        // The preview counts a picture of no size as 1 pixel and no
        // percentage as 100.
        const int percent = choice.percent == 0 ? 100 : choice.percent;
        const QSize base(std::max(1, choice.picture.width()), std::max(1, choice.picture.height()));
        const QSize size = PercentOfPicture(percent, base);
        line = opening +
               QStringLiteral("Resize To: <font color=\"red\">%1 Percent (%2 X %3)</b></font><br>")
                   .arg(choice.percent)
                   .arg(size.width())
                   .arg(size.height());
    } else if (choice.percent == 100) {
        line =
            opening + QStringLiteral("Resize To: <font color=\"red\">Screen Size</b></font><br>");
    } else {
        line = opening + QStringLiteral("Resize To: <font color=\"red\">%1 Percent</b></font><br>")
                             .arg(choice.percent);
    }
    return PreviewPageHead() + QStringLiteral("<center>") + line +
           QStringLiteral("</center></body></html>");
}
