#pragma once

#include "Bitmap.h"
#include "ColorMatrix.h"
#include "GraphicsStatus.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

class QPaintDevice;
class QPainter;

// Drawing surfaces on bitmaps, windows and printers, with the quality
// settings, units and drawing operations the program uses.
namespace host::gfx {

enum class InterpolationMode {
    Default = 0,
    LowQuality = 1,
    HighQuality = 2,
    Bilinear = 3,
    Bicubic = 4,
    NearestNeighbor = 5,
    HighQualityBilinear = 6,
    HighQualityBicubic = 7,
};

enum class CompositingQuality {
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    GammaCorrected = 3,
    AssumeLinear = 4,
};

enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };

// Units of a surface's coordinates, and of font sizes: a pixel-unit font is
// measured in the surface's own units, so 0.04 on an inch surface is 0.04
// inch high.
enum class Unit { Pixel = 2, Inch = 4 };

struct Pen {
    QColor colour = Qt::black;
    double width = 1.0; // in the surface's units, centred on the line
};

// A family by name (fontconfig substitutes the faces the system lacks), an
// em size and a weight.
struct Font {
    QString family;
    double emSize = 10.0;
    bool bold = false;
};

class GraphicsPath {
public:
    void addEllipse(const QRectF& bounds);
    void reset() { path_ = QPainterPath(); }
    bool isEmpty() const { return path_.isEmpty(); }
    const QPainterPath& path() const { return path_; }

private:
    QPainterPath path_; // odd-even fill, as the alternate fill mode
};

// A brush that blends from a colour at the centre of a path to one colour
// all around its edge.
class PathGradientBrush {
public:
    explicit PathGradientBrush(const GraphicsPath& path);
    void setCenterColor(const QColor& colour) { centre_ = colour; }
    void setSurroundColor(const QColor& colour) { surround_ = colour; }

    const QPainterPath& path() const { return path_; }
    QColor centreColour() const { return centre_; }
    QColor surroundColour() const { return surround_; }

private:
    QPainterPath path_;
    QColor centre_ = Qt::black;
    QColor surround_ = Qt::white;
};

// A picture made ready for fast drawing at a pixel position on one surface.
class CachedBitmap {
public:
    explicit CachedBitmap(const Bitmap& bitmap);
    GraphicsStatus status() const { return status_; }
    const QImage& image() const { return image_; }

private:
    GraphicsStatus status_ = GraphicsStatus::Ok;
    QImage image_;
};

class Graphics {
public:
    // A surface on a bitmap. A palette bitmap is widened to 24 bits (or to
    // 32 when its palette has transparent colours) so that it can be drawn on.
    explicit Graphics(Bitmap& target);
    // A surface on a window, a printer or another paint device, for as long
    // as this object lives.
    explicit Graphics(QPaintDevice* device);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    GraphicsStatus status() const { return status_; }

    void setInterpolationMode(InterpolationMode mode) { interpolation_ = mode; }
    InterpolationMode interpolationMode() const { return interpolation_; }
    // Qt composites exactly in 8 bits whatever is asked; kept for callers.
    void setCompositingQuality(CompositingQuality quality) { compositing_ = quality; }
    CompositingQuality compositingQuality() const { return compositing_; }
    void setSmoothingMode(SmoothingMode mode) { smoothing_ = mode; }
    SmoothingMode smoothingMode() const { return smoothing_; }
    GraphicsStatus setPageUnit(Unit unit);
    Unit pageUnit() const { return unit_; }

    // The surface's resolution: a bitmap's own, a device's logical one.
    double dpiX() const;
    double dpiY() const;

    // The whole picture scaled into a rectangle.
    GraphicsStatus drawImage(const Bitmap& image, const QRectF& destination);
    // A part of the picture, unscaled, with its corner at a point.
    GraphicsStatus drawImage(const Bitmap& image, const QPointF& at, const QRectF& source);
    // A part of the picture scaled into a rectangle, through image attributes.
    GraphicsStatus drawImage(const Bitmap& image, const QRectF& destination, const QRectF& source,
                             const ImageAttributes* attributes = nullptr);
    // At a device pixel position, whatever the unit.
    GraphicsStatus drawCachedBitmap(const CachedBitmap& cached, int x, int y);
    // One line of text whose layout box has its top-left corner at `origin`;
    // nothing wraps, and what passes the edge is cut off.
    GraphicsStatus drawString(const QString& text, const Font& font, const QColor& colour,
                              const QPointF& origin);
    // The same in a layout box: the text starts at the box's corner, and what
    // passes any of the box's edges is cut off.
    GraphicsStatus drawString(const QString& text, const Font& font, const QColor& colour,
                              const QRectF& layout);
    GraphicsStatus fillEllipse(const PathGradientBrush& brush, const QRectF& bounds);
    GraphicsStatus drawRectangle(const Pen& pen, const QRectF& rectangle);

private:
    struct PainterScope;
    GraphicsStatus drawPart(const Bitmap& image, const QRectF& destination, const QRectF& source,
                            const ImageAttributes* attributes);
    GraphicsStatus drawText(const QString& text, const Font& font, const QColor& colour,
                            const QPointF& origin, const QRectF* clip);
    double unitScaleX() const;
    double unitScaleY() const;
    QImage* targetImage(GraphicsStatus* status);

    GraphicsStatus status_ = GraphicsStatus::Ok;
    Bitmap* bitmap_ = nullptr;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> devicePainter_;
    InterpolationMode interpolation_ = InterpolationMode::Bilinear;
    CompositingQuality compositing_ = CompositingQuality::Default;
    SmoothingMode smoothing_ = SmoothingMode::None;
    Unit unit_ = Unit::Pixel;
};

} // namespace host::gfx
