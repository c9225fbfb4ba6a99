/*
 * Draws pictures, text, ellipses and rectangles onto either a bitmap's pixels or a Qt paint
 * device, scaling page units to device pixels. A failure met in construction stays in status_, and
 * each later drawing call returns it before doing anything else. Painting goes through a
 * PainterScope that lives for one operation: a fresh painter on a bitmap, or the long-lived device
 * painter between save and restore. Pictures all pass through drawPart, which picks between a
 * straight pixel copy, the bicubic resampler and Qt's own scaling, and writes opaque pixels into a
 * bitmap without a painter.
 */
#include "Graphics.h"

#include "Resampler.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace host::gfx {

namespace {

// Any format but BGR888 counts as four bytes a pixel, so callers must first bring other layouts to
// a 32-bit one, as drawPart does.
int channelsOf(const QImage& image) {
    return image.format() == QImage::Format_BGR888 ? 3 : 4;
}

// The result is a view, not a copy: it holds only while the image lives and its pixels stay in
// place. constBits() avoids the detach that bits() would cause on a shared image.
PixelRows rowsOf(const QImage& image) {
    return {image.constBits(), image.bytesPerLine(), channelsOf(image), image.width(),
            image.height()};
}

// Copies a block of opaque pixels between the two layouts.
void copyPixels(const PixelRows& source, QPoint from, QSize size, const MutablePixelRows& to) {
    // Nothing is checked against the edges here; the caller must pass a block that lies inside
    // both the source and the target. `to.bits` already points at the block's first pixel, while
    // `from` is counted from the source's corner.
    for (int y = 0; y < size.height(); ++y) {
        const uchar* in = source.bits + qsizetype(from.y() + y) * source.stride +
                          qsizetype(from.x()) * source.channels;
        uchar* out = to.bits + qsizetype(y) * to.stride;
        if (source.channels == to.channels) {
            // Rows are copied one at a time because the two strides may differ. With four channels
            // on both sides the fourth byte travels too, so drawPart can also use this for
            // premultiplied pixels.
            std::memcpy(out, in, size_t(size.width()) * size_t(to.channels));
            continue;
        }
        // Each pointer advances by its own pixel size. The three colour bytes keep their order,
        // and a four-channel target gets 255 in its last byte, since the source has none.
        for (int x = 0; x < size.width(); ++x, in += source.channels, out += to.channels) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (to.channels == 4)
                out[3] = 255;
        }
    }
}

// The tolerance absorbs floating-point noise: 2.9999999999 passes as 3, while 2.999 does not.
bool isWholeNumber(double value) {
    return std::abs(value - std::round(value)) < 1e-9;
}

// The modes that drawPart hands to resampleBicubic on raster targets; in the others QPainter does
// any scaling.
bool usesBicubic(InterpolationMode mode) {
    return mode == InterpolationMode::HighQualityBicubic ||
           mode == InterpolationMode::HighQuality || mode == InterpolationMode::Bicubic;
}

} // namespace

void GraphicsPath::addEllipse(const QRectF& bounds) {
    // With the odd-even rule overlapping figures cancel out: a small ellipse added inside a larger
    // one leaves a hole. The rule holds for the whole path, not just this ellipse.
    path_.setFillRule(Qt::OddEvenFill);
    path_.addEllipse(bounds);
}

PathGradientBrush::PathGradientBrush(const GraphicsPath& path) : path_(path.path()) {}

