/*
 * Checks the arithmetic and the wording behind the editor's dialogs by calling plain functions
 * with fixed numbers, without opening a dialog. Several tests walk a table, and a failing row
 * prints its name or percentage while the rows after it still run. The click test takes its
 * placements from FitIntoDisplayBox, so a mistake in the fitting can fail it too. Messages are
 * compared whole, down to their spaces.
 */
#include "EditPictureRules.h"
#include "ResizeOptions.h"
#include "SmallDialogPages.h"
#include "options/OptionRules.h"

#include <gtest/gtest.h>

namespace {

// The expected numbers describe a box of 640 x 640 with its top left corner at 230, 46. A picture
// that fits keeps its size, a larger one is shrunk in proportion, and the space left over is
// halved to centre it. For 1600 x 1200 that gives 640 x 480 and y = 46 + (640 - 480) / 2 = 126.
TEST(EditPictureRules, PicturesAreFittedIntoTheBox) {
    const struct {
        const char* name;
        QSize picture;
        int width, height, x, y;
    } cases[] = {
        {"landscape shrunk to the box", {1600, 1200}, 640, 480, 230, 126},
        {"small shown as it is, centred", {300, 200}, 300, 200, 400, 266},
        // The height steps down a pixel at a time until the width fits.
        {"wide but low", {700, 300}, 639, 274, 230, 229},
        {"portrait brought to the box's height", {1200, 1600}, 480, 640, 310, 46},
        {"exactly the box", {640, 640}, 640, 640, 230, 46},
        {"one pixel", {1, 1}, 1, 1, 549, 365},
    };
    for (const auto& c : cases) {
        // For 700 x 300 a height of 275 would need a width of 641, so 274 is taken, with a width
        // of 274 * 700 / 300 = 639. The one column left over is lost in the halving, and x stays
        // 230.
        const DisplayPlacement shown = FitIntoDisplayBox(c.picture);
        EXPECT_EQ(QRect(shown.x, shown.y, shown.width, shown.height),
                  QRect(c.x, c.y, c.width, c.height))
            << c.name;
    }
    const DisplayPlacement none = FitIntoDisplayBox(QSize(0, 0));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

// A click is taken relative to the placement, scaled by picture size over shown size and held to
// the last pixel. In the large picture 550 - 230 = 320, and 320 * 1600 / 640 = 800. The right
// border, 870 - 230 = 640, would give 1600 and is brought back to 1599.
TEST(EditPictureRules, ClicksMapToPicturePixels) {
    const QSize large(1600, 1200), small(300, 200);
    const DisplayPlacement largeShown = FitIntoDisplayBox(large);
    const DisplayPlacement smallShown = FitIntoDisplayBox(small);
    const struct {
        const char* name;
        const DisplayPlacement& shown;
        QSize picture;
        QPoint click;
        std::optional<QPoint> pixel;
    } cases[] = {
        {"shrunk: top left corner", largeShown, large, {230, 126}, QPoint(0, 0)},
        {"shrunk: scaled up", largeShown, large, {550, 366}, QPoint(800, 600)},
        // The border lines are inside; their pixel is the last one.
        {"shrunk: right and bottom border", largeShown, large, {870, 606}, QPoint(1599, 1199)},
        {"shrunk: one right of the border", largeShown, large, {871, 300}, std::nullopt},
        {"shrunk: one below the border", largeShown, large, {500, 607}, std::nullopt},
        {"shrunk: one left of the picture", largeShown, large, {229, 300}, std::nullopt},
        {"unscaled: one to one", smallShown, small, {410, 276}, QPoint(10, 10)},
        {"unscaled: border", smallShown, small, {700, 466}, QPoint(299, 199)},
        {"unscaled: one above", smallShown, small, {450, 265}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PicturePixelAt(c.click, c.shown, c.picture), c.pixel) << c.name;
    // A default QSize is -1 x -1. Without a picture even the box's own corner must not give a
    // pixel.
    EXPECT_EQ(PicturePixelAt({230, 46}, FitIntoDisplayBox(QSize()), QSize()), std::nullopt);
}

TEST(EditPictureRules, CaptionNamesThePictureItsSizeAndTheKeys) {
    const QString work = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");
    // 3071 bytes is one short of 3 KB and still reads 2KB, because the size is cut to whole
    // kilobytes.
    EXPECT_EQ(EditCaptionText(work + QStringLiteral("_ENHC_beach.jpg"), {1600, 1200}, 2048 + 1023),
              QStringLiteral("Picture: beach.jpg    Resolution: 1600 X 1200    Size: 2KB    "
                             "Use F5 key to get JPEG info    Use F6 key to set wallpaper"));
    EXPECT_EQ(EditCaptionText(work + QStringLiteral("_ENHC_a.gif"), {0, -1}, 1023),
              QStringLiteral("Picture: a.gif    Resolution: 0 X 0    Size: 1023B    "
                             "Use F5 key to get JPEG info    Use F6 key to set wallpaper"));
    // A name of five characters or fewer has no prefix to drop.
    EXPECT_EQ(ShownPictureName(QStringLiteral("C:\\a.jpg")), QStringLiteral("a.jpg"));
    // Six characters are dropped by count, whatever they are: "_ENHC_" from a working copy's name,
    // and here "abcdef" in the same way.
    EXPECT_EQ(ShownPictureName(QStringLiteral("C:\\abcdef.jpg")), QStringLiteral(".jpg"));
}

// At least one row or column must remain. Of 30 rows 29 may go, which leaves the last one, while
// 30 is refused. Top and bottom are held against the height, left and right against the width, and
// the refusal says which of the two was used up.
TEST(EditPictureRules, CropKeepsThePartOppositeTheSide) {
    using Refusal = CropArea::Refusal;
    const QSize picture(40, 30);
    const struct {
        const char* name;
        int side, pixels;
        QSize picture;
        Refusal refusal;
        QRect part;
    } cases[] = {
        {"top", CropTop, 5, picture, Refusal::None, {0, 5, 40, 25}},
        {"bottom", CropBottom, 5, picture, Refusal::None, {0, 0, 40, 25}},
        {"left keeps columns n to W - 1", CropLeft, 5, picture, Refusal::None, {5, 0, 35, 30}},
        {"right keeps columns 0 to W - n - 1",
         CropRight,
         5,
         picture,
         Refusal::None,
         {0, 0, 35, 30}},
        {"all but one row", CropTop, 29, picture, Refusal::None, {0, 29, 40, 1}},
        {"the whole height", CropBottom, 30, picture, Refusal::Height, {}},
        {"one row of one", CropTop, 1, {40, 1}, Refusal::Height, {}},
        {"the whole width", CropLeft, 40, picture, Refusal::Width, {}},
        {"more than the width", CropRight, 41, picture, Refusal::Width, {}},
    };
    for (const auto& c : cases) {
        const CropArea area = CropAreaFor(c.side, c.pixels, c.picture);
        EXPECT_EQ(area.refusal, c.refusal) << c.name;
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(area.part, c.part) << c.name;
        }
    }
}

// The code is 13 plus the position in the list, for positions 0 to 4. A position outside them,
// such as the -1 of a list with no selection, gives 0.
TEST(EditPictureRules, RotateChoicesAreTheEncoderTransformations) {
    const long expected[] = {13, 14, 15, 16, 17};
    for (int choice = 0; choice < 5; ++choice)
        EXPECT_EQ(TransformationForChoice(choice), expected[choice]);
    EXPECT_EQ(TransformationForChoice(-1), 0);
    EXPECT_EQ(TransformationForChoice(5), 0);
}

TEST(OptionRules, LimitsAndRefusals) {
    // A value out of range is brought to the nearer limit and comes with a message. An empty
    // message means the value was accepted as it is, the limit itself included.
    EXPECT_EQ(LimitCropPixels(0).value, 1);
    EXPECT_EQ(LimitCropPixels(0).message, QStringLiteral("Min Size: 1 pixel."));
    EXPECT_EQ(LimitCropPixels(600).value, 500);
    EXPECT_EQ(LimitCropPixels(600).message, QStringLiteral("Max Size: 500 pixels."));
    EXPECT_TRUE(LimitCropPixels(500).message.isEmpty());

    // An entry is the distance from the lowest strength: 25 - 9 = 16. A strength of 60 is above
    // the highest, 50, so entry 5 is taken, which stands for 9 + 5 = 14. With no entry chosen (-1)
    // the strength is 14 too, whatever the lowest one is.
    EXPECT_EQ(FilterStrengthEntry(9, 50, 25), 16);
    EXPECT_EQ(FilterStrengthEntry(9, 50, 60), 5);
    EXPECT_EQ(FilterStrengthOf(9, 5), 14);
    EXPECT_EQ(FilterStrengthOf(1, -1), 14);

    const QSize vga(640, 480);
    const QString x = QStringLiteral("X coordinate is beyond picture's size.");
    const QString y = QStringLiteral("Y coordinate is beyond picture's size.");
    // Coordinates count from 0, so 640 is already outside a width of 640 and 639 is the last one
    // accepted. When both are outside, x is the one named.
    EXPECT_EQ(CoordinatesRefusal({640, 0}, vga), x);
    EXPECT_EQ(CoordinatesRefusal({0, 480}, vga), y);
    EXPECT_EQ(CoordinatesRefusal({640, 480}, vga), x);
    EXPECT_EQ(CoordinatesRefusal({-1, 0}, vga), x);
    EXPECT_TRUE(CoordinatesRefusal({639, 479}, vga).isEmpty());
    EXPECT_EQ(SpecifyCoordinatesCaption(vga),
              QStringLiteral("Specify Coordinates - (Picture Size: 640 x 480)"));

    EXPECT_EQ(AdjustmentRefusal(0), QStringLiteral("Minimum pixel adjustment is 1 pixel."));
    EXPECT_EQ(AdjustmentRefusal(11), QStringLiteral("Maximum pixel adjustment is 10 pixels."));
    EXPECT_TRUE(AdjustmentRefusal(10).isEmpty());
    EXPECT_TRUE(AdjustmentRefusal(1).isEmpty());
}

// The square is centred on the point, with 128 pixels to each side or as many as the nearest edge
// allows. At x = 995 of 1000 there are 5, which gives 10 x 10 from 990, 395. On the edge itself
// nothing is left.
TEST(OptionRules, MagnifiedSquareStaysInsideThePicture) {
    const QSize picture(1000, 800);
    EXPECT_EQ(MagnifiedSquare({500, 400}, picture), QRect(372, 272, 256, 256));
    EXPECT_EQ(MagnifiedSquare({10, 400}, picture), QRect(0, 390, 20, 20));
    EXPECT_EQ(MagnifiedSquare({995, 400}, picture), QRect(990, 395, 10, 10));
    EXPECT_EQ(MagnifiedSquare({0, 400}, picture).size(), QSize(0, 0));
}

// Sides are cut to whole pixels and then raised to at least 1: 1 percent of 768 is 7, but 1
// percent of 50 would be 0 and becomes 1.
TEST(ResizeOptions, PercentagesOfThePicture) {
    const struct {
        int percent;
        QSize picture, size;
    } cases[] = {
        {50, {1024, 768}, {512, 384}}, {300, {1024, 768}, {3072, 2304}},
        {1, {1024, 768}, {10, 7}},     {1, {50, 50}, {1, 1}},
        {100, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentOfPicture(c.percent, c.picture), c.size) << c.percent;

    // In file mode 99 is refused and 49 passes. A custom size lifts the refusal, and a choice
    // outside file mode does not meet it.
    ResizeChoice file;
    file.fileMode = true;
    EXPECT_FALSE(ResizeAllowed(file, 99));
    EXPECT_TRUE(ResizeAllowed(file, 49));
    file.customSize = true;
    EXPECT_TRUE(ResizeAllowed(file, 99));
    EXPECT_TRUE(ResizeAllowed(ResizeChoice(), 99));

    EXPECT_EQ(LimitCustomSide(20000).value, 10000);
    EXPECT_EQ(LimitCustomSide(20000).message, QStringLiteral("Max Size: 10000 x 10000."));
    EXPECT_EQ(LimitCustomSide(0).value, 1);
    EXPECT_EQ(LimitCustomSide(0).message, QStringLiteral("Min Size: 1 x 1."));
    EXPECT_TRUE(LimitCustomSide(10000).message.isEmpty());
}

// The page's head and tail are fixed and one line between them depends on the choice. File mode
// adds the resulting size in pixels, with the same minimum of 1, while the viewer gives a
// percentage or, for a default choice, "Screen Size".
TEST(ResizeOptions, PreviewPageNamesTheSize) {
    const QString head = PreviewPageHead() + QStringLiteral("<center><font color=\"black\" "
                                                            "size=\"5\" face=\"Verdana\"><b>");
    const QString tail = QStringLiteral("</b></font><br></center></body></html>");
    ResizeChoice custom;
    custom.customSize = true;
    custom.width = 800;
    custom.height = 600;
    ResizeChoice file;
    file.fileMode = true;
    file.percent = 50;
    file.picture = {1024, 768};
    ResizeChoice tiny = file;
    tiny.percent = 1;
    tiny.picture = {50, 50};
    ResizeChoice screen;
    ResizeChoice zoom;
    zoom.percent = 150;
    const struct {
        const char* name;
        const ResizeChoice& choice;
        const char* line;
    } cases[] = {
        {"custom", custom, "Size To: <font color=\"red\">800 x 600"},
        {"file mode", file, "Resize To: <font color=\"red\">50 Percent (512 X 384)"},
        {"file mode at least 1", tiny, "Resize To: <font color=\"red\">1 Percent (1 X 1)"},
        {"viewer at 100", screen, "Resize To: <font color=\"red\">Screen Size"},
        {"viewer zoomed", zoom, "Resize To: <font color=\"red\">150 Percent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResizePreviewPage(c.choice), head + QString::fromLatin1(c.line) + tail) << c.name;
}

} // namespace
