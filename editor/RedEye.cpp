/*
 * Maps positions between a preview in window pixels and the picture, and paints a soft disc into
 * an image file. The preview rectangle, the hit test and the brush offset take their scale from
 * RedEyeMagnification, so the three agree on what one picture pixel covers. RenderRedEyeFix does
 * the file work: load, choose an encoder, paint, save, giving up at the first step that fails.
 * Nothing is remembered between calls; the caller passes in brush size, magnification and corner
 * each time.
 */
#include "RedEye.h"

#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"

#include <algorithm>

using namespace host::gfx;

namespace {

constexpr int kBrushSizes = 50;

} // namespace

QStringList RedEyeBrushSizeEntries() {
    QStringList entries{QStringLiteral("1 pixel")};
    for (int size = 2; size <= kBrushSizes; ++size)
        entries << QString::number(size) + QStringLiteral(" pixels");
    return entries;
}

QStringList RedEyeMagnificationEntries() {
    return {QStringLiteral("none"), QStringLiteral("2 times")};
}

int RedEyeMagnification(int magnification) {
    return magnification == 2 ? 2 : 1;
}

// At magnification 1 the accepted range is x 32 to 82 and y 42 to 92; at 2 it grows to x 32 to 132
// and y 42 to 142.
bool InsideRedEyePreview(QPoint client, int magnification) {
    const int side = kRedEyeSquare * RedEyeMagnification(magnification);
    return client.x() >= kRedEyePreviewCorner.x() &&
           client.x() <= kRedEyePreviewCorner.x() + side &&
           client.y() >= kRedEyePreviewCorner.y() && client.y() <= kRedEyePreviewCorner.y() + side;
}

// With the corner at (-20, -10), a 100 by 100 picture and magnification 2, the source is (0, 0)
// sized 30 by 40, the offset is (20, 10), and the destination is (72, 62) sized 60 by 80.
RedEyePreviewPart RedEyePreviewPartFor(QPoint squareCorner, QSize picture, int magnification) {
    const int m = RedEyeMagnification(magnification);
    const QRect square(squareCorner, QSize(kRedEyeSquare, kRedEyeSquare));
    RedEyePreviewPart part;
    part.source = square.intersected(QRect(QPoint(0, 0), picture));
    // A square wholly outside the picture, or a picture without size, gives two empty rectangles.
    if (part.source.isEmpty())
        return RedEyePreviewPart{};
    const QPoint offset = part.source.topLeft() - squareCorner;
    part.destination = QRect(kRedEyePreviewCorner + offset * m, part.source.size() * m);
    return part;
}

int BrushSizeForMagnification(int brushSize, int magnification) {
    return magnification == 2 ? brushSize * 2 : brushSize / 2;
}

// At magnification 1 the start corner (52, 62) gives (0, 0), the clicked pixel itself. The
// division comes before the inset is taken off, because the inset is counted in picture pixels.
QPoint RedEyeBrushOffset(QPoint brushCorner, int magnification) {
    const int m = RedEyeMagnification(magnification);
    return QPoint((brushCorner.x() - kRedEyePreviewCorner.x()) / m - kRedEyeClickInset,
                  (brushCorner.y() - kRedEyePreviewCorner.y()) / m - kRedEyeClickInset);
}

int LimitColourValue(int value) {
    return std::clamp(value, 0, 255);
}

QString RedEyeHelpText() {
    return QStringLiteral(
        "Use Red Eye Removal to fix red eyes in your pictures. First set picture magnification "
        "(Magnification option) and adjust brush size (Brush Size option). Then use Move Up, Move "
        "Down, Move Left and Move Right buttons to position the brush directly over the red eye "
        "area. When you are done click on the Save button.");
}

QString RedEyeHelpTip() {
    return QStringLiteral(
        "Tip: you can click with your mouse on the picture to quickly change brush position. You "
        "can also change eye color by adjusting red, green and blue values (range: 0 to 255) and "
        "clicking on the Adjust Color button.");
}

RenderResult RenderRedEyeFix(const QString& source, const QString& target, int brushSize,
                             int magnification, QPoint corner, const QColor& colour) {
    // The disc goes onto the loaded picture itself, not a new canvas: the
    // picture keeps its own pixel format, its file's format and its record.
    Bitmap picture = Bitmap::fromFile(source);
    if (picture.status() != GraphicsStatus::Ok || picture.width() < 1 || picture.height() < 1)
        return RenderResult::Failed;
    // The encoder is settled before any painting, so a target that has none ends here with its own
    // result and no file written.
    QUuid encoder;
    if (!FindImageEncoder(EncoderMimeTypeForRewrite(picture, target), &encoder))
        return RenderResult::NoEncoder;
    {
        // The inner block ends the surface's life before the picture is saved; keep the save
        // outside it.
        Graphics surface(picture);
        surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
        surface.setCompositingQuality(CompositingQuality::HighQuality);
        surface.setSmoothingMode(SmoothingMode::AntiAlias);
        if (surface.status() != GraphicsStatus::Ok)
            return RenderResult::Failed;
        // The brush size is in window pixels, so 24 at magnification 2 paints 12 picture pixels.
        // The lower limit of 1 keeps a magnification of 0 from dividing by zero.
        const int diameter = brushSize / std::max(1, magnification);
        const QRectF disc(corner, QSizeF(diameter, diameter));
        GraphicsPath path;
        path.addEllipse(disc);
        PathGradientBrush brush(path);
        QColor centre = colour;
        centre.setAlpha(255);
        // The rim keeps the red, green and blue of the centre and differs in alpha alone, so the
        // disc fades out without shifting towards another colour.
        QColor rim = colour;
        rim.setAlpha(0);
        brush.setCenterColor(centre);
        brush.setSurroundColor(rim);
        if (surface.fillEllipse(brush, disc) != GraphicsStatus::Ok)
            return RenderResult::Failed;
    }
    EncoderParameters parameters;
    parameters.quality = kRenderQuality;
    return picture.save(target, encoder, parameters) == GraphicsStatus::Ok ? RenderResult::Rendered
                                                                           : RenderResult::Failed;
}
