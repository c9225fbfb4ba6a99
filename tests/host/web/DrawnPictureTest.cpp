/*
 * Checks, on frames painted in memory, how the host tells that a page's picture has appeared, and
 * how it reads the page's text report on its painting. The first two tests build a navy frame,
 * paint a picture into part of it or none, and ask whether a given place still looks like the
 * colour behind. The last one feeds report strings to the parser and compares each field,
 * including what is left when a part is absent or malformed.
 */
#include "web/DrawnPicture.h"

#include "web/PageScripts.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace host::web;

namespace {

const QColor kNavy(0, 0, 128);

// A 200 x 100 view on navy with, where given, a picture painted into it.
QImage frameWith(const QRect& painted, const QImage& picture) {
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(kNavy);
    // A default QRect is empty, so the cases without a picture keep plain navy and their null
    // image is never drawn.
    if (!painted.isEmpty()) {
        QPainter painter(&frame);
        painter.drawImage(painted, picture);
    }
    return frame;
}

// Red and green climb to 63 * 4 = 252, within a byte. Blue stays at 90, so even the black-most
// corner is 38 away from navy's 128.
QImage gradient() {
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, 90));
    return picture;
}

QImage flat(const QColor& colour) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

TEST(DrawnPictureTest, APictureShowsWhereItsPlaceIsNoLongerTheColourBehind) {
    const QRect place(40, 20, 120, 60);
    struct Case {
        const char* what;
        QRect painted;
        QImage picture;
        QRect asked;
        bool drawn;
    };
    // A place is clipped to the view first: 150,50,120,90 leaves the 50 x 50 that was painted.
    // With nothing left to compare, as at 300,300, the answer is true.
    const Case cases[] = {
        {"the bare page", QRect(), QImage(), place, false},
        {"the picture drawn", place, gradient(), place, true},
        {"a flat red picture", place, flat(QColor(230, 20, 20)), place, true},
        // A JPEG of the page's own colour comes back a few steps off it.
        {"a picture a few steps off navy", place, flat(QColor(4, 3, 133)), place, false},
        {"drawn elsewhere only", QRect(0, 0, 30, 100), gradient(), place, false},
        {"partly out of the view", QRect(150, 50, 50, 50), gradient(), QRect(150, 50, 120, 90),
         true},
        {"wholly out of the view", QRect(), QImage(), QRect(300, 300, 40, 40), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pictureDrawn(frameWith(c.painted, c.picture), c.asked, kNavy), c.drawn);
    }
}

TEST(DrawnPictureTest, TheFrameMayHaveMorePixelsThanTheViewHasPoints) {
    QImage frame(400, 200, QImage::Format_RGB32);
    frame.fill(kNavy);
    // The temporary painter ends with this statement, while the ratio is still 1, so these are
    // pixels: twice the 40,20,120,60 asked for in points below.
    QPainter(&frame).drawImage(QRect(80, 40, 240, 120), gradient());
    frame.setDevicePixelRatio(2);
    EXPECT_TRUE(pictureDrawn(frame, QRect(40, 20, 120, 60), kNavy));
    EXPECT_FALSE(pictureDrawn(frame, QRect(0, 0, 30, 15), kNavy));
}

TEST(DrawnPictureTest, ThePaintReportNamesThePictureWhatTheEngineToldAndWhatItLiesOn) {
    struct Case {
        const char* text;
        int token;
        QRect picture;
        PictureShown shown;
        QColor behind;
    };
    // Fields are split by spaces. Three numbers make no rectangle, yet the colour after them is
    // still read; an unknown word such as "told" counts as Untold.
    const Case cases[] = {
        {"7", 7, QRect(), PictureShown::Untold, QColor()},
        {"12 40,20,1200,900 shown 0,0,128", 12, QRect(40, 20, 1200, 900), PictureShown::Shown,
         kNavy},
        {"3 0,0,800,600 awaited", 3, QRect(0, 0, 800, 600), PictureShown::Awaited, QColor()},
        {"8 0,0,800,600 untold 9,9,9", 8, QRect(0, 0, 800, 600), PictureShown::Untold,
         QColor(9, 9, 9)},
        // Fractions of a point from the page's layout.
        {"4 10.5,0,799.6,600 shown 255,255,255", 4, QRect(11, 0, 800, 600), PictureShown::Shown,
         QColor(Qt::white)},
        {"5 1,2,3 9,9,9", 5, QRect(), PictureShown::Untold, QColor(9, 9, 9)},
        {"6 1,2,3,4 told", 6, QRect(1, 2, 3, 4), PictureShown::Untold, QColor()},
        {"", 0, QRect(), PictureShown::Untold, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PaintReport report = parsePaintReport(QString::fromLatin1(c.text));
        EXPECT_EQ(report.token, c.token);
        EXPECT_EQ(report.picture, c.picture);
        EXPECT_EQ(report.shown, c.shown);
        EXPECT_EQ(report.behind, c.behind);
    }
}
