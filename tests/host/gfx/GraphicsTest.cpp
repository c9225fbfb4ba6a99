/*
 * Draws onto small bitmaps, an image used as a device and a PDF page, then checks chosen pixels
 * against values worked out from the geometry. Most cases follow one path: make a target, open a
 * surface on it, set the drawing modes, draw, and read the target back. Known source pictures make
 * exact comparison possible where nothing is scaled, while blended or rasterised output gets
 * bounds. Locked rows and the widening of palette bitmaps are tested for their effect on the
 * bitmap beneath.
 */
#include "gfx/Graphics.h"

#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace host::gfx;
using gfxfixtures::largestDifference;
using gfxfixtures::photoLike;

namespace {

// 4 x 3 pixels, each a colour of its own position.
QImage numbered() {
    // Red grows by 60 a column and green by 100 a row, so a shifted or swapped pixel shows up: (3,
    // 2) is (180, 200, 7). The constant blue of 7 keeps even (0, 0) distinct from a black canvas.
    QImage image(4, 3, QImage::Format_BGR888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(x * 60, y * 100, 7));
    return image;
}

// Puts a surface in the high-quality modes shared by these tests. The calls' results are not
// looked at here, so a test that cares about a surface's state checks it separately.
void prepare(Graphics& surface) {
    surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
    surface.setCompositingQuality(CompositingQuality::HighQuality);
    surface.setSmoothingMode(SmoothingMode::AntiAlias);
}

// Rows (top to bottom) where any pixel differs from `background`.
std::pair<int, int> rowsTouched(const QImage& image, QRgb background) {
    // Both stay -1 if nothing was touched, so a lower bound on the first row also fails when no
    // drawing happened. The first row is set once, and the last is overwritten by each later
    // match.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

} // namespace

// Adds nothing to MachineTest; it only gives these tests a suite name of their own.
class GraphicsTest : public MachineTest {};

TEST_F(GraphicsTest, NewBitmapsAreBlackOrClear) {
    struct Case {
        PixelFormat format;
        QRgb pixel;
    } cases[] = {
        {PixelFormat::Rgb24, qRgb(0, 0, 0)},
        {PixelFormat::Rgb32, qRgb(0, 0, 0)},
        {PixelFormat::Argb32, qRgba(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const Bitmap bitmap(5, 3, c.format);
        ASSERT_EQ(bitmap.status(), GraphicsStatus::Ok);
        EXPECT_EQ(bitmap.pixelFormat(), c.format);
        // The last pixel of the 5 x 3 bitmap, so the initial value must reach the very end of the
        // pixel data.
        EXPECT_EQ(bitmap.pixels().pixel(4, 2), c.pixel);
        EXPECT_EQ(bitmap.horizontalResolution(), 96);
    }
    // Three refusals: an empty side, a palette format for a new bitmap, and a size whose pixels
    // alone take 30000 * 30000 * 3 = 2.7 billion bytes, more than a signed 32-bit count can hold.
    EXPECT_EQ(Bitmap(0, 5, PixelFormat::Rgb24).status(), GraphicsStatus::InvalidParameter);
    EXPECT_EQ(Bitmap(5, 5, PixelFormat::Indexed8).status(), GraphicsStatus::InvalidParameter);
    EXPECT_EQ(Bitmap(30000, 30000, PixelFormat::Rgb24).status(), GraphicsStatus::OutOfMemory);
    Bitmap bitmap(2, 2, PixelFormat::Rgb24);
    // One zero resolution is enough for refusal, while unequal resolutions for the two axes are
    // accepted and kept apart.
    EXPECT_EQ(bitmap.setResolution(0, 72), GraphicsStatus::InvalidParameter);
    EXPECT_EQ(bitmap.setResolution(300, 72), GraphicsStatus::Ok);
    EXPECT_EQ(bitmap.verticalResolution(), 72);
}

TEST_F(GraphicsTest, DrawingWholeCroppedAndScaled) {
    const Bitmap picture = Bitmap::fromImage(numbered());

    Bitmap same(4, 3, PixelFormat::Rgb24);
    Graphics sameSurface(same);
    prepare(sameSurface);
    ASSERT_EQ(sameSurface.drawImage(picture, QRectF(0, 0, 4, 3)), GraphicsStatus::Ok);
    // At its own size a picture must come through bit for bit, even with bicubic interpolation and
    // antialiasing switched on.
    EXPECT_EQ(largestDifference(same.pixels(), numbered()), 0);

    // A source rectangle drawn at a point: a crop.
    Bitmap crop(2, 2, PixelFormat::Rgb24);
    Graphics cropSurface(crop);
    prepare(cropSurface);
    ASSERT_EQ(cropSurface.drawImage(picture, QPointF(0, 0), QRectF(1, 1, 2, 2)),
              GraphicsStatus::Ok);
    EXPECT_EQ(largestDifference(crop.pixels(), numbered().copy(1, 1, 2, 2)), 0);

    // Scaled through the bicubic resampler, not Qt's bilinear smoothing.
    QImage row(3, 1, QImage::Format_BGR888);
    row.fill(Qt::black);
    row.setPixel(1, 0, qRgb(0, 0, 255));
    Bitmap wide(6, 1, PixelFormat::Rgb24);
    Graphics wideSurface(wide);
    prepare(wideSurface);
    ASSERT_EQ(wideSurface.drawImage(Bitmap::fromImage(row), QRectF(0, 0, 6, 1)),
              GraphicsStatus::Ok);
    // Doubling puts output centres a quarter or three quarters of a pixel from a source centre.
    // With the cubic kernel at a = -0.5 the blue pixel weighs 0.867 at 0.25 and 0.227 at 0.75,
    // giving 221 and 58. At 1.25 the weight is negative, so the ends clamp to 0.
    const int expected[6] = {0, 58, 221, 221, 58, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(qBlue(wide.pixels().pixel(x, 0)), expected[x]) << x;

    // Partly outside the canvas: the visible part only, nothing wraps.
    Bitmap offside(4, 3, PixelFormat::Rgb24);
    Graphics offsideSurface(offside);
    prepare(offsideSurface);
    // The picture's origin lands on (2, 1), which leaves only its top-left 2 x 2 pixels on the
    // canvas. Canvas (3, 2) therefore shows source (1, 1), and (0, 0) must stay black.
    ASSERT_EQ(offsideSurface.drawImage(picture, QRectF(2, 1, 4, 3)), GraphicsStatus::Ok);
    EXPECT_EQ(offside.pixels().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(offside.pixels().pixel(2, 1), numbered().pixel(0, 0));
    EXPECT_EQ(offside.pixels().pixel(3, 2), numbered().pixel(1, 1));
}

// The red-eye fix draws a loaded picture onto itself.
TEST_F(GraphicsTest, APictureDrawnOntoItselfIsUnchanged) {
    Bitmap picture = Bitmap::fromImage(photoLike(30, 20));
    // A deep copy, so the drawing below cannot reach the reference it is compared with.
    const QImage before = picture.pixels().copy();
    Graphics surface(picture);
    prepare(surface);
    ASSERT_EQ(surface.drawImage(picture, QRectF(0, 0, 30, 20)), GraphicsStatus::Ok);
    EXPECT_EQ(largestDifference(picture.pixels(), before), 0);
}

TEST_F(GraphicsTest, TextStartsAtItsOriginAndPassesNoEdge) {
    Bitmap canvas(200, 60, PixelFormat::Rgb24);
    Graphics surface(canvas);
    prepare(surface);
    Font font{QStringLiteral("Arial"), 20, true};
    // The colour is partly transparent, so the glyphs blend with the black canvas. The test looks
    // only at which rows changed, not at exact colours.
    ASSERT_EQ(surface.drawString(QStringLiteral("Hello"), font, QColor(255, 255, 255, 170),
                                 QPointF(0, 5)),
              GraphicsStatus::Ok);
    const auto [first, last] = rowsTouched(canvas.pixels(), qRgb(0, 0, 0));
    // The origin is the top of the text, not its baseline: ink starts at or just below row 5, and
    // the last row allows 25 pixels for a 20-pixel font.
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 12);
    EXPECT_LE(last, 5 + 25);
    // Text at the picture's edge is cut off, not wrapped.
    ASSERT_EQ(surface.drawString(QStringLiteral("a long line that runs off the picture"), font,
                                 QColor(255, 255, 255), QPointF(150, 35)),
              GraphicsStatus::Ok);
    EXPECT_LE(rowsTouched(canvas.pixels(), qRgb(0, 0, 0)).second, 59);
    // A font size of zero is reported as a bad parameter instead of drawing nothing and
    // succeeding.
    EXPECT_EQ(surface.drawString(QStringLiteral("x"), Font{QStringLiteral("Arial"), 0, true},
                                 QColor(255, 255, 255), QPointF(0, 0)),
              GraphicsStatus::InvalidParameter);
}

// The red-eye disc: opaque in its centre, clear at its rim, nothing outside.
TEST_F(GraphicsTest, GradientDiscFadesToItsEdge) {
    QImage white(40, 40, QImage::Format_BGR888);
    white.fill(Qt::white);
    Bitmap canvas = Bitmap::fromImage(white);
    Graphics surface(canvas);
    prepare(surface);
    GraphicsPath path;
    path.addEllipse(QRectF(10, 10, 12, 12));
    // The brush takes its shape from the path, so path and filled ellipse use the same rectangle.
    // Its centre is (16, 16) and its radius 6.
    PathGradientBrush brush(path);
    brush.setCenterColor(QColor(16, 16, 16, 255));
    brush.setSurroundColor(QColor(16, 16, 16, 0));
    ASSERT_EQ(surface.fillEllipse(brush, QRectF(10, 10, 12, 12)), GraphicsStatus::Ok);
    const QImage& out = canvas.pixels();
    // The limits leave room for antialiasing and for pixel centres lying half a pixel off the
    // gradient's centre and rim. Comparing columns 13 and 11 shows that the colour really fades
    // between the two.
    EXPECT_LT(qRed(out.pixel(16, 16)), 60);
    EXPECT_GT(qRed(out.pixel(10, 16)), 235);
    EXPECT_GT(qRed(out.pixel(16, 10)), 235);
    EXPECT_LT(qRed(out.pixel(13, 16)), qRed(out.pixel(11, 16)));
    // (11, 11) is the telling point: it lies inside the bounding square, but its centre is about
    // 6.4 pixels from the disc's centre, beyond the radius.
    for (QPoint outside : {QPoint(9, 16), QPoint(23, 16), QPoint(11, 11), QPoint(0, 0)})
        EXPECT_EQ(out.pixel(outside), qRgb(255, 255, 255)) << outside.x() << "," << outside.y();
}

// Printing draws in inches: at 100 dots per inch a 0.15-inch pen is 15
// pixels wide, centred on the edge.
TEST_F(GraphicsTest, InchesOnADevice) {
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Qt stores whole dots per metre. 3937 * 0.0254 is 99.9998, yet the surface must report
    // exactly 100.
    page.setDotsPerMeterX(3937); // 100 dpi
    page.setDotsPerMeterY(3937);
    {
        // The inner scope ends the surface before the page's pixels are read.
        Graphics surface(&page);
        ASSERT_EQ(surface.status(), GraphicsStatus::Ok);
        prepare(surface);
        ASSERT_EQ(surface.setPageUnit(Unit::Inch), GraphicsStatus::Ok);
        EXPECT_EQ(surface.dpiX(), 100);
        // The edges lie at pixels 50 and 200, and the 15-pixel pen covers 42.5 to 57.5 around the
        // left one. Columns 44 and 50 are therefore black and 40 is white; (120, 120) shows that
        // the inside is not filled.
        ASSERT_EQ(surface.drawRectangle(Pen{Qt::black, 0.15}, QRectF(0.5, 0.5, 1.5, 1.5)),
                  GraphicsStatus::Ok);
        ASSERT_EQ(surface.drawImage(Bitmap::fromImage(numbered()), QRectF(2.2, 2.2, 0.4, 0.3)),
                  GraphicsStatus::Ok);
    }
    EXPECT_EQ(page.pixel(50, 120), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(44, 120), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(40, 120), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(120, 120), qRgb(255, 255, 255));
    // The 4 x 3 picture covers 40 x 30 pixels from (220, 220).
    EXPECT_NE(page.pixel(221, 221), qRgb(255, 255, 255));
    EXPECT_NE(page.pixel(258, 248), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(261, 221), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(221, 251), qRgb(255, 255, 255));
}

// A printer takes pictures at their own resolution and scales them itself;
// placed in inches from the page's origin, they land where the inches say.
TEST_F(GraphicsTest, PrintingPlacesPicturesInInches) {
    // The PDF can only be checked once it is rasterised, so a machine without the tool skips the
    // test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.path() + QStringLiteral("/page.pdf");
    {
        // The scope closes the file before it is read. The surface is declared after the writer
        // and so is destroyed first, while its device still exists.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QSizeF(4, 3), QPageSize::Inch));
        // Without margins the drawing origin is the corner of the paper, which the pixel positions
        // below rely on.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        Graphics surface(&writer);
        ASSERT_EQ(surface.status(), GraphicsStatus::Ok);
        prepare(surface);
        ASSERT_EQ(surface.setPageUnit(Unit::Inch), GraphicsStatus::Ok);
        EXPECT_EQ(surface.dpiX(), 300);
        // 900 pixels over 2 inches is 450 dots per inch, unlike the writer's 300, so a picture
        // placed by its pixel count would come out with the wrong size.
        QImage red(900, 450, QImage::Format_BGR888);
        red.fill(QColor(255, 0, 0));
        ASSERT_EQ(surface.drawImage(Bitmap::fromImage(red), QRectF(1, 1, 2, 1)),
                  GraphicsStatus::Ok);
        ASSERT_EQ(surface.drawRectangle(Pen{Qt::black, 0.15}, QRectF(0.5, 0.5, 3, 2)),
                  GraphicsStatus::Ok);
    }
    // At 50 dots per inch the 4 x 3 inch page becomes 200 x 150 pixels. The single-file option
    // keeps a page number out of the output name.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf,
                                 folder.path() + QStringLiteral("/page")}),
              0);
    const QImage page(folder.path() + QStringLiteral("/page.png"));
    ASSERT_EQ(page.size(), QSize(200, 150));
    // Rasterising may blend or round colours, so each channel may be off by less than 40.
    auto near = [](QRgb pixel, QRgb wanted) {
        return std::abs(qRed(pixel) - qRed(wanted)) < 40 &&
               std::abs(qGreen(pixel) - qGreen(wanted)) < 40 &&
               std::abs(qBlue(pixel) - qBlue(wanted)) < 40;
    };
    // At 50 pixels an inch the picture covers columns 50 to 149 and rows 50 to 99. The frame's pen
    // is 7.5 pixels wide, about 21 to 29 on the left; (170, 120) lies just within its lower right
    // corner.
    EXPECT_TRUE(near(page.pixel(100, 75), qRgb(255, 0, 0)));    // 2 x 1.5 inches
    EXPECT_TRUE(near(page.pixel(52, 52), qRgb(255, 0, 0)));     // just inside 1 x 1
    EXPECT_TRUE(near(page.pixel(47, 75), qRgb(255, 255, 255))); // just left of it
    EXPECT_TRUE(near(page.pixel(25, 75), qRgb(0, 0, 0)));       // the frame at 0.5 inch
    EXPECT_TRUE(near(page.pixel(170, 120), qRgb(255, 255, 255)));
}

// The browser's thumbnail frame: a 3-pixel pen on a 32-bit screen bitmap,
// and a cached bitmap drawn at a pixel position.
TEST_F(GraphicsTest, CachedBitmapAndFrameOnAScreenBitmap) {
    Bitmap screen(20, 20, PixelFormat::Argb32);
    Graphics surface(screen);
    prepare(surface);
    const CachedBitmap cached(Bitmap::fromImage(numbered()));
    ASSERT_EQ(cached.status(), GraphicsStatus::Ok);
    ASSERT_EQ(surface.drawCachedBitmap(cached, 5, 6), GraphicsStatus::Ok);
    // Checked before the frame is drawn, because the pen's outer edge at 8.5 would touch this
    // pixel, (8, 8).
    EXPECT_EQ(screen.pixels().pixel(5 + 3, 6 + 2), numbered().pixel(3, 2));
    EXPECT_EQ(qAlpha(screen.pixels().pixel(4, 6)), 0);
    ASSERT_EQ(surface.drawRectangle(Pen{QColor(255, 0, 0), 3}, QRectF(10, 10, 8, 8)),
              GraphicsStatus::Ok);
    // The pen covers 8.5 to 11.5, so column 10 is fully red and opaque. The middle of the frame
    // must still be transparent.
    EXPECT_EQ(screen.pixels().pixel(10, 14), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(screen.pixels().pixel(14, 14)), 0);
}

TEST_F(GraphicsTest, LockedRowsAreBlueGreenRedAStrideApart) {
    // Both formats lock to the same three-byte layout; four bytes a pixel would make the stride 20
    // instead of 16.
    for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Argb32}) {
        Bitmap bitmap(5, 3, format);
        {
            LockedBits rows = bitmap.lockBits(LockMode::ReadWrite);
            ASSERT_EQ(rows.status(), GraphicsStatus::Ok);
            EXPECT_EQ(rows.width(), 5);
            EXPECT_EQ(rows.height(), 3);
            EXPECT_EQ(rows.stride(), 16); // 15 bytes padded to 4
            // A second lock, or drawing, waits for the first to end.
            EXPECT_EQ(bitmap.lockBits(LockMode::Read).status(), GraphicsStatus::WrongState);
            // Two rows of 16 bytes and four pixels of 3 make byte 44, the start of pixel (4, 2).
            uchar* pixel = rows.scan0() + 2 * rows.stride() + 4 * 3;
            pixel[0] = 10; // blue
            pixel[1] = 20;
            pixel[2] = 30; // red
            // The lock is ended explicitly to check its status, and before the bitmap is read, so
            // the written bytes must be visible in its pixels.
            EXPECT_EQ(rows.unlock(), GraphicsStatus::Ok);
        }
        const QRgb pixel = bitmap.pixels().pixel(4, 2);
        EXPECT_EQ(qRed(pixel), 30);
        EXPECT_EQ(qGreen(pixel), 20);
        EXPECT_EQ(qBlue(pixel), 10);
        // The rows carry no alpha; a 32-bit bitmap keeps its own.
        EXPECT_EQ(qAlpha(pixel), format == PixelFormat::Argb32 ? 0 : 255);
    }
}