CachedBitmap::CachedBitmap(const Bitmap& bitmap) {
    const QImage& pixels = bitmap.pixels();
    if (pixels.isNull()) {
        status_ = bitmap.decodeStatus();
        return;
    }
    // The conversion is done once here, so that repeated drawCachedBitmap calls can paint from a
    // layout Qt's raster engine works in directly. Alpha is kept only where the source has it.
    image_ = pixels.convertToFormat(pixels.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    if (image_.isNull())
        status_ = GraphicsStatus::OutOfMemory;
}

// A painter for one operation, with the surface's smoothing, and either the
// page unit's scale or plain device pixels.
struct Graphics::PainterScope {
    enum class Coordinates { PageUnits, DevicePixels };

    // When the bitmap yields no writable image, `painter` stays null, so callers must test it
    // before drawing.
    PainterScope(Graphics& graphics, Coordinates coordinates) {
        if (graphics.bitmap_) {
            GraphicsStatus status;
            QImage* image = graphics.targetImage(&status);
            if (!image)
                return;
            // The painter on a bitmap ends with the scope, so none is open when drawPart writes
            // the canvas directly.
            own.emplace(image);
            painter = &*own;
        } else {
            painter = graphics.devicePainter_.get();
            // Paired with restore() in the destructor, so a clip, pen or transform set during one
            // operation does not leak into the next.
            painter->save();
        }
        const bool smooth = graphics.smoothing_ == SmoothingMode::AntiAlias ||
                            graphics.smoothing_ == SmoothingMode::HighQuality;
        painter->setRenderHint(QPainter::Antialiasing, smooth);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        painter->setRenderHint(QPainter::SmoothPixmapTransform,
                               graphics.interpolation_ != InterpolationMode::NearestNeighbor);
        // Both branches replace the painter's transform rather than add to it. Callers that pass
        // DevicePixels must scale their coordinates themselves.
        if (coordinates == Coordinates::PageUnits)
            painter->setTransform(
                QTransform::fromScale(graphics.unitScaleX(), graphics.unitScaleY()));
        else
            painter->resetTransform();
    }
    ~PainterScope() {
        if (own)
            own->end();
        else if (painter)
            painter->restore();
    }

    std::optional<QPainter> own;
    QPainter* painter = nullptr;
};

// The bitmap is kept by pointer and must outlive this object. Asking for writable pixels now
// brings a failure out before the first drawing call.
Graphics::Graphics(Bitmap& target) : bitmap_(&target) {
    GraphicsStatus status;
    if (!target.writablePixels(&status))
        status_ = status;
}

// The painter stays open on the device until destruction. Qt allows one active painter per device,
// so no other can begin on it meanwhile.
Graphics::Graphics(QPaintDevice* device) : device_(device) {
    devicePainter_ = std::make_unique<QPainter>();
    if (!device || !devicePainter_->begin(device))
        status_ = GraphicsStatus::GenericError;
}

Graphics::~Graphics() {
    // A begin() that failed leaves the painter inactive, with nothing to end. The device must
    // still exist at this point.
    if (devicePainter_ && devicePainter_->isActive())
        devicePainter_->end();
}

// Only for surfaces built on a bitmap; bitmap_ is null for a paint device.
QImage* Graphics::targetImage(GraphicsStatus* status) {
    return bitmap_->writablePixels(status);
}

GraphicsStatus Graphics::setPageUnit(Unit unit) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    unit_ = unit;
    return GraphicsStatus::Ok;
}

double Graphics::dpiX() const {
    if (bitmap_)
        return bitmap_->horizontalResolution();
    return device_ ? device_->logicalDpiX() : 96.0;
}

double Graphics::dpiY() const {
    if (bitmap_)
        return bitmap_->verticalResolution();
    return device_ ? device_->logicalDpiY() : 96.0;
}

// Units other than Inch count as device pixels. At 300 dpi, 1.5 inches become 450 pixels.
double Graphics::unitScaleX() const {
    return unit_ == Unit::Inch ? dpiX() : 1.0;
}
double Graphics::unitScaleY() const {
    return unit_ == Unit::Inch ? dpiY() : 1.0;
}

GraphicsStatus Graphics::drawImage(const Bitmap& image, const QRectF& destination) {
    return drawPart(image, destination, QRectF(0, 0, image.width(), image.height()), nullptr);
}

