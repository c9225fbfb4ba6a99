/*
 * Checks the red-eye tool from brush geometry to finished pixels. The geometry tests turn
 * positions in the dialog's preview, which starts at (32, 42) and shows a 50 x 50 square of the
 * picture at magnification 1 or 2, into offsets, sizes and rectangles. The last test paints the
 * dark disc on a plain red picture and reads the saved file back to measure it.
 */
#include "RedEye.h"

#include "TestMachine.h"
#include "gfx/Bitmap.h"

#include <QBuffer>
#include <QImage>

using host::gfx::Bitmap;

namespace {

// The offset is (corner - preview origin) / magnification - 20, the 20 being the brush's default
// distance from the preview's corner. For x = 100 at magnification 2: (100 - 32) / 2 = 34, and 34
// - 20 = 14.
TEST(RedEyeBrush, TheBrushCornerAsAnOffsetFromTheClickedPixel) {
    const struct {
        const char* name;
        QPoint corner;
        int magnification;
        QPoint offset;
    } cases[] = {
        {"the defaults: on the clicked pixel", kRedEyeBrushStart, 1, {0, 0}},
        {"twice, clicked to (100, 110)", {100, 110}, 2, {14, 14}},
        {"twice, the default corner", kRedEyeBrushStart, 2, {-10, -10}},
        {"twice, odd client pixels truncate", {101, 111}, 2, {14, 14}},
        // (31 - 32) / 2 is 0 toward zero, not -1 as rounding down would give.
        {"twice, left of the preview", {31, 41}, 2, {-20, -20}},
        {"once, left of the preview", {22, 40}, 1, {-30, -22}},
        {"a magnification outside 1..2 counts as 1", {62, 72}, 3, {10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedEyeBrushOffset(c.corner, c.magnification), c.offset) << c.name;
}

TEST(RedEyeBrush, TheBrushSizeFollowsTheMagnification) {
    const struct {
        // The function converts when the magnification changes: going to 2 doubles the size, going
        // to 1 halves it in whole numbers. So 25 becomes 50 and comes back as 25, but 1 halves to
        // 0.
        int size, magnification, result;
    } cases[] = {{12, 2, 24}, {24, 1, 12}, {25, 2, 50}, {50, 1, 25}, {40, 2, 80}, {1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BrushSizeForMagnification(c.size, c.magnification), c.result) << c.size;

    const QStringList sizes = RedEyeBrushSizeEntries();
    ASSERT_EQ(sizes.size(), 50);
    EXPECT_EQ(sizes.first(), QStringLiteral("1 pixel"));
    EXPECT_EQ(sizes[11], QStringLiteral("12 pixels"));
    EXPECT_EQ(sizes.last(), QStringLiteral("50 pixels"));
}

TEST(RedEyeBrush, ThePreviewsEdgesAreInside) {
    // The far edge counts as inside: 32 + 50 = 82 still belongs to the preview at magnification 1
    // and 32 + 100 = 132 at 2, one pixel more is out.
    const struct {
        QPoint point;
        int magnification;
        bool inside;
    } cases[] = {
        {{32, 42}, 1, true},  {{82, 92}, 1, true},   {{83, 92}, 1, false},   {{82, 93}, 1, false},
        {{31, 60}, 1, false}, {{132, 142}, 2, true}, {{133, 100}, 2, false}, {{100, 41}, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsideRedEyePreview(c.point, c.magnification), c.inside)
            << c.point.x() << "," << c.point.y() << " x" << c.magnification;
    EXPECT_EQ(LimitColourValue(300), 255);
    EXPECT_EQ(LimitColourValue(-1), 0);
    EXPECT_EQ(LimitColourValue(16), 16);
}

TEST(RedEyeBrush, NearThePicturesEdgeThePreviewIsNotStretched) {
    // Clicked at (5, 8) of a 100 x 60 picture: the square starts at (-15, -12).
    RedEyePreviewPart part = RedEyePreviewPartFor(QPoint(-15, -12), QSize(100, 60), 2);
    EXPECT_EQ(part.source, QRect(0, 0, 35, 38));
    EXPECT_EQ(part.destination, QRect(32 + 30, 42 + 24, 70, 76));
    // Near the lower right corner.
    part = RedEyePreviewPartFor(QPoint(70, 40), QSize(100, 60), 1);
    EXPECT_EQ(part.source, QRect(70, 40, 30, 20));
    EXPECT_EQ(part.destination, QRect(32, 42, 30, 20));
    // Inside, the whole square.
    part = RedEyePreviewPartFor(QPoint(10, 5), QSize(100, 60), 2);
    EXPECT_EQ(part.destination, QRect(32, 42, 100, 100));
    EXPECT_TRUE(RedEyePreviewPartFor(QPoint(200, 5), QSize(100, 60), 1).source.isEmpty());
}

class RedEyeFix : public MachineTest {
protected:
    // PNG is lossless, so the thresholds below measure the fix and not the loss of encoding.
    QString picture(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return writeFile(QStringLiteral("C:\\Pics\\eye.png"), bytes);
    }
    const QString target_ = QStringLiteral("C:\\Pics\\fixed.png");
};

TEST_F(RedEyeFix, TheDiscIsDarkInItsCentreAndFadesToNothingAtItsRim) {
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(qRgb(230, 20, 20));
    const QString source = picture(red);
    // The brush is measured in preview pixels: 12 across at magnification 1 covers only 6 picture
    // pixels at 2.
    const struct {
        int magnification;
        int across;
    } cases[] = {{1, 12}, {2, 6}};
    for (const auto& c : cases) {
        ASSERT_EQ(RenderRedEyeFix(source, target_, kRedEyeBrushSize, c.magnification,
                                  QPoint(10, 10), QColor(16, 16, 16)),
                  RenderResult::Rendered);
        const QImage fixed =
            Bitmap::fromFile(target_).pixels().convertToFormat(QImage::Format_RGB32);
        const int middle = 10 + c.across / 2;
        EXPECT_LT(qRed(fixed.pixel(middle, middle)), 80) << c.across << " across";
        // Untouched outside the disc and at its rim.
        for (const QPoint& p : {QPoint(9, middle), QPoint(10 + c.across, middle),
                                QPoint(middle, 10 + c.across), QPoint(10, 10), QPoint(30, 30)})
            EXPECT_GT(qRed(fixed.pixel(p)), 200) << c.across << " at " << p.x() << "," << p.y();
        // Changed across the disc's width, and no further.
        int changed = 0;
        for (int x = 0; x < 40; ++x)
            changed += qRed(fixed.pixel(x, middle)) < 225;
        // Pixels at the rim may fade too little to drop below 225, so up to four of the width may
        // be missing from the count.
        EXPECT_LE(changed, c.across);
        EXPECT_GE(changed, c.across - 4);
    }
}

} // namespace
