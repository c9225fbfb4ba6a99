/*
 * Checks the rules a panorama is built by, then builds some. The first group calls plain functions
 * with tables of cases: where the preview goes, which pictures are refused, which buttons are on,
 * and what count and size still fit. The second group writes small one-colour JPEGs into the test
 * machine's C:\Pics, joins them with RenderPanorama, and then either reads the joined picture back
 * or checks that no file was left at the target.
 */
#include "Panorama.h"

#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"

#include <QImage>

using host::gfx::Bitmap;

namespace {

// The box is 300 x 300 at (340, 50). A picture is scaled down to fit, not up, and centred in whole
// pixels: 4000 x 1000 becomes 300 x 75, and (300 - 75) / 2 = 112 puts its top at 162. A size of 0
// x 0 is not centred but stays at the box's corner.
TEST(PanoramaRules, PreviewPlacement) {
    const struct {
        const char* name;
        QSize picture;
        QRect shown;
    } cases[] = {
        {"wide, brought to the box's width", {4000, 1000}, {340, 162, 300, 75}},
        {"small, at its own size", {200, 150}, {390, 125, 200, 150}},
        {"high", {600, 1200}, {415, 50, 150, 300}},
        {"the box exactly", {300, 300}, {340, 50, 300, 300}},
        {"unreadable", {0, 0}, {340, 50, 0, 0}},
    };
    for (const auto& c : cases) {
        const DisplayPlacement placed = PanoramaPreviewPlacement(c.picture);
        EXPECT_EQ(QRect(placed.x, placed.y, placed.width, placed.height), c.shown) << c.name;
    }
}

// Width and height are compared one by one, so 600 x 800 is refused beside 800 x 600 though the
// pixel count is equal. Paths are matched without regard to case, and the message quotes the path
// as it was given. For dropped files the extension counts too: .JPG passes, .jpeg does not.
TEST(PanoramaRules, WhatIsAddedAndWhatIsRefused) {
    const QSize size(800, 600);
    const QStringList listed{QStringLiteral("C:\\Pics\\a.jpg")};
    const struct {
        const char* name;
        const char* path;
        QSize picture;
        PanoramaSource source;
        const char* refusal;
    } cases[] = {
        {"same size", "C:\\Pics\\b.jpg", {800, 600}, PanoramaSource::Picked, ""},
        {"listed, in capitals",
         "C:\\PICS\\A.JPG",
         {800, 600},
         PanoramaSource::Picked,
         "C:\\PICS\\A.JPG is already in this panorama view."},
        {"turned",
         "C:\\Pics\\c.jpg",
         {600, 800},
         PanoramaSource::Picked,
         "All pictures must have resolution: 800 x 600"},
        {"unreadable",
         "C:\\Pics\\d.jpg",
         {0, 0},
         PanoramaSource::Dropped,
         "All pictures must have resolution: 800 x 600"},
        {"a dropped .png",
         "C:\\Pics\\e.png",
         {800, 600},
         PanoramaSource::Dropped,
         "e.png - file format is not supported."},
        {"a dropped .JPG", "C:\\Pics\\f.JPG", {800, 600}, PanoramaSource::Dropped, ""},
        {"a dropped .jpeg",
         "C:\\Pics\\g.jpeg",
         {800, 600},
         PanoramaSource::Dropped,
         "g.jpeg - file format is not supported."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PanoramaAddRefusal(QString::fromLatin1(c.path), listed, c.picture, size, c.source),
            QLatin1String(c.refusal))
            << c.name;
    // A working copy that is no .jpg has no size: every picture that loads is refused.
    EXPECT_EQ(PanoramaAddRefusal(QStringLiteral("C:\\b.jpg"), {}, size, QSize(0, 0),
                                 PanoramaSource::Picked),
              QStringLiteral("All pictures must have resolution: "));
}

// Delete is off for the working copy, up for the first entry and down for the last. Add follows
// the count, not the selection: it is on for an empty list and off at 50. An index of -1 means
// that nothing is selected.
TEST(PanoramaRules, ButtonRule) {
    const struct {
        const char* name;
        int count, selected;
        bool workingCopy;
        PanoramaButtons buttons; // delete, add, up, down
    } cases[] = {
        {"the working copy alone", 1, 0, true, {false, true, false, false}},
        {"the first of three, not the working copy", 3, 0, false, {true, true, false, true}},
        {"the middle one", 3, 1, false, {true, true, true, true}},
        {"the working copy last", 3, 2, true, {false, true, true, false}},
        {"nothing selected", 3, -1, false, {false, true, false, false}},
        {"fifty: no more", 50, 10, false, {true, false, true, true}},
        {"an empty list", 0, -1, false, {false, true, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanoramaButtonRule(c.count, c.selected, c.workingCopy), c.buttons) << c.name;
}

TEST(PanoramaRules, CountsAndSizesThatCannotBeMade) {
    EXPECT_EQ(PanoramaCountRefusal(1), QStringLiteral("You need at least two pictures."));
    EXPECT_EQ(PanoramaCountRefusal(2), QString());
    EXPECT_EQ(PanoramaCountRefusal(50), QString());
    EXPECT_EQ(PanoramaCountRefusal(51),
              QStringLiteral("For Panorama View 50 pictures is the max number."));
    // Width and area are both bounded. JPEG keeps a side in 16 bits, at most 65535, so 50 x 1310 =
    // 65500 fits and 50 x 1311 = 65550 does not. Fifty pictures of 1000 x 9000 are only 50000 wide
    // and are refused for their area.
    EXPECT_TRUE(PanoramaFitsOnePicture(3, QSize(800, 600)));
    EXPECT_TRUE(PanoramaFitsOnePicture(50, QSize(1310, 1000)));
    EXPECT_FALSE(PanoramaFitsOnePicture(50, QSize(1311, 1000))) << "65550 wide";
    EXPECT_FALSE(PanoramaFitsOnePicture(50, QSize(1000, 9000))) << "450 megapixels";
    // Slots count from 0, so slot 2 starts two widths in, at 2 x 800 = 1600.
    EXPECT_EQ(PanoramaSlot(2, QSize(800, 600)), QRect(1600, 0, 800, 600));
}

class PanoramaRender : public MachineTest {
protected:
    // Writes a one-colour JPEG at quality 95 and 180 dots per inch and returns its path. One flat
    // colour for each picture lets a test tell from a few pixels which picture fills a slot.
    QString solid(const char* name, QRgb colour, QSize size = QSize(40, 30)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return writeFile(QStringLiteral("C:\\Pics\\") + QLatin1String(name),
                         gfxfixtures::jpegOf(image, 95, 180.0));
    }
};

TEST_F(PanoramaRender, PicturesStandInTheListsOrderLeftToRight) {
    const QString red = solid("red.jpg", qRgb(220, 20, 20));
    const QString green = solid("green.jpg", qRgb(20, 200, 20));
    const QString blue = solid("blue.jpg", qRgb(20, 20, 220));
    const QString target = QStringLiteral("C:\\Pics\\panorama.jpg");
    // Red is also passed on its own but stands last in the list, so a panorama that began with
    // that argument instead of the list's first entry would fail the colour checks.
    ASSERT_EQ(RenderPanorama({green, blue, red}, QSize(40, 30), red, target, 100),
              PanoramaResult::Rendered);
    const Bitmap panorama = Bitmap::fromFile(target);
    ASSERT_EQ(panorama.size(), QSize(120, 30));
    // The 180 is what solid wrote into the sources, so the panorama has to carry their resolution
    // over.
    EXPECT_DOUBLE_EQ(panorama.horizontalResolution(), 180.0);
    const QImage pixels = panorama.pixels().convertToFormat(QImage::Format_RGB32);
    const struct {
        int slot;
        QRgb colour;
    } columns[] = {{0, qRgb(20, 200, 20)}, {1, qRgb(20, 20, 220)}, {2, qRgb(220, 20, 20)}};
    for (const auto& s : columns) {
        // The points lie a few pixels inside each 40 x 30 slot, because JPEG blurs colours where
        // two slots meet. The tolerance of 12 takes up the loss that remains.
        for (const QPoint& p : {QPoint(s.slot * 40 + 3, 3), QPoint(s.slot * 40 + 20, 15),
                                QPoint(s.slot * 40 + 36, 27)}) {
            const QRgb seen = pixels.pixel(p);
            EXPECT_NEAR(qRed(seen), qRed(s.colour), 12) << "slot " << s.slot;
            EXPECT_NEAR(qGreen(seen), qGreen(s.colour), 12) << "slot " << s.slot;
            EXPECT_NEAR(qBlue(seen), qBlue(s.colour), 12) << "slot " << s.slot;
        }
    }
}

// A picture that went, or was damaged, after it was added: a panorama with a
// black slot is no panorama of the pictures listed, so none is saved.
TEST_F(PanoramaRender, APictureThatCannotBeDrawnFailsThePanorama) {
    const QString red = solid("red.jpg", qRgb(220, 20, 20));
    const QString green = solid("green.jpg", qRgb(20, 200, 20));
    // No file is written for this path, whereas the damaged and the empty picture exist but cannot
    // be decoded.
    const QString gone = QStringLiteral("C:\\Pics\\gone.jpg");
    const QString damaged = writeFile(QStringLiteral("C:\\Pics\\damaged.jpg"), "not a picture");
    const QString empty = writeFile(QStringLiteral("C:\\Pics\\empty.jpg"), QByteArray());
    const struct {
        const char* name;
        QStringList pictures;
    } cases[] = {
        {"gone, in the middle", {red, gone, green}},
        {"damaged, last", {red, green, damaged}},
        {"empty, first", {empty, red, green}},
    };
    const QString target = QStringLiteral("C:\\Pics\\panorama.jpg");
    for (const auto& c : cases) {
        EXPECT_EQ(RenderPanorama(c.pictures, QSize(40, 30), red, target, 100),
                  PanoramaResult::Failed)
            << c.name;
        EXPECT_FALSE(host::files::exists(target)) << c.name;
    }
}

TEST_F(PanoramaRender, APanoramaTooWideForOneFileIsNotTried) {
    const QString red = solid("red.jpg", qRgb(220, 20, 20));
    const QString target = QStringLiteral("C:\\Pics\\panorama.jpg");
    QStringList many;
    for (int i = 0; i < 50; ++i)
        many << red;
    // 50 x 1400 is 70000 pixels wide, over the limit, while a height of 10 keeps the area small,
    // so the width alone decides. The files are really 40 x 30: the answer follows from the count
    // and the size passed in.
    EXPECT_EQ(RenderPanorama(many, QSize(1400, 10), red, target, 100), PanoramaResult::TooLarge);
    EXPECT_FALSE(host::files::exists(target));
}

} // namespace