// The destination takes its size from the source, so with a scale of 1 the part is drawn pixel for
// pixel.
GraphicsStatus Graphics::drawImage(const Bitmap& image, const QPointF& at, const QRectF& source) {
    return drawPart(image, QRectF(at, source.size()), source, nullptr);
}

GraphicsStatus Graphics::drawImage(const Bitmap& image, const QRectF& destination,
                                   const QRectF& source, const ImageAttributes* attributes) {
    return drawPart(image, destination, source, attributes);
}

GraphicsStatus Graphics::drawPart(const Bitmap& image, const QRectF& destination,
                                  const QRectF& requestedSource,
                                  const ImageAttributes* attributes) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    if (image.status() != GraphicsStatus::Ok)
        return image.status();
    // A shared copy, taken before the target is written: a bitmap drawn
    // onto itself reads its pixels as they were.
    QImage picture = image.pixels();
    if (picture.isNull())
        return image.decodeStatus();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(destination.width() > 0) || !(destination.height() > 0))
        return GraphicsStatus::Ok;
    QRectF source = requestedSource.intersected(QRectF(0, 0, picture.width(), picture.height()));
    if (source.isEmpty())
        return GraphicsStatus::Ok;

    bool alpha = false;
    if (attributes && attributes->colorMatrix()) {
        // Only the pixels touched are recoloured. A source starting at 2.5 is covered from column
        // 2, so after the shift it starts at 0.5 in the smaller picture.
        const QRect covered = source.toAlignedRect();
        picture = applyColorMatrix(picture.copy(covered), *attributes->colorMatrix())
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        source.translate(-covered.topLeft());
        alpha = true;
    } else if (picture.format() != QImage::Format_BGR888 &&
               picture.format() != QImage::Format_RGB32) {
        alpha = picture.hasAlphaChannel();
        // BGR888 and RGB32 skip this because rowsOf can read them as they are; anything else is
        // converted to one of the two 32-bit layouts.
        picture = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    }
    if (picture.isNull())
        return GraphicsStatus::OutOfMemory;

    const QRectF device(destination.left() * unitScaleX(), destination.top() * unitScaleY(),
                        destination.width() * unitScaleX(), destination.height() * unitScaleY());
    // Both edges are rounded, not the width, so pictures sharing an edge meet without gap or
    // overlap. Left 10.4 and width 5.2 give edges 10 and 16, hence 6 pixels.
    const QPoint origin(int(std::lround(device.left())), int(std::lround(device.top())));
    const QSize size(int(std::lround(device.right())) - origin.x(),
                     int(std::lround(device.bottom())) - origin.y());
    if (size.isEmpty())
        return GraphicsStatus::Ok;
    const QPaintEngine* engine = device_ ? device_->paintEngine() : nullptr;
    const bool raster = bitmap_ || (engine && engine->type() == QPaintEngine::Raster);
    const bool bicubic = usesBicubic(interpolation_);
    // A plain copy needs equal sizes and a source lying on whole pixels; a source starting at 0.5
    // has to be interpolated even at equal size.
    const bool unscaled =
        size == QSize(int(std::lround(source.width())), int(std::lround(source.height()))) &&
        isWholeNumber(source.left()) && isWholeNumber(source.top()) &&
        isWholeNumber(source.width()) && isWholeNumber(source.height());

    if (!raster) {
        // Printers and PDF take the picture at its own resolution and scale
        // it themselves; only a reduction is resampled here first.
        const QSize wanted(std::min(size.width(), int(std::ceil(source.width()))),
                           std::min(size.height(), int(std::ceil(source.height()))));
        // A 3000-pixel source for 600 device pixels is reduced to 600; a 100-pixel one for 2500
        // stays at 100 and is enlarged by the device. The result goes to the unrounded rectangle.
        QImage part(wanted, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (part.isNull())
            return GraphicsStatus::OutOfMemory;
        resampleBicubic(rowsOf(picture), source, wanted, QRect(QPoint(0, 0), wanted),
                        {part.bits(), part.bytesPerLine(), 4});
        PainterScope scope(*this, PainterScope::Coordinates::DevicePixels);
        if (!scope.painter)
            return GraphicsStatus::GenericError;
        scope.painter->drawImage(device, part);
        return GraphicsStatus::Ok;
    }
    if (!bicubic && !unscaled) {
        PainterScope scope(*this, PainterScope::Coordinates::DevicePixels);
        if (!scope.painter)
            return GraphicsStatus::GenericError;
        scope.painter->drawImage(QRectF(origin, size), picture, source);
        return GraphicsStatus::Ok;
    }

    QRect bounds;
    if (bitmap_)
        bounds = QRect(0, 0, bitmap_->width(), bitmap_->height());
    else
        bounds = QRect(0, 0, device_->width(), device_->height());
    // The visible part, counted from the picture's own corner. A 100x50 picture at (-20, 5) on a
    // 60x40 canvas gives a window at (20, 0) of 60x35, so no pixel outside the canvas is computed
    // or written.
    const QRect window = QRect(origin, size).intersected(bounds).translated(-origin);
    if (window.isEmpty())
        return GraphicsStatus::Ok;
    const PixelRows rows = rowsOf(picture);
    const QPoint sourceCorner(int(std::lround(source.left())), int(std::lround(source.top())));
    if (bitmap_ && !alpha) {
        // Opaque pixels go straight into the canvas.
        GraphicsStatus status;
        QImage* target = targetImage(&status);
        if (!target)
            return status;
        const int channels = channelsOf(*target);
        const MutablePixelRows out{
            target->bits() + qsizetype(origin.y() + window.top()) * target->bytesPerLine() +
                qsizetype(origin.x() + window.left()) * channels,
            target->bytesPerLine(), channels};
        if (unscaled)
            copyPixels(rows, sourceCorner + window.topLeft(), window.size(), out);
        else
            resampleBicubic(rows, source, size, window, out);
        return GraphicsStatus::Ok;
    }
    // Alpha has to be blended, and a device is reached through its painter, so the visible window
    // is built apart and then drawn unscaled.
    QImage part(window.size(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (part.isNull())
        return GraphicsStatus::OutOfMemory;
    const MutablePixelRows out{part.bits(), part.bytesPerLine(), 4};
    if (unscaled)
        copyPixels(rows, sourceCorner + window.topLeft(), window.size(), out);
    else
        resampleBicubic(rows, source, size, window, out);
    PainterScope scope(*this, PainterScope::Coordinates::DevicePixels);
    if (!scope.painter)
        return GraphicsStatus::GenericError;
    scope.painter->drawImage(origin + window.topLeft(), part);
    return GraphicsStatus::Ok;
}

// The position is in device pixels whatever the page unit.
GraphicsStatus Graphics::drawCachedBitmap(const CachedBitmap& cached, int x, int y) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    if (cached.status() != GraphicsStatus::Ok)
        return cached.status();
    PainterScope scope(*this, PainterScope::Coordinates::DevicePixels);
    if (!scope.painter)
        return GraphicsStatus::GenericError;
    scope.painter->drawImage(QPoint(x, y), cached.image());
    return GraphicsStatus::Ok;
}

GraphicsStatus Graphics::drawString(const QString& text, const Font& font, const QColor& colour,
                                    const QPointF& origin) {
    return drawText(text, font, colour, origin, nullptr);
}

GraphicsStatus Graphics::drawString(const QString& text, const Font& font, const QColor& colour,
                                    const QRectF& layout) {
    return drawText(text, font, colour, layout.topLeft(), &layout);
}

GraphicsStatus Graphics::drawText(const QString& text, const Font& font, const QColor& colour,
                                  const QPointF& origin, const QRectF* clip) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    if (!(font.emSize > 0) || font.family.isEmpty())
        return GraphicsStatus::InvalidParameter;
    if (text.isEmpty())
        return GraphicsStatus::Ok;
    // Sizes and positions are scaled by hand below, so a page-unit transform here would scale them
    // twice.
    PainterScope scope(*this, PainterScope::Coordinates::DevicePixels);
    if (!scope.painter)
        return GraphicsStatus::GenericError;
    // The em size is in the surface's units; Qt wants whole device pixels.
    const int pixels = std::max(1, int(std::lround(font.emSize * unitScaleY())));
    QFont face(font.family);
    face.setPixelSize(pixels);
    face.setBold(font.bold);
    // Measured for the device painted on, so the ascent matches its resolution. An em of 0.5 inch
    // at 96 dpi gives 48 pixels and a left margin of 8.
    const QFontMetricsF metrics(face, scope.painter->device());
    // The layout box starts at the origin; its first line's baseline lies
    // one ascent lower, and the text begins a sixth of an em in, as the
    // default string format of the platform leaves that margin.
    const QPointF baseline(origin.x() * unitScaleX() + pixels / 6.0,
                           origin.y() * unitScaleY() + metrics.ascent());
    // The layout box only cuts the text off; it does not wrap it.
    if (clip)
        scope.painter->setClipRect(QRectF(clip->left() * unitScaleX(), clip->top() * unitScaleY(),
                                          clip->width() * unitScaleX(),
                                          clip->height() * unitScaleY()),
                                   Qt::IntersectClip);
    scope.painter->setFont(face);
    scope.painter->setPen(colour);
    scope.painter->drawText(baseline, text);
    return GraphicsStatus::Ok;
}

