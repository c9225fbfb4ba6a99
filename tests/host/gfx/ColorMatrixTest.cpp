/*
 * Runs single pixels and a small picture through a colour matrix, first with applyColorMatrix
 * directly and then through ImageAttributes handed to Graphics::drawImage. A matrix starts as the
 * identity and has a few entries changed, so an expected value follows from those entries alone.
 * The last test checks the gate in front of drawing: setColorMatrix must refuse a matrix holding a
 * NaN.
 */
#include "gfx/ColorMatrix.h"

#include "gfx/Graphics.h"

#include <functional>
#include <gtest/gtest.h>

using namespace host::gfx;

namespace {

// A 3 x 2 picture of known pixels, one with partial alpha.
QImage fixture() {
    QImage image(3, 2, QImage::Format_ARGB32);
    // Stored row by row: index 4 lands at (1, 1) with alpha 128, index 5 at (2, 1) as white with
    // alpha 0.
    const QRgb pixels[6] = {qRgba(255, 0, 0, 255),    qRgba(0, 255, 0, 255),
                            qRgba(0, 0, 255, 255),    qRgba(10, 20, 30, 255),
                            qRgba(200, 100, 50, 128), qRgba(255, 255, 255, 0)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    return image;
}

ColorMatrix with(const std::function<void(ColorMatrix&)>& change) {
    ColorMatrix matrix = ColorMatrix::identity();
    change(matrix);
    return matrix;
}

} // namespace

TEST(ColorMatrixTest, RowVectorTimesMatrix) {
    // Factors and offsets work on a 0 to 1 scale and round to nearest: 255 x 0.5 = 127.5 gives
    // alpha 128, and an offset of 0.5 turns red 10 into 137.5, so 138.
    struct Case {
        const char* what;
        ColorMatrix matrix;
        QRgb in;
        QRgb out;
    } cases[] = {
        {"identity", ColorMatrix::identity(), qRgba(200, 100, 50, 128), qRgba(200, 100, 50, 128)},
        {"alpha factor", with([](ColorMatrix& m) { m.m[3][3] = 0.5f; }), qRgba(255, 0, 0, 255),
         qRgba(255, 0, 0, 128)},
        // Row 0 is what red feeds into: here red goes into green and nothing else does.
        {"red into green", with([](ColorMatrix& m) { m.m[0][1] = 1.0f, m.m[1][1] = 0.0f; }),
         qRgba(255, 0, 0, 255), qRgba(255, 255, 0, 255)},
        {"offset row", with([](ColorMatrix& m) { m.m[4][0] = 0.5f; }), qRgba(10, 20, 30, 255),
         qRgba(138, 20, 30, 255)},
        {"clamped high", with([](ColorMatrix& m) { m.m[1][1] = 3.0f; }), qRgba(0, 255, 0, 255),
         qRgba(0, 255, 0, 255)},
        {"clamped low", with([](ColorMatrix& m) { m.m[4][2] = -2.0f; }), qRgba(0, 0, 255, 255),
         qRgba(0, 0, 0, 255)},
    };
    const QImage picture = fixture();
    for (const Case& c : cases) {
        QImage one(1, 1, QImage::Format_ARGB32);
        one.setPixel(0, 0, c.in);
        const QImage result = applyColorMatrix(one, c.matrix);
        EXPECT_EQ(result.pixel(0, 0), c.out) << c.what;
    }
    const QImage same = applyColorMatrix(picture, ColorMatrix::identity());
    // QImage equality covers format and size too, and the white under zero alpha must survive.
    EXPECT_EQ(same, picture);
}

// The watermark's use: the picture through an alpha factor of 0.5 onto a
// black 24-bit canvas comes out at half its colour; its transparent pixel
// leaves the canvas as it was.
TEST(ColorMatrixTest, DrawingThroughAttributesScalesOpacity) {
    Bitmap canvas(3, 2, PixelFormat::Rgb24);
    Graphics surface(canvas);
    surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
    ImageAttributes attributes;
    ASSERT_EQ(attributes.setColorMatrix(with([](ColorMatrix& m) { m.m[3][3] = 0.5f; })),
              GraphicsStatus::Ok);
    const Bitmap picture = Bitmap::fromImage(fixture());
    ASSERT_EQ(surface.drawImage(picture, QRectF(0, 0, 3, 2), QRectF(0, 0, 3, 2), &attributes),
              GraphicsStatus::Ok);
    const QImage& out = canvas.pixels();
    EXPECT_EQ(out.pixel(0, 0), qRgb(128, 0, 0));
    EXPECT_EQ(out.pixel(2, 0), qRgb(0, 0, 128));
    // Over black, 200, 100 and 50 times 64 / 255 are 50.2, 25.1 and 12.5.
    EXPECT_EQ(out.pixel(1, 1), qRgb(50, 25, 13)); // alpha 128 x 0.5 = 64 of 255
    EXPECT_EQ(out.pixel(2, 1), qRgb(0, 0, 0));
}

TEST(ColorMatrixTest, RefusesMatricesThatAreNotNumbers) {
    ImageAttributes attributes;
    ColorMatrix broken = ColorMatrix::identity();
    broken.m[2][2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(attributes.setColorMatrix(broken), GraphicsStatus::InvalidParameter);
    // A refused matrix must not be stored either.
    EXPECT_FALSE(attributes.colorMatrix().has_value());
}
