/*
 * Draws a text or a second image over a picture and supplies the lists and placement rules that go
 * with it. Words and list entries are first turned into sizes, colours, corners and opacity; the
 * two render functions then take those finished values in a stamp and do no lookups of their own.
 * Both hand RenderDrawing a callback that draws the picture first and the mark over it, and that
 * returns the first failing status it checks.
 */
#include "Stamping.h"

#include "gfx/Bitmap.h"
#include "gfx/ColorMatrix.h"
#include "gfx/Graphics.h"

#include <algorithm>
#include <iterator>

using namespace host::gfx;

namespace {

struct SizeRow {
    const char* word;
    int pixels;
};
// The one source for both the words offered and the pixels they stand for, so a row added here
// reaches TextSizeWords and TextSizeForWord together.
const SizeRow kTextSizes[] = {{"small", 20}, {"medium", 40}, {"large", 60}};
constexpr int kOtherTextSize = 40;

struct ColourRow {
    const char* word;
    int red, green, blue;
};
const ColourRow kTextColours[] = {
    {"black", 0, 0, 0},       {"blue", 0, 0, 255},       {"brown", 165, 42, 42},
    {"cyan", 0, 255, 255},    {"gray", 128, 128, 128},   {"green", 0, 128, 0},
    {"lime", 0, 255, 0},      {"magenta", 255, 0, 255},  {"maroon", 128, 0, 0},
    {"navy", 0, 0, 128},      {"olive", 128, 128, 0},    {"purple", 128, 0, 128},
    {"red", 255, 0, 0},       {"silver", 192, 192, 192}, {"teal", 0, 128, 128},
    {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
};

const char* const kTextFonts[] = {"Arial",  "Comic Sans MS",   "Georgia", "Helvetica",
                                  "Impact", "Times New Roman", "Verdana"};

// A text as high as the picture would not fit on it.
constexpr int kSmallestTextSize = 4;

const char* const kWatermarkCorners[] = {"left upper corner", "right upper corner",
                                         "left lower corner", "right lower corner"};
constexpr int kTransparencyEntries = 9;
// Counts "none" as entry 0, which leaves entries 1 to 99 for 99% down to 1%.
constexpr int kResizeEntries = 100;

} // namespace

QStringList TextFontNames() {
    QStringList names;
    for (const char* name : kTextFonts)
        names << QString::fromLatin1(name);
    return names;
}

QStringList TextSizeWords() {
    QStringList words;
    for (const SizeRow& row : kTextSizes)
        words << QString::fromLatin1(row.word);
    return words;
}

QStringList TextColourWords() {
    QStringList words;
    for (const ColourRow& row : kTextColours)
        words << QString::fromLatin1(row.word);
    return words;
}

// The comparison is exact and case-sensitive: "large" gives 60, while "Large" falls through to 40.
int TextSizeForWord(const QString& word) {
    for (const SizeRow& row : kTextSizes) {
        if (word == QLatin1String(row.word))
            return row.pixels;
    }
    return kOtherTextSize;
}

// A word missing from the table gives white.
QColor TextColourForWord(const QString& word) {
    for (const ColourRow& row : kTextColours) {
        if (word == QLatin1String(row.word))
            return QColor(row.red, row.green, row.blue);
    }
    return QColor(255, 255, 255);
}

// Equal heights already count as too large: size 60 on a picture 60 high becomes 4, while on one
// 61 high it stays 60.
int TextSizeForPicture(int size, int pictureHeight) {
    return size >= pictureHeight ? kSmallestTextSize : size;
}

// The lower position leaves 15 pixels beneath the text's nominal size: size 40 on a picture 600
// high starts at y 545. Any other location uses the given coordinates unchanged.
QPoint TextOrigin(int location, int size, int pictureHeight, QPoint coordinates) {
    switch (location) {
    case TextUpperLeft:
        return QPoint(0, 5);
    case TextLowerLeft:
        return QPoint(0, pictureHeight - size - 15);
    default:
        return coordinates;
    }
}

RenderResult RenderText(const QString& source, const QString& target, const TextStamp& stamp) {
    return RenderDrawing(
        source, target, QSize(), [&stamp](Graphics& surface, const Bitmap& picture) {
            // The picture has to be drawn before the strings, since later drawing covers earlier
            // drawing.
            const GraphicsStatus drawn =
                surface.drawImage(picture, QRectF(0, 0, picture.width(), picture.height()));
            if (drawn != GraphicsStatus::Ok)
                return drawn;
            // Fails only with the surface, which the drawing reports.
            ignore(surface.setPageUnit(Unit::Pixel), host::Because::NextStepReports);
            const Font font{stamp.fontName, double(stamp.size), true};
            QColor colour = stamp.colour;
            // Replaces whatever alpha the stamp's colour carried, so text and shadow share one
            // transparency.
            colour.setAlpha(kTextAlpha);
            // The black shadow goes first, one pixel up and left of the coloured text, so it shows
            // along those edges instead of covering the letters.
            const GraphicsStatus shadow = surface.drawString(
                stamp.message, font, QColor(0, 0, 0, kTextAlpha), stamp.origin + QPointF(1, 1));
            if (shadow != GraphicsStatus::Ok)
                return shadow;
            return surface.drawString(stamp.message, font, colour, stamp.origin + QPointF(2, 2));
        });
}

QStringList WatermarkTransparencyEntries() {
    QStringList entries;
    for (int entry = 0; entry < kTransparencyEntries; ++entry)
        entries << QString::number((entry + 1) * 10) + u'%';
    return entries;
}

QStringList WatermarkLocationEntries() {
    QStringList entries;
    for (const char* corner : kWatermarkCorners)
        entries << QString::fromLatin1(corner);
    return entries;
}

QStringList WatermarkResizeEntries() {
    QStringList entries{QStringLiteral("none")};
    for (int entry = 1; entry < kResizeEntries; ++entry)
        entries << QString::number(100 - entry) + u'%';
    return entries;
}

// Whole-number arithmetic, truncated: entry 25 means 75 percent, so 200 by 101 becomes 150 by 75.
// Entry 0 ("none") and entries outside the list keep the original size.
QSize WatermarkSizeForResizeEntry(QSize original, int entry) {
    if (entry < 1 || entry >= kResizeEntries)
        return original;
    const int percent = 100 - entry;
    return QSize(std::max(1, original.width() * percent / 100),
                 std::max(1, original.height() * percent / 100));
}

// A 100 by 50 mark on an 800 by 600 picture goes to (700, 550) in the lower right corner. A mark
// larger than the picture gets a negative right or bottom and so begins outside it. Other
// locations take the coordinates as they are, without limiting them to the picture.
QRect WatermarkPlace(int location, QSize picture, QSize watermark, QPoint coordinates) {
    const int right = picture.width() - watermark.width();
    const int bottom = picture.height() - watermark.height();
    QPoint corner = coordinates;
    switch (location) {
    case WatermarkUpperLeft:
        corner = QPoint(0, 0);
        break;
    case WatermarkUpperRight:
        corner = QPoint(right, 0);
        break;
    case WatermarkLowerLeft:
        corner = QPoint(0, bottom);
        break;
    case WatermarkLowerRight:
        corner = QPoint(right, bottom);
        break;
    default:
        break;
    }
    return QRect(corner, watermark);
}

// Takes a list entry, not a percentage: entry 0 gives 0.1 and entry 8 gives 0.9, matching the 10%
// and 90% shown. A higher entry therefore makes the mark more solid.
double WatermarkOpacity(int transparency) {
    return (transparency * 10 + 10) * 0.01;
}

// Reports one problem at a time, width before height; an empty string means the size is accepted.
// The largest size itself is allowed.
QString WatermarkSizeRefusal(QSize watermark, QSize largest) {
    if (watermark.width() > largest.width())
        return QStringLiteral("Maximum watermark width is: ") + QString::number(largest.width()) +
               QStringLiteral(" pixels.");
    if (watermark.width() < 1)
        return QStringLiteral("Minimum watermark width is 1 pixel.");
    if (watermark.height() > largest.height())
        return QStringLiteral("Maximum watermark height is: ") + QString::number(largest.height()) +
               QStringLiteral(" pixels.");
    if (watermark.height() < 1)
        return QStringLiteral("Minimum watermark height is 1 pixel.");
    return QString();
}

RenderResult RenderWatermark(const QString& source, const QString& watermark, const QString& target,
                             const WatermarkStamp& stamp) {
    return RenderDrawing(source, target, QSize(), [&](Graphics& surface, const Bitmap& picture) {
        // Fails only with the surface, which the drawing reports.
        ignore(surface.setPageUnit(Unit::Pixel), host::Because::NextStepReports);
        const GraphicsStatus drawn = surface.drawImage(
            picture, QPointF(0, 0), QRectF(0, 0, picture.width(), picture.height()));
        if (drawn != GraphicsStatus::Ok)
            return drawn;
        const Bitmap mark = Bitmap::fromFile(watermark);
        // An unreadable or empty mark fails the whole drawing instead of passing the picture
        // through unmarked.
        if (mark.status() != GraphicsStatus::Ok || mark.width() < 1 || mark.height() < 1)
            return GraphicsStatus::InvalidParameter;
        ColorMatrix matrix = ColorMatrix::identity();
        // Scales the mark's own alpha and leaves its colours alone: at opacity 0.3 an alpha of 200
        // becomes 60, and fully transparent pixels stay so.
        matrix.m[3][3] = float(stamp.opacity);
        ImageAttributes attributes;
        if (const GraphicsStatus set = attributes.setColorMatrix(matrix); set != GraphicsStatus::Ok)
            return set;
        // The whole mark is stretched or shrunk into the place, so the size in the stamp decides
        // the result, not the size of the mark's file.
        return surface.drawImage(mark, QRectF(stamp.place),
                                 QRectF(0, 0, mark.width(), mark.height()), &attributes);
    });
}