GraphicsStatus Graphics::fillEllipse(const PathGradientBrush& brush, const QRectF& bounds) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    const QRectF area = brush.path().boundingRect();
    if (area.isEmpty() || bounds.isEmpty())
        return GraphicsStatus::Ok;
    // A unit circle stretched over the path's bounds: the centre colour at
    // its middle, the surround colour on its edge, linear between.
    QRadialGradient gradient(QPointF(0, 0), 1.0);
    gradient.setColorAt(0.0, brush.centreColour());
    gradient.setColorAt(1.0, brush.surroundColour());
    QBrush fill(gradient);
    // For a path 40 wide and 20 high centred on (50, 30), the circle's point (1, 0) lands on (70,
    // 30), the path's right edge.
    fill.setTransform(QTransform(area.width() / 2, 0, 0, area.height() / 2, area.center().x(),
                                 area.center().y()));
    // In page units the brush, the clip and the ellipse are all scaled together by the painter.
    PainterScope scope(*this, PainterScope::Coordinates::PageUnits);
    if (!scope.painter)
        return GraphicsStatus::GenericError;
    scope.painter->setPen(Qt::NoPen);
    scope.painter->setBrush(fill);
    if (bounds != area) // nothing outside the path is painted
        scope.painter->setClipPath(brush.path(), Qt::IntersectClip);
    scope.painter->drawEllipse(bounds);
    return GraphicsStatus::Ok;
}

GraphicsStatus Graphics::drawRectangle(const Pen& pen, const QRectF& rectangle) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    if (pen.width < 0)
        return GraphicsStatus::InvalidParameter;
    PainterScope scope(*this, PainterScope::Coordinates::PageUnits);
    if (!scope.painter)
        return GraphicsStatus::GenericError;
    // The width is in page units too: 0.01 inch at 300 dpi is 3 pixels. Qt draws a width of 0 as
    // one device pixel at any scale. The miter join keeps the corners sharp.
    QPen stroke(pen.colour, pen.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    scope.painter->setPen(stroke);
    scope.painter->setBrush(Qt::NoBrush);
    scope.painter->drawRect(rectangle);
    return GraphicsStatus::Ok;
}

} // namespace host::gfx
