#include "gfx/Resampler.h"

#include "GfxFixtures.h"

#include <gtest/gtest.h>
#include <vector>

using namespace host::gfx;

namespace {

QImage rowOfBlue(const std::vector<int>& values) {
    QImage image(int(values.size()), 2, QImage::Format_BGR888);
    image.fill(Qt::black);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < int(values.size()); ++x)
            image.scanLine(y)[3 * x] = uchar(values[size_t(x)]);
    return image;
}

std::vector<int> channel(const QImage& image, int y, int byte) {
    std::vector<int> values;
    const int step = image.format() == QImage::Format_BGR888 ? 3 : 4;
    for (int x = 0; x < image.width(); ++x)
        values.push_back(image.constScanLine(y)[step * x + byte]);
    return values;
}

} // namespace

// Worked by hand from the Keys cubic at a = -0.5: doubling puts the samples a
// quarter pixel either side of the source pixels, with weights 0.8671875,
// 0.2265625, -0.0703125 and -0.0234375, and the edges clamp.
TEST(ResamplerTest, DoublingARowFollowsTheCubicKernel) {
    const QImage doubled = resizeBicubic(rowOfBlue({0, 255, 0}), {6, 2});
    ASSERT_EQ(doubled.format(), QImage::Format_BGR888);
    EXPECT_EQ(channel(doubled, 0, 0), (std::vector<int>{0, 58, 221, 221, 58, 0}));
    EXPECT_EQ(channel(doubled, 1, 0), (std::vector<int>{0, 58, 221, 221, 58, 0}));
    // Green and red were 0 and stay 0: the channels keep their places.
    EXPECT_EQ(channel(doubled, 0, 1), (std::vector<int>(6, 0)));
    EXPECT_EQ(channel(doubled, 0, 2), (std::vector<int>(6, 0)));
}

TEST(ResamplerTest, SameSizeIsAnExactCopy) {
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
        const QImage picture = gfxfixtures::photoLike(37, 23).convertToFormat(format);
        const QImage copy = resizeBicubic(picture, picture.size());
        EXPECT_EQ(gfxfixtures::largestDifference(copy, picture), 0) << format;
    }
}

// The weights of every output pixel add up to one, whatever the factor.
TEST(ResamplerTest, AFlatColourStaysFlat) {
    QImage flat(7, 5, QImage::Format_BGR888);
    flat.fill(QColor(10, 200, 77));
    for (QSize size : {QSize(3, 2), QSize(1, 1), QSize(20, 13), QSize(7, 1), QSize(100, 3)}) {
        const QImage scaled = resizeBicubic(flat, size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(scaled.pixel(x, y), qRgb(10, 200, 77))
                    << size.width() << "x" << size.height();
    }
}

// Stripes one pixel wide shrunk to a third: sampled without a low-pass
// filter every output pixel would land on a stripe and keep full contrast;
// filtered, they blend to grey.
TEST(ResamplerTest, ShrinkingFiltersInsteadOfAliasing) {
    std::vector<int> stripes;
    for (int i = 0; i < 60; ++i)
        stripes.push_back(i % 2 ? 255 : 0);
    const QImage shrunk = resizeBicubic(rowOfBlue(stripes), {20, 2});
    for (int value : channel(shrunk, 0, 0)) {
        EXPECT_GE(value, 100);
        EXPECT_LE(value, 156);
    }
}

// Drawing only a window of the result gives exactly that part of the
// whole result, so clipped drawing matches unclipped drawing.
TEST(ResamplerTest, AWindowIsThatPartOfTheWhole) {
    const QImage picture = gfxfixtures::photoLike(40, 30);
    const QSize target(17, 11);
    const QImage whole = resizeBicubic(picture, target);
    const QRect window(3, 2, 8, 5);
    QImage part(window.size(), QImage::Format_BGR888);
    resampleBicubic({picture.constBits(), picture.bytesPerLine(), 3, 40, 30}, QRectF(0, 0, 40, 30),
                    target, window, {part.bits(), part.bytesPerLine(), 3});
    EXPECT_EQ(gfxfixtures::largestDifference(part, whole.copy(window)), 0);
}

// A large picture goes through the threaded bands; row by row (each row
// small enough to stay on one thread) it must come out the same.
TEST(ResamplerTest, ThreadedBandsMatchRowByRow) {
    const QImage picture = gfxfixtures::photoLike(900, 1200);
    const QSize target(450, 600);
    const QImage whole = resizeBicubic(picture, target);
    QImage rows(target, QImage::Format_BGR888);
    const PixelRows source{picture.constBits(), picture.bytesPerLine(), 3, 900, 1200};
    for (int y = 0; y < target.height(); ++y)
        resampleBicubic(source, QRectF(0, 0, 900, 1200), target, QRect(0, y, 450, 1),
                        {rows.scanLine(y), rows.bytesPerLine(), 3});
    EXPECT_EQ(gfxfixtures::largestDifference(whole, rows), 0);
}

// Premultiplied pixels are filtered as they are, so a colour never runs
// ahead of its own alpha at a transparent edge.
TEST(ResamplerTest, TransparentEdgesStayPremultiplied) {
    QImage edge(6, 6, QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::transparent);
    for (int y = 0; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            edge.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage scaled = resizeBicubic(edge, {13, 5});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(scaled.constScanLine(y))[x];
            EXPECT_EQ(qRed(pixel), qAlpha(pixel));
            EXPECT_EQ(qGreen(pixel), 0);
        }
}
