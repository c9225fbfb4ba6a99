/*
 * Checks the tone and convolution operations on small pictures held in memory as 24-bit rows in
 * blue, green, red order. A test fills a Picture, hands its view() to an operation that changes
 * the bytes in place, and reads the pixels back. Expected values are worked out by hand, except
 * for the large convolution, which is recomputed from a copy taken before the call. Filler bytes
 * behind each row show whether an operation wrote past its pixels.
 */
#include "ToneOperations.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// A small picture of 24-bit rows with a padded stride, as locked bitmaps
// have them; pixels given as (R, G, B).
struct Picture {
    int width, height;
    qsizetype stride;
    std::vector<uchar> bytes;

    // Five extra bytes a row keep the stride different from width * 3, so code that steps by the
    // width lands on wrong pixels: a width of 3 has a stride of 14. The members are initialised in
    // the order of their declaration, so bytes can already use height and stride.
    Picture(int w, int h)
        : width(w), height(h), stride(w * 3 + 5), bytes(size_t(stride * h), 0xEE) {}

    // The view points into bytes and owns nothing, so it is valid only while this Picture lives
    // and the vector keeps its storage.
    PixelView view() { return {bytes.data(), stride, width, height}; }
    // The position is not checked; x and y must lie within the picture.
    uchar* at(int x, int y) { return bytes.data() + y * stride + x * 3; }
    void set(int x, int y, int r, int g, int b) {
        uchar* p = at(x, y);
        // Rows store blue first, while set() and rgb() take and give red first.
        p[0] = uchar(b);
        p[1] = uchar(g);
        p[2] = uchar(r);
    }
    std::array<int, 3> rgb(int x, int y) {
        const uchar* p = at(x, y);
        return {p[2], p[1], p[0]};
    }
    void fill(int r, int g, int b) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, r, g, b);
    }
    // The padding past each row's pixels.
    bool paddingUntouched() const {
        for (int y = 0; y < height; ++y)
            for (qsizetype i = width * 3; i < stride; ++i)
                if (bytes[size_t(y * stride + i)] != 0xEE)
                    return false;
        return true;
    }
};

using RGB = std::array<int, 3>;

// The operation is a plain function pointer, so its lambda cannot capture anything and the amount
// is written inside each one.
struct ByteCase {
    const char* name;
    void (*operation)(const PixelView&);
    int in;
    int out;
};

TEST(ToneOperations, EveryByteFollowsItsOperation) {
    // At contrast -100 the factor k is 0, so each byte becomes 0.5 x 255 = 127.5, truncated to
    // 127. At 100, a byte of 128 gives about 129.5 and ends as 129.
    const ByteCase cases[] = {
        {"brightness 255 whitens", [](const PixelView& p) { ApplyBrightness(p, 255); }, 3, 255},
        {"brightness -255 blackens", [](const PixelView& p) { ApplyBrightness(p, -255); }, 250, 0},
        {"brightness clamps at 255", [](const PixelView& p) { ApplyBrightness(p, 10); }, 250, 255},
        {"brightness adds", [](const PixelView& p) { ApplyBrightness(p, -7); }, 100, 93},
        {"contrast -100 greys", [](const PixelView& p) { ApplyContrast(p, -100); }, 3, 127},
        {"contrast -100 greys white", [](const PixelView& p) { ApplyContrast(p, -100); }, 255, 127},
        // k = 1, yet the double result lands just below the integer.
        {"contrast 0 lowers 1", [](const PixelView& p) { ApplyContrast(p, 0); }, 1, 0},
        {"contrast 0 lowers 2", [](const PixelView& p) { ApplyContrast(p, 0); }, 2, 1},
        {"contrast 0 keeps 0", [](const PixelView& p) { ApplyContrast(p, 0); }, 0, 0},
        // k = 4: ((v / 255 - 0.5) x 4 + 0.5) x 255, truncated and clamped.
        {"contrast 100 spreads 128", [](const PixelView& p) { ApplyContrast(p, 100); }, 128, 129},
        {"contrast 100 spreads 100", [](const PixelView& p) { ApplyContrast(p, 100); }, 100, 17},
        {"contrast 100 clamps high", [](const PixelView& p) { ApplyContrast(p, 100); }, 200, 255},
        {"contrast 100 clamps low", [](const PixelView& p) { ApplyContrast(p, 100); }, 50, 0},
    };
    for (const ByteCase& c : cases) {
        // Two rows of three pixels, so a step from one row to the next crosses the padding.
        Picture picture(3, 2);
        picture.fill(c.in, c.in, c.in);
        c.operation(picture.view());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.rgb(x, y), (RGB{c.out, c.out, c.out})) << c.name;
        EXPECT_TRUE(picture.paddingUntouched()) << c.name;
    }
}

