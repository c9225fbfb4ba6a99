/*
 * Checks the text and watermark stamping functions, first as plain arithmetic and then on rendered
 * pictures. The arithmetic tests compare sizes, colours, places, opacities and refusal texts with
 * tables of literals. The rendering tests write small PNG files, pass their paths to RenderText or
 * RenderWatermark, decode the result from target_ and examine its pixels. Their backgrounds have
 * one flat colour, so a pixel that differs from it must come from the stamp. Blended colours and
 * glyph sizes are compared with some slack, while places and untouched pixels are mostly compared
 * exactly.
 */
#include "Stamping.h"

#include "TestMachine.h"
#include "TestPictures.h"
#include "gfx/Bitmap.h"

#include <QImage>

using host::gfx::Bitmap;

namespace {

// PNG is lossless, so a flat source colour survives the encoding and the differences found later
// come from the stamping.
QByteArray pngOf(const QImage& image) {
    return testpictures::encodedImage(image, "PNG");
}

// fill() takes the raw pixel value here, which equals a QRgb only in 32-bit formats. The default
// format has no alpha, so a picture with transparent pixels needs a format such as ARGB32.
QImage filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// The rows and columns where a picture differs from a plain colour.
QRect inkedArea(const QImage& image, QRgb background, int tolerance = 8) {
    // Starts null; uniting a null rectangle with a pixel gives just that pixel. A picture without
    // any ink therefore returns an empty rectangle of width 0.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // One channel over the tolerance is enough. The comparison is strict: with the
            // default, a difference of 8 is still background and 9 is ink.
            if (std::abs(qRed(p) - qRed(background)) > tolerance ||
                std::abs(qGreen(p) - qGreen(background)) > tolerance ||
                std::abs(qBlue(p) - qBlue(background)) > tolerance)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Fixture for the tests that go through files. Each render writes to the same target_, so a result
// has to be decoded before the next render in the test.
class Stamping : public MachineTest {
protected:
    QString picture(const QString& name, const QImage& image) {
        return writeFile(QStringLiteral("C:\\Pics\\") + name, pngOf(image));
    }
    // Conversion to RGB32 makes each pixel read back with alpha 255, as qRgb() builds it, so whole
    // pixels can be compared with ==.
    static QImage decoded(const QString& path) {
        return Bitmap::fromFile(path).pixels().convertToFormat(QImage::Format_RGB32);
    }
    const QString target_ = QStringLiteral("C:\\Pics\\stamped.png");
};

TEST(StampingWords, SizesAndColoursByWord) {
    // The match is case-sensitive: "Large" gets 40 and not 60. The empty word gets 40 too, the
    // same as "medium".
    const struct {
        const char* word;
        int size;
    } sizes[] = {{"small", 20}, {"medium", 40}, {"large", 60}, {"Large", 40}, {"", 40}};
    for (const auto& c : sizes)
        EXPECT_EQ(TextSizeForWord(QString::fromLatin1(c.word)), c.size) << c.word;

    // "Red" with a capital and "orange" both come out white, the colour for words that have no
    // match.
    const struct {
        const char* word;
        QRgb colour;
    } colours[] = {
        {"black", qRgb(0, 0, 0)},        {"brown", qRgb(165, 42, 42)},
        {"green", qRgb(0, 128, 0)},      {"lime", qRgb(0, 255, 0)},
        {"silver", qRgb(192, 192, 192)}, {"yellow", qRgb(255, 255, 0)},
        {"Red", qRgb(255, 255, 255)},    {"orange", qRgb(255, 255, 255)},
    };
    for (const auto& c : colours)
        EXPECT_EQ(TextColourForWord(QString::fromLatin1(c.word)).rgb(), c.colour) << c.word;
    // Every word the dialog offers has its own colour in the table.
    for (const QString& word : TextColourWords()) {
        // White is left out because its own colour equals the fallback; for the other words a
        // white result would mean that the table lacks them.
        if (word != QLatin1String("white")) {
            EXPECT_NE(TextColourForWord(word).rgb(), qRgb(255, 255, 255)) << word.toStdString();
        }
    }
    EXPECT_EQ(TextColourWords().size(), 17);
}

TEST(StampingPlaces, TextOrigins) {
    // The upper left origin is 5 pixels down. The lower left one is height - size - 15: 480 - 40 -
    // 15 = 425 and 100 - 20 - 15 = 65. The coordinates {9, 9} must have no effect in the first two
    // cases.
    const struct {
        const char* name;
        int location, size, height;
        QPoint coordinates, origin;
    } cases[] = {
        {"upper left", TextUpperLeft, 40, 480, {9, 9}, {0, 5}},
        {"lower left, size 40 on 480", TextLowerLeft, 40, 480, {9, 9}, {0, 425}},
        {"lower left, small", TextLowerLeft, 20, 100, {}, {0, 65}},
        {"coordinates", TextAtCoordinates, 60, 480, {120, 33}, {120, 33}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOrigin(c.location, c.size, c.height, c.coordinates), c.origin) << c.name;

    // A text that would be as high as the picture is drawn 4 pixels high.
    EXPECT_EQ(TextSizeForPicture(60, 50), 4);
    // Equality already counts as too high: 50 on 50 becomes 4, while 40 on 50 stays 40.
    EXPECT_EQ(TextSizeForPicture(50, 50), 4);
    EXPECT_EQ(TextSizeForPicture(40, 50), 40);
}

TEST(StampingPlaces, TheWatermarkResizeListFor200By150) {
    const QSize original(200, 150);
    const QStringList entries = WatermarkResizeEntries();
    ASSERT_EQ(entries.size(), 100);
    // Entry i stands for 100 - i percent, with entry 0 shown as "none". Sides are truncated: 99%
    // of 150 is 148.5 and gives 148, and 1% of 150 is 1.5 and gives 1.
    const struct {
        int entry;
        const char* text;
        QSize size;
    } cases[] = {
        {0, "none", {200, 150}}, {1, "99%", {198, 148}}, {50, "50%", {100, 75}},
        {70, "30%", {60, 45}},   {99, "1%", {2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entries[c.entry], QLatin1String(c.text));
        EXPECT_EQ(WatermarkSizeForResizeEntry(original, c.entry), c.size) << c.text;
    }
    // Truncated to nothing, a side is still one pixel.
    EXPECT_EQ(WatermarkSizeForResizeEntry(QSize(30, 5), 99), QSize(1, 1));
}

TEST(StampingPlaces, WatermarkCornersOpacityAndRefusals) {
    const QSize picture(640, 480), mark(100, 75);
    // The far corners are the picture's size less the mark's: 640 - 100 = 540 and 480 - 75 = 405.
    // The point (17, 9) is passed in each case but may only count for WatermarkAtCoordinates.
    const struct {
        int location;
        QPoint corner;
    } cases[] = {
        {WatermarkUpperLeft, {0, 0}},      {WatermarkUpperRight, {540, 0}},
        {WatermarkLowerLeft, {0, 405}},    {WatermarkLowerRight, {540, 405}},
        {WatermarkAtCoordinates, {17, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WatermarkPlace(c.location, picture, mark, QPoint(17, 9)), QRect(c.corner, mark))
            << c.location;
    // The lower right one ends exactly at the picture's edges.
    const QRect lowerRight = WatermarkPlace(WatermarkLowerRight, picture, mark, {});
    // QRect::right() is left + width - 1, so 540 + 100 - 1 = 639 is the last column of a picture
    // 640 wide.
    EXPECT_EQ(lowerRight.right(), 639);
    EXPECT_EQ(lowerRight.bottom(), 479);

    // The opacity is (index + 1) / 10, which has to agree with the text at the same index of the
    // list: index 2 is 0.3 and reads "30%".
    EXPECT_DOUBLE_EQ(WatermarkOpacity(0), 0.1);
    EXPECT_DOUBLE_EQ(WatermarkOpacity(2), 0.3);
    EXPECT_DOUBLE_EQ(WatermarkOpacity(8), 0.9);
    EXPECT_EQ(WatermarkTransparencyEntries().value(2), QStringLiteral("30%"));

    // Both limits are inclusive: a mark as large as the picture and one of a single pixel pass. An
    // empty text means that the size is accepted.
    const struct {
        QSize mark;
        const char* refusal;
    } refusals[] = {
        {{700, 10}, "Maximum watermark width is: 640 pixels."},
        {{0, 10}, "Minimum watermark width is 1 pixel."},
        {{10, 481}, "Maximum watermark height is: 480 pixels."},
        {{10, -1}, "Minimum watermark height is 1 pixel."},
        {{640, 480}, ""},
        {{1, 1}, ""},
    };
    for (const auto& c : refusals)
        EXPECT_EQ(WatermarkSizeRefusal(c.mark, picture), QLatin1String(c.refusal));
}

TEST_F(Stamping, TextIsDrawnOverItsShadowAtTheOrigin) {
    const QString source =
        picture(QStringLiteral("grey.png"), filled(400, 480, qRgb(128, 128, 128)));
    TextStamp stamp;
    stamp.message = QStringLiteral("HHHH");
    stamp.fontName = QStringLiteral("Arial");
    stamp.size = 40;
    stamp.colour = TextColourForWord(QStringLiteral("yellow"));
    // The height passed here must be that of the source picture, 480; the origin is then (0, 425).
    stamp.origin = TextOrigin(TextLowerLeft, 40, 480, {});
    ASSERT_EQ(RenderText(source, target_, stamp), RenderResult::Rendered);
    const QImage stamped = decoded(target_);
    ASSERT_EQ(stamped.size(), QSize(400, 480));
    const QRect ink = inkedArea(stamped, qRgb(128, 128, 128));
    ASSERT_FALSE(ink.isEmpty());
    // Within the 40-pixel line below the origin (425), and not at its left
    // edge: the layout box leaves a margin.
    EXPECT_GE(ink.top(), 426);
    // The text may end at row 467, two pixels past 425 + 40.
    EXPECT_LE(ink.bottom(), 427 + 40);
    EXPECT_GT(ink.left(), 2);
    // Yellow at alpha 170 over grey, with the black shadow showing at the
    // text's lower right edge.
    bool yellow = false, shadow = false;
    // One matching pixel of each kind is enough, since antialiased edges give many mixtures. The
    // grey background, at 128, is neither yellow nor below 60, so it cannot satisfy either test.
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = stamped.pixel(x, y);
            if (qRed(p) > 150 && std::abs(qRed(p) - qGreen(p)) < 12 && qBlue(p) < 60)
                yellow = true;
            if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60)
                shadow = true;
        }
    }
    EXPECT_TRUE(yellow) << "170 of 255 yellow: about (212, 212, 43) over grey";
    EXPECT_TRUE(shadow);
}

TEST_F(Stamping, TheSignsReachTheDrawingAsOneCharacterEach) {
    const QString source = picture(QStringLiteral("black.png"), filled(300, 100, qRgb(0, 0, 0)));
    TextStamp stamp;
    stamp.fontName = QStringLiteral("Arial");
    stamp.size = 40;
    stamp.origin = QPoint(0, 5);
    // Changes the shared stamp and renders anew on each call. It uses EXPECT because gtest's
    // ASSERT macros need a function returning void. The tolerance of 40 keeps faint glyph edges
    // out of the width.
    auto widthOf = [&](const QString& message) {
        stamp.message = message;
        EXPECT_EQ(RenderText(source, target_, stamp), RenderResult::Rendered);
        return inkedArea(decoded(target_), qRgb(0, 0, 0), 40).width();
    };
    // A sign read as two bytes of another code page draws two glyphs, "Â©".
    const int sign = widthOf(QStringLiteral("\u00A9"));
    // C2 A9 is the UTF-8 form of U+00A9; fromLatin1 makes one character of each byte, which gives
    // the wrong reading on purpose.
    const int twoGlyphs = widthOf(QString::fromLatin1("\xC2\xA9"));
    const int one = widthOf(QStringLiteral("O"));
    // Without this lower bound a sign that drew nothing, with width 0, would pass the next
    // comparison.
    EXPECT_GT(sign, 10);
    EXPECT_LT(sign, twoGlyphs - 10);
    EXPECT_LT(std::abs(sign - one), 12);
    EXPECT_LT(widthOf(QStringLiteral("\u00AE")), twoGlyphs - 10);
}

TEST_F(Stamping, TheWatermarksOpacityIsTheChosenPercentage) {
    const QString source = picture(QStringLiteral("blue.png"), filled(64, 48, qRgb(0, 0, 255)));
    const QString mark = picture(QStringLiteral("red.png"), filled(20, 10, qRgb(255, 0, 0)));
    // Red is 255 x opacity and blue is the rest: index 8 is 0.9, so 229.5 and 25.5; index 4 is
    // 0.5, so 127.5 each.
    const struct {
        int transparency;
        int red, blue;
    } cases[] = {{8, 230, 25}, {0, 25, 230}, {4, 127, 127}};
    for (const auto& c : cases) {
        WatermarkStamp stamp;
        stamp.opacity = WatermarkOpacity(c.transparency);
        // The mark's file is 20 x 10, so a place of 16 x 8 also makes the render scale it. The
        // corner is (64 - 16, 48 - 8) = (48, 40).
        stamp.place = WatermarkPlace(WatermarkLowerRight, QSize(64, 48), QSize(16, 8), {});
        ASSERT_EQ(RenderWatermark(source, mark, target_, stamp), RenderResult::Rendered);
        const QImage stamped = decoded(target_);
        // The middle of the stamped area, away from edges that scaling might soften.
        const QRgb inside = stamped.pixel(56, 44);
        EXPECT_NEAR(qRed(inside), c.red, 3) << c.transparency;
        EXPECT_NEAR(qBlue(inside), c.blue, 3) << c.transparency;
        // Scaled to 16 x 8 into the lower right corner, touching both edges.
        EXPECT_EQ(inkedArea(stamped, qRgb(0, 0, 255)), QRect(48, 40, 16, 8)) << c.transparency;
    }
}

TEST_F(Stamping, AWatermarksOwnTransparencyIsKept) {
    const QString source = picture(QStringLiteral("green.png"), filled(40, 40, qRgb(0, 200, 0)));
    // Left half opaque white, right half fully transparent.
    QImage half = filled(20, 20, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            half.setPixel(x, y, qRgba(255, 255, 255, 255));
    const QString mark = picture(QStringLiteral("half.png"), half);
    WatermarkStamp stamp;
    stamp.opacity = WatermarkOpacity(8);
    // The same size as the mark, so no scaling mixes the opaque half with the transparent one.
    stamp.place = QRect(0, 0, 20, 20);
    ASSERT_EQ(RenderWatermark(source, mark, target_, stamp), RenderResult::Rendered);
    const QImage stamped = decoded(target_);
    // White at 0.9 over a red of 0 gives 229.5. In the transparent half the background must stay
    // exactly as it was.
    EXPECT_NEAR(qRed(stamped.pixel(4, 10)), 229, 3);
    EXPECT_EQ(stamped.pixel(15, 10), qRgb(0, 200, 0));
}

TEST_F(Stamping, AWatermarkThatDoesNotLoadFailsTheRender) {
    const QString source = picture(QStringLiteral("blue.png"), filled(8, 8, qRgb(0, 0, 255)));
    // The name ends in .png but the content cannot be decoded. The source is a valid picture, so
    // the failure comes from the mark.
    const QString broken = writeFile(QStringLiteral("C:\\Pics\\broken.png"), "not a picture");
    WatermarkStamp stamp;
    stamp.place = QRect(0, 0, 4, 4);
    EXPECT_EQ(RenderWatermark(source, broken, target_, stamp), RenderResult::Failed);
}

} // namespace
