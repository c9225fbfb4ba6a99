#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

// The high-quality bicubic resampler behind every scaled drawing: separable
// Keys cubic (a = -0.5), its support widened by the shrink factor so that a
// reduction is low-pass filtered instead of aliased, edges clamped, weights
// in 14-bit fixed point, rows shared among the cores.
namespace host::gfx {

// Rows of 8-bit channels: 3 per pixel (blue, green, red) or 4 (blue, green,
// red and alpha, premultiplied, or an opaque filler).
struct PixelRows {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int channels = 4;
    int width = 0;
    int height = 0;
};

struct MutablePixelRows {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int channels = 4;
};

// Resamples `sourceRect` (in source pixels) of `source` to a picture of
// `targetSize` and writes the part `window` of it (target coordinates) to
// `destination`, whose first pixel is the window's top-left corner. A
// 4-channel result from a 3-channel source gets opaque alpha.
void resampleBicubic(const PixelRows& source, const QRectF& sourceRect, QSize targetSize,
                     const QRect& window, const MutablePixelRows& destination);

// A whole picture at a new size, in the same format. Takes Format_BGR888,
// RGB32 and ARGB32_Premultiplied; others are converted to one of these first.
QImage resizeBicubic(const QImage& image, QSize size);

} // namespace host::gfx