TEST(ToneOperations, ColourOffsetsMoveEachChannelOnItsOwn) {
    Picture picture(2, 1);
    picture.set(0, 0, 100, 100, 100);
    picture.set(1, 0, 10, 250, 30);
    // The offsets come as red, green, blue and each channel is clamped separately: 100 + 200 ends
    // at 255, 100 - 150 at 0, and 100 + 5 stays 105.
    ApplyColorOffsets(picture.view(), 200, -150, 5);
    EXPECT_EQ(picture.rgb(0, 0), (RGB{255, 0, 105}));
    EXPECT_EQ(picture.rgb(1, 0), (RGB{210, 100, 35}));
}

TEST(ToneOperations, BlackAndWhiteWeighsTheThreeChannels) {
    // The weights are 0.299, 0.587 and 0.114 for red, green and blue. Pure green gives 149.685 and
    // is truncated to 149, yet white must still reach 255.
    const struct {
        RGB in;
        int grey;
    } cases[] = {
        {{255, 0, 0}, 76},      {{0, 255, 0}, 149}, {{0, 0, 255}, 29},
        {{255, 255, 255}, 255}, {{10, 20, 30}, 18}, // 11.74 + 3.42 + 2.99, truncated
    };
    for (const auto& c : cases) {
        Picture picture(1, 1);
        picture.set(0, 0, c.in[0], c.in[1], c.in[2]);
        ApplyGrayscale(picture.view());
        EXPECT_EQ(picture.rgb(0, 0), (RGB{c.grey, c.grey, c.grey})) << c.in[0];
    }
}

