#pragma once

#include "GraphicsStatus.h"

#include <QImage>
#include <optional>

namespace host::gfx {

// A 5 x 5 colour matrix in row-vector form: a pixel [r g b a 1], each
// channel from 0 to 1 and not premultiplied, is multiplied by the matrix
// from the left, so row 4 holds the offsets and column 3 the new alpha.
struct ColorMatrix {
    float m[5][5] = {};

    static ColorMatrix identity();
};

// What a drawing does to a picture's colours on their way to the surface:
// the colour matrix for bitmaps, on, with no grey matrix.
class ImageAttributes {
public:
    GraphicsStatus setColorMatrix(const ColorMatrix& matrix);
    void clearColorMatrix() { matrix_.reset(); }
    const std::optional<ColorMatrix>& colorMatrix() const { return matrix_; }

private:
    std::optional<ColorMatrix> matrix_;
};

// The picture with the matrix applied to every pixel, as Format_ARGB32;
// results outside 0..1 are clamped.
QImage applyColorMatrix(const QImage& image, const ColorMatrix& matrix);

} // namespace host::gfx