// A palette picture is widened to draw on, as the red-eye fix needs.
TEST_F(GraphicsTest, PalettePicturesCanBeDrawnOn) {
    // The folder has to exist before the picture is saved into it.
    EXPECT_TRUE(host::files::createFolder("C:\\p").ok());
    QImage few(8, 8, QImage::Format_Indexed8);
    // The table has no white, so the white frame below could not be drawn exactly with these two
    // colours.
    few.setColorTable({qRgb(0, 0, 255), qRgb(9, 9, 9)});
    few.fill(0);
    ASSERT_EQ(Bitmap::fromImage(few).save("C:\\p\\few.png", findImageEncoder("image/png")->clsid),
              GraphicsStatus::Ok);
    Bitmap palette = Bitmap::fromFile("C:\\p\\few.png");
    EXPECT_EQ(palette.pixelFormat(), PixelFormat::Indexed8);
    // Opening the surface is what converts the bitmap: its format is Indexed8 just before and
    // Rgb24 just after, before anything is drawn.
    Graphics surface(palette);
    ASSERT_EQ(surface.status(), GraphicsStatus::Ok);
    EXPECT_EQ(palette.pixelFormat(), PixelFormat::Rgb24);
    EXPECT_EQ(surface.drawRectangle(Pen{Qt::white, 1}, QRectF(2, 2, 3, 3)), GraphicsStatus::Ok);
    // (2, 4) is on the frame's left edge. The untouched corner shows that the palette colour
    // survived the widening.
    EXPECT_EQ(palette.pixels().pixel(2, 4), qRgb(255, 255, 255));
    EXPECT_EQ(palette.pixels().pixel(0, 0), qRgb(0, 0, 255));
}