TEST(ToneOperations, FilterKernelsFollowTheStrength) {
    const ConvolutionKernel sharpen = SharpenKernel(9);
    // The strength is the centre weight, with -2 on the four side neighbours. The divisor is the
    // sum of the weights, strength - 8: 1 for 9 and 17 for 25.
    EXPECT_EQ(sharpen.weights, (std::array<int, 9>{0, -2, 0, -2, 9, -2, 0, -2, 0}));
    EXPECT_EQ(sharpen.divisor, 1);
    const ConvolutionKernel smooth = SmoothKernel(1);
    // Smoothing has 1 all around and the strength in the centre, so the divisor is strength + 8: 9
    // for 1 and 13 for 5.
    EXPECT_EQ(smooth.weights, (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(smooth.divisor, 9);
    EXPECT_EQ(SharpenKernel(25).divisor, 17);
    EXPECT_EQ(SmoothKernel(5).divisor, 13);
}

TEST(ToneOperations, ConvolutionChangesOnlyInnerPixelsChannelByChannel) {
    Picture picture(3, 3);
    picture.fill(0, 0, 0);
    picture.set(1, 1, 90, 45, 180);
    // A corner with a different value in each channel shows that the window reaches diagonally and
    // that channels are not mixed.
    picture.set(0, 0, 9, 18, 27);
    ASSERT_TRUE(Convolve3x3(picture.view(), SmoothKernel(1)));
    // (90 + 9) / 9 = 11, (45 + 18) / 9 = 7, (180 + 27) / 9 = 23.
    EXPECT_EQ(picture.rgb(1, 1), (RGB{11, 7, 23}));
    EXPECT_EQ(picture.rgb(0, 0), (RGB{9, 18, 27}));
    // The rest of the border. These pixels have no full 3 x 3 window and keep their values,
    // although the centre next to them is not black.
    for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        EXPECT_EQ(picture.rgb(x, y), (RGB{0, 0, 0})) << x << "," << y;
    EXPECT_TRUE(picture.paddingUntouched());
}

TEST(ToneOperations, SharpenResultsAreClampedAndTruncatedTowardZero) {
    Picture picture(3, 3);
    picture.fill(100, 100, 100);
    picture.set(1, 1, 10, 200, 100);
    ConvolutionKernel kernel = SharpenKernel(9);
    ASSERT_TRUE(Convolve3x3(picture.view(), kernel));
    // 9 x 10 - 8 x 100 < 0; 9 x 200 - 800 > 255; 9 x 100 - 800 = 100.
    EXPECT_EQ(picture.rgb(1, 1), (RGB{0, 255, 100}));

    // Divided and offset: -7 / 2 is -3, not -4.
    Picture negative(3, 3);
    negative.fill(0, 0, 0);
    negative.set(1, 1, 7, 7, 7);
    // Only the centre counts now, with weight -1, so the sum is -7.
    kernel.weights = {0, 0, 0, 0, -1, 0, 0, 0, 0};
    kernel.divisor = 2;
    kernel.offset = 10;
    ASSERT_TRUE(Convolve3x3(negative.view(), kernel));
    // The offset is added after the division: -3 + 10 = 7. Rounding down would give 6, and adding
    // the offset first would give 1.
    EXPECT_EQ(negative.rgb(1, 1), (RGB{7, 7, 7}));
}

TEST(ToneOperations, EveryWindowReadsThePictureAsItWasBefore) {
    // Filtered in place, the second pixel would read the first one's result
    // (10) instead of its original value (90) and come out 1.
    Picture picture(4, 3);
    picture.fill(0, 0, 0);
    picture.set(1, 1, 90, 90, 90);
    ASSERT_TRUE(Convolve3x3(picture.view(), SmoothKernel(1)));
    // Both inner pixels have the single 90 in their window, so each is 90 / 9 = 10.
    EXPECT_EQ(picture.rgb(1, 1), (RGB{10, 10, 10}));
    EXPECT_EQ(picture.rgb(2, 1), (RGB{10, 10, 10}));
    EXPECT_EQ(picture.rgb(1, 0), (RGB{0, 0, 0}));
}

TEST(ToneOperations, BandsOfRowsMeetWithoutSeams) {
    // Tall enough for several bands of rows on several threads; every
    // output pixel is checked against the window of the original picture.
    Picture picture(37, 203);
    // A fixed seed gives the same picture on each run. The noise also fills the padding, so only
    // pixel bytes are compared below.
    std::mt19937 random(7);
    for (uchar& byte : picture.bytes)
        byte = uchar(random());
    const std::vector<uchar> original = picture.bytes;
    // Strength 12 has divisor 4, so the division and its truncation are exercised as well.
    const ConvolutionKernel kernel = SharpenKernel(12);
    ASSERT_TRUE(Convolve3x3(picture.view(), kernel));
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width * 3; ++x) {
            // Border pixels keep this original value; inner ones get the computed value below.
            int expected = original[size_t(y * picture.stride + x)];
            // x counts bytes and not pixels, so the first and last three bytes of a row belong to
            // its border pixels.
            if (y > 0 && y < picture.height - 1 && x >= 3 && x < (picture.width - 1) * 3) {
                int sum = 0;
                // k walks the window row by row. k = 5 is the same row, one pixel to the right,
                // which is 3 bytes on in the same channel.
                for (int k = 0; k < 9; ++k)
                    sum += kernel.weights[size_t(k)] *
                           original[size_t((y + k / 3 - 1) * picture.stride + x + (k % 3 - 1) * 3)];
                expected = std::clamp(sum / kernel.divisor, 0, 255);
            }
            wrong += picture.bytes[size_t(y * picture.stride + x)] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ToneOperations, ConvolutionLeavesSmallPicturesAndRefusesDivisorZero) {
    // With a side below 3 no pixel has a full window. That counts as success with nothing to do.
    for (auto [w, h] : {std::pair{2, 5}, {5, 2}, {1, 1}}) {
        Picture picture(w, h);
        picture.fill(50, 60, 70);
        const std::vector<uchar> before = picture.bytes;
        EXPECT_TRUE(Convolve3x3(picture.view(), SharpenKernel(9)));
        EXPECT_EQ(picture.bytes, before) << w << "x" << h;
    }
    Picture picture(4, 4);
    picture.fill(50, 60, 70);
    const std::vector<uchar> before = picture.bytes;
    // Strength 8 makes the divisor 0. The picture is 4 x 4 and has inner pixels, so the call must
    // refuse before it changes any of them.
    EXPECT_FALSE(Convolve3x3(picture.view(), SharpenKernel(8)));
    EXPECT_EQ(picture.bytes, before);
}

} // namespace
