/*
 * Recolours a picture by a 5 x 5 matrix. ImageAttributes keeps a matrix only when every entry is
 * finite, and applyColorMatrix works on a converted image, so the caller's picture is unchanged.
 */
#include "ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace host::gfx {

ColorMatrix ColorMatrix::identity() {
    ColorMatrix matrix;
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

GraphicsStatus ImageAttributes::setColorMatrix(const ColorMatrix& matrix) {
    for (const auto& row : matrix.m) {
        for (float value : row) {
            // One NaN or infinity refuses the whole matrix, and the one set before stays in force.
            if (!std::isfinite(value))
                return GraphicsStatus::InvalidParameter;
        }
    }
    matrix_ = matrix;
    return GraphicsStatus::Ok;
}

QImage applyColorMatrix(const QImage& source, const ColorMatrix& matrix) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const auto& m = matrix.m;
    // Clamps before scaling, so no channel wraps round: 1.2 gives 255, -0.1 gives 0 and 0.5 gives
    // 128.
    auto toByte = [](float value) {
        return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const float in[4] = {qRed(row[x]) / 255.0f, qGreen(row[x]) / 255.0f,
                                 qBlue(row[x]) / 255.0f, qAlpha(row[x]) / 255.0f};
            float out[4];
            for (int j = 0; j < 4; ++j)
                out[j] =
                    in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + in[3] * m[3][j] + m[4][j];
            row[x] = qRgba(toByte(out[0]), toByte(out[1]), toByte(out[2]), toByte(out[3]));
        }
    }
    return image;
}

} // namespace host::gfx
