/*
 * Turns list entries into qualities, side lengths and transformation codes, builds two preview
 * pages, and moves a finished copy over its picture. Entries count down from 100, so a larger
 * entry means a lower quality or a smaller picture. Only the replacement touches files.
 */
#include "ResizeRules.h"

#include "SmallDialogPages.h"
#include "TemporaryCopies.h"
#include "files/Files.h"

#include <algorithm>

namespace files = host::files;

namespace {

constexpr int kEntries = 100;

const char* const kRotateTexts[] = {"Original Position",  "Rotate 90 degrees", "Rotate 180 degrees",
                                    "Rotate 270 degrees", "Flip Horizontal",   "Flip Vertical"};
// Indexed by the same entry as kRotateTexts, so both tables must keep the same order and length.
constexpr long kTransformations[] = {0, 13, 14, 15, 16, 17};

} // namespace

QStringList QualityListTexts() {
    QStringList texts;
    for (int entry = 0; entry < kEntries; ++entry) {
        const int quality = kEntries - entry;
        texts << (quality == 100  ? QStringLiteral("High")
                  : quality == 50 ? QStringLiteral("Medium")
                  : quality == 1  ? QStringLiteral("Low")
                                  : QString::number(quality));
    }
    return texts;
}

int QualityOfEntry(int entry) {
    return entry < 0 ? 100 : kEntries - entry;
}

// Entry 99 on a side of 50 gives about 0.5, which truncates to 0 and is raised to 1.
int ResizedSide(int entry, int side) {
    const double factor = (kEntries - entry) * 0.01;
    return std::max(1, int(factor * side));
}

QSize ResizedSize(int entry, QSize picture) {
    return QSize(ResizedSide(entry, picture.width()), ResizedSide(entry, picture.height()));
}

QStringList RotateListTexts() {
    QStringList texts;
    for (const char* text : kRotateTexts)
        texts << QLatin1String(text);
    return texts;
}

// Entry 0, a negative entry (no selection) and one past the table all give 0.
long TransformationOfEntry(int entry) {
    return entry > 0 && entry < int(std::size(kTransformations)) ? kTransformations[entry] : 0;
}

// The position is filled in last, so a percent sign in it is not taken for a placeholder by an
// earlier arg.
QString QuickResizePreviewPage(QSize size, const QString& position) {
    return PreviewPageHead() +
           QStringLiteral("<font color=\"navy\" size=\"5\" face=\"Verdana\"><b>Size: <font "
                          "color=\"black\">%1 x %2 pixels<p><font color=\"navy\">Position: <font "
                          "color=\"black\">%3</b></font>")
               .arg(size.width())
               .arg(size.height())
               .arg(position) +
           QStringLiteral("</body></html>");
}

QString ResizeAllPreviewPage(QSize size) {
    return PreviewPageHead() +
           QStringLiteral("<center><font color=\"navy\" size=\"5\" face=\"Verdana\"><b>Size: "
                          "<font color=\"black\">%1 x %2 pixels</b></font></center></body></html>")
               .arg(size.width())
               .arg(size.height());
}

// If the copying fails, the function returns before touching the copy or its record, so the
// resized result is still there for the caller. Once it succeeds, trouble with removing the copy
// no longer changes the result.
host::Status ReplacePictureWithCopy(const QString& picturePath, const QString& copyPath) {
    files::makeWritable(picturePath).ignore(host::Because::NextStepReports);
    if (host::Status s = files::copyFile(copyPath, picturePath, files::CopyMode::Overwrite);
        !s.ok())
        return s;
    files::makeWritable(copyPath).ignore(host::Because::NextStepReports);
    files::deleteFile(copyPath).ignore(host::Because::CleanUp);
    TemporaryCopies::Forget(copyPath);
    return host::Status();
}
