#pragma once

#include "EditRender.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

// The red-eye fix: the Red Eye Removal dialog's preview and brush, and the
// soft disc painted over the eye.

// The dialog's preview: 50 by 50 picture pixels, shown once or twice their
// size with its corner at this client pixel; the square starts 20 pixels up
// and left of the clicked pixel.
constexpr QPoint kRedEyePreviewCorner(32, 42);
constexpr int kRedEyeSquare = 50;
constexpr int kRedEyeClickInset = 20;
// Where the brush's corner starts (the clicked pixel at magnification 1),
// its diameter in client pixels and its colour.
constexpr QPoint kRedEyeBrushStart(52, 62);
constexpr int kRedEyeBrushSize = 12;
constexpr int kRedEyeColourValue = 16;

// "1 pixel", "2 pixels" ... "50 pixels"; "none", "2 times".
QStringList RedEyeBrushSizeEntries();
QStringList RedEyeMagnificationEntries();

// A magnification outside 1..2 counts as 1.
int RedEyeMagnification(int magnification);

// Whether a client point lies on the preview (its right and bottom edges
// included).
bool InsideRedEyePreview(QPoint client, int magnification);

// The part of the picture's square that the picture holds, and where it is
// drawn on the window: near the picture's edge the square reaches past it,
// and what is there is left empty instead of stretching the rest.
struct RedEyePreviewPart {
    QRect source;      // in picture pixels
    QRect destination; // in client pixels
};
RedEyePreviewPart RedEyePreviewPartFor(QPoint squareCorner, QSize picture, int magnification);

// The brush size after the magnification changed to `magnification`: twice
// as large at 2, half as large (rounded down) at 1.
int BrushSizeForMagnification(int brushSize, int magnification);

// The brush's corner, in client pixels, as an offset in picture pixels from
// the clicked pixel (truncated toward zero).
QPoint RedEyeBrushOffset(QPoint brushCorner, int magnification);

// A colour value kept within 0..255.
int LimitColourValue(int value);

// The help page's two paragraphs.
QString RedEyeHelpText();
QString RedEyeHelpTip();

// The disc (corner, size / magnification pixels across) of the colour,
// opaque at its centre and fading to nothing at its rim, painted onto the
// source itself and saved to `target` in the source's format (a JPEG at
// quality 100, with its EXIF record).
RenderResult RenderRedEyeFix(const QString& source, const QString& target, int brushSize,
                             int magnification, QPoint corner, const QColor& colour);
