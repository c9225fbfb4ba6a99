#pragma once

#include "EditRender.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Text and watermarks stamped onto the working copy: the words the Add Text
// and Add Watermark dialogs offer, where a stamp goes, and the renders that
// draw it into a new file.

// The Add Text dialog's lists, in the order they are offered.
QStringList TextFontNames();
QStringList TextSizeWords();
QStringList TextColourWords();

// "small" 20, "medium" 40, "large" 60 pixels; any other word 40.
int TextSizeForWord(const QString& word);
// The colour of a word of the colour list (compared exactly); any other
// word gives white.
QColor TextColourForWord(const QString& word);

// Add Text's places: the two corners, or the coordinates the user gave.
enum TextLocation { TextUpperLeft = 0, TextLowerLeft = 1, TextAtCoordinates = -1 };

// A text no lower than the picture: a size that reaches the picture's
// height is brought down to 4 pixels.
int TextSizeForPicture(int size, int pictureHeight);
// Where the text's layout box starts: (0, 5) upper left, (0, H - size - 15)
// lower left, the coordinates given otherwise. The shadow is drawn one pixel
// right and down of it, the text two.
QPoint TextOrigin(int location, int size, int pictureHeight, QPoint coordinates);

// What RenderText draws: one line of bold text in a family, `size` pixels
// high, in a colour, at an origin, over its shadow.
struct TextStamp {
    QString message;
    QString fontName;
    int size = 40;
    QColor colour = Qt::white;
    QPoint origin;
};
// Both the shadow and the text are drawn with this alpha.
constexpr int kTextAlpha = 170;

// The source drawn into a 24-bit canvas with the text on it, saved to
// `target` at quality 100 with the encoder of the target's name.
RenderResult RenderText(const QString& source, const QString& target, const TextStamp& stamp);

// Add Watermark's places: the four corners, or the coordinates given.
enum WatermarkLocation {
    WatermarkUpperLeft = 0,
    WatermarkUpperRight = 1,
    WatermarkLowerLeft = 2,
    WatermarkLowerRight = 3,
    WatermarkAtCoordinates = -1,
};

// The Add Watermark dialog's lists: "10%" to "90%"; the four corners;
// "none" and then "99%" down to "1%".
QStringList WatermarkTransparencyEntries();
QStringList WatermarkLocationEntries();
QStringList WatermarkResizeEntries();

// The watermark's size for an entry of the Resize list: entry k >= 1 stands
// for 100 - k percent of the watermark's own size (truncated, at least 1
// pixel); entry 0 ("none") for its own size.
QSize WatermarkSizeForResizeEntry(QSize original, int entry);

// The rectangle the watermark is drawn into: its corner by `location` (the
// lower and right corners end exactly at the picture's edges), its size the
// chosen one.
QRect WatermarkPlace(int location, QSize picture, QSize watermark, QPoint coordinates);

// The watermark's opacity for an entry of the Transparency list: 0.1 for
// "10%" to 0.9 for "90%".
double WatermarkOpacity(int transparency);

// What Add Watermark refuses, in the order it checks: the message, or an
// empty text when the size is acceptable.
QString WatermarkSizeRefusal(QSize watermark, QSize largest);

// What RenderWatermark draws: the whole watermark scaled into `place`, each
// of its pixels' alpha multiplied by `opacity`.
struct WatermarkStamp {
    QRect place;
    double opacity = 0.3;
};

// The source drawn unscaled into a 24-bit canvas with the watermark over it,
// saved to `target` at quality 100 with the encoder of the target's name. A
// watermark that does not load fails the render.
RenderResult RenderWatermark(const QString& source, const QString& watermark, const QString& target,
                             const WatermarkStamp& stamp);
