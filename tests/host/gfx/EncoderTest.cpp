/*
 * Encodes bitmaps to JPEG, PNG, BMP, GIF and TIFF and checks the result, either by reading the
 * saved file back or by examining the encoded bytes. An encoder is looked up by MIME type, and its
 * clsid is what Bitmap::save and Bitmap::encode take. Files live on the machine that MachineTest
 * sets up, and a folder has to be created before a save into it can succeed. The last test covers
 * refused parameters and writes that fail.
 */
#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"

#include <set>

using namespace host::gfx;
using gfxfixtures::photoLike;

namespace {

// The MIME type must be one findImageEncoder knows, spelt exactly: the lookup gives null for
// others, and the result is dereferenced at once.
QUuid encoderFor(const char* mimeType) {
    return findImageEncoder(mimeType)->clsid;
}

// Draws a photo-like picture over the whole of a 24-bit canvas with the given resolution. The
// checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns a
// value.
Bitmap canvasAt(int width, int height, double dpiX, double dpiY) {
    Bitmap canvas(width, height, PixelFormat::Rgb24);
    EXPECT_EQ(canvas.setResolution(dpiX, dpiY), GraphicsStatus::Ok);
    Graphics surface(canvas);
    EXPECT_EQ(
        surface.drawImage(Bitmap::fromImage(photoLike(width, height)), QRectF(0, 0, width, height)),
        GraphicsStatus::Ok);
    return canvas;
}

} // namespace

class EncoderTest : public MachineTest {};

// The match is case-sensitive, trims nothing and knows no aliases, so "image/jpg" and a trailing
// space both miss.
TEST_F(EncoderTest, LookupIsByExactMimeType) {
    struct Case {
        const char* mimeType;
        bool found;
    } cases[] = {
        {"image/jpeg", true}, {"image/png", true},    {"image/bmp", true},
        {"image/gif", true},  {"image/tiff", true},   {"image/JPEG", false},
        {"image/jpg", false}, {"image/jpeg ", false}, {"", false},
    };
    for (const Case& c : cases) {
        const ImageCodecInfo* codec = findImageEncoder(c.mimeType);
        EXPECT_EQ(codec != nullptr, c.found) << c.mimeType;
        if (codec) {
            EXPECT_EQ(codec->mimeType, QString::fromLatin1(c.mimeType));
        }
    }
    // The set drops duplicates, so equal sizes mean that no two encoders share a clsid, by which a
    // save picks its encoder.
    std::set<QString> ids;
    for (const ImageCodecInfo& codec : imageEncoders())
        ids.insert(codec.clsid.toString());
    EXPECT_EQ(ids.size(), imageEncoders().size());
}

// Every rendered file: 24-bit, with the resolution of the picture it came from.
TEST_F(EncoderTest, WrittenFilesKeepTheirResolution) {
    // Sides and resolutions differ between the axes, so a swap of horizontal and vertical would
    // show.
    const Bitmap canvas = canvasAt(48, 32, 150, 200);
    struct Case {
        const char* mimeType;
        const char* path;
        double dpiX, dpiY; // what reading the file back gives
    } cases[] = {
        {"image/jpeg", "C:\\out\\a.jpg", 150, 200}, {"image/png", "C:\\out\\a.png", 150, 200},
        {"image/bmp", "C:\\out\\a.bmp", 150, 200},  {"image/tiff", "C:\\out\\a.tif", 150, 200},
        {"image/gif", "C:\\out\\a.gif", 96, 96}, // GIF has no resolution
    };
    EXPECT_TRUE(host::files::createFolder("C:\\out").ok());
    EncoderParameters quality;
    quality.quality = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mimeType);
        ASSERT_EQ(canvas.save(c.path, encoderFor(c.mimeType), quality), GraphicsStatus::Ok);
        const Bitmap back = Bitmap::fromFile(c.path);
        ASSERT_EQ(back.status(), GraphicsStatus::Ok);
        EXPECT_EQ(back.size(), QSize(48, 32));
        // BMP and PNG store whole pixels per metre: 150 dpi is 5905.5, kept as 5906 and read back
        // as 150.01, hence the tolerance.
        EXPECT_NEAR(back.horizontalResolution(), c.dpiX, 0.05);
        EXPECT_NEAR(back.verticalResolution(), c.dpiY, 0.05);
        EXPECT_NE(back.pixelFormat(), PixelFormat::Argb32);
    }
    const QByteArray bmp = readFile("C:\\out\\a.bmp");
    // The bit count follows the 14-byte file header and 14 bytes of the info header, so its low
    // byte is at 28.
    EXPECT_EQ(uchar(bmp[28]), 24);
    // PNG is lossless, so the pixels must come back exactly.
    EXPECT_EQ(gfxfixtures::largestDifference(Bitmap::fromFile("C:\\out\\a.png").pixels(),
                                             canvas.pixels()),
              0);
}

TEST_F(EncoderTest, QualityHundredQuantisesByOne) {
    const Bitmap canvas = canvasAt(64, 64, 96, 96);
    // 89 and 90 sit on either side of the change in colour sampling; 75 is well below it.
    for (long quality : {100L, 75L, 89L, 90L}) {
        QByteArray jpeg;
        EncoderParameters parameters;
        parameters.quality = quality;
        ASSERT_EQ(canvas.encode(encoderFor("image/jpeg"), parameters, &jpeg), GraphicsStatus::Ok);
        const auto tables = gfxfixtures::quantisationTables(jpeg);
        // One table for luma and one shared by the two chroma components.
        ASSERT_EQ(tables.size(), 2u) << quality;
        bool allOnes = true;
        for (const auto& table : tables)
            for (int value : table)
                allOnes = allOnes && value == 1;
        // This checks both directions: all ones at 100, and at least one larger divisor at the
        // other qualities.
        EXPECT_EQ(allOnes, quality == 100) << quality;
        // Full-resolution colour from 90 up, halved below.
        const int luma = quality >= 90 ? 1 : 2;
        // Factors are per component, luma first: {2, 2} against {1, 1} means one chroma sample for
        // each 2 x 2 pixels.
        EXPECT_EQ(gfxfixtures::samplingFactors(jpeg),
                  (std::vector<std::pair<int, int>>{{luma, luma}, {1, 1}, {1, 1}}))
            << quality;
    }
}

// 2 x 2 at 72 dpi: rows of 6 bytes padded to 8, the bottom row first.
TEST_F(EncoderTest, BmpBytes) {
    QImage picture(2, 2, QImage::Format_BGR888);
    // Twelve different channel values make any change of order visible: (7, 8, 9) at the bottom
    // left must be written first, as 09 08 07.
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    picture.setPixel(1, 0, qRgb(4, 5, 6));
    picture.setPixel(0, 1, qRgb(7, 8, 9));
    picture.setPixel(1, 1, qRgb(10, 11, 12));
    Bitmap bitmap = Bitmap::fromImage(picture);
    ASSERT_EQ(bitmap.setResolution(72, 72), GraphicsStatus::Ok);
    QByteArray bytes;
    ASSERT_EQ(bitmap.encode(encoderFor("image/bmp"), {}, &bytes), GraphicsStatus::Ok);
    // Numbers are little-endian. The pixels take 2 rows x 8 = 16 bytes (0x10) and start after 14 +
    // 40 = 54 (0x36), so the file is 70 bytes (0x46). 72 dpi is 2834.6 per metre, rounded to 2835
    // (0x0b13).
    const QByteArray expected =
        QByteArray::fromHex("424d"
                            "46000000"
                            "0000"
                            "0000"
                            "36000000" // file header
                            "28000000"
                            "02000000"
                            "02000000"
                            "0100"
                            "1800"
                            "00000000" // size, width, height, planes, bits, BI_RGB
                            "10000000"
                            "130b0000"
                            "130b0000"
                            "00000000"
                            "00000000" // image bytes, 2835 per metre twice, colours
                            "090807"
                            "0c0b0a"
                            "0000" // bottom row
                            "030201"
                            "060504"
                            "0000"); // top row
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST_F(EncoderTest, GifKeepsFewColoursExactlyAndReducesMany) {
    // 16 x 8 pixels, each a different colour: 128 in all, which fit a GIF palette of 256 without
    // loss.
    QImage few(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            few.setPixel(x, y, qRgb(x * 16, y * 32, 77));
    EXPECT_TRUE(host::files::createFolder("C:\\g").ok());
    ASSERT_EQ(Bitmap::fromImage(few).save("C:\\g\\few.gif", encoderFor("image/gif")),
              GraphicsStatus::Ok);
    EXPECT_EQ(gfxfixtures::largestDifference(Bitmap::fromFile("C:\\g\\few.gif").pixels(), few), 0);

    const QImage photo = photoLike(120, 90);
    ASSERT_EQ(Bitmap::fromImage(photo).save("C:\\g\\photo.gif", encoderFor("image/gif")),
              GraphicsStatus::Ok);
    const QImage back = Bitmap::fromFile("C:\\g\\photo.gif").pixels();
    std::set<QRgb> colours;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            colours.insert(back.pixel(x, y));
    EXPECT_LE(colours.size(), 256u);
    // A lower bound as well, so that a palette reduced far more than GIF requires fails.
    EXPECT_GT(colours.size(), 64u);
    // Dithered: every 4 x 4 block averages close to the original.
    int worst = 0;
    // Stops at 88 because 90 rows don't divide by 4; the last two rows are left out.
    for (int by = 0; by < 88; by += 4)
        for (int bx = 0; bx < 120; bx += 4) {
            // First index: 0 for the original, 1 for the picture read back; second index: red,
            // green, blue.
            int sums[2][3] = {};
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    const QRgb a = photo.pixel(x, y), b = back.pixel(x, y);
                    sums[0][0] += qRed(a), sums[0][1] += qGreen(a), sums[0][2] += qBlue(a);
                    sums[1][0] += qRed(b), sums[1][1] += qGreen(b), sums[1][2] += qBlue(b);
                }
            // A block has 16 pixels, so dividing the difference of sums by 16 gives the difference
            // of averages. The division truncates: a difference of 207 still counts as 12.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(sums[0][c] - sums[1][c]) / 16);
        }
    EXPECT_LE(worst, 12);

    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(qRgba(255, 0, 0, 255));
    clear.setPixel(1, 1, qRgba(0, 0, 0, 0));
    ASSERT_EQ(Bitmap::fromImage(clear).save("C:\\g\\clear.gif", encoderFor("image/gif")),
              GraphicsStatus::Ok);
    const QImage clearBack = Bitmap::fromFile("C:\\g\\clear.gif").pixels();
    // Only the alpha of the transparent pixel matters, not its colour. The neighbour is compared
    // with qRgb, which has alpha 255, so it must stay fully opaque.
    EXPECT_EQ(qAlpha(clearBack.pixel(1, 1)), 0);
    EXPECT_EQ(clearBack.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(EncoderTest, RefusedParametersAndFailedWrites) {
    const Bitmap canvas = canvasAt(16, 16, 96, 96);
    EXPECT_TRUE(host::files::createFolder("C:\\out").ok());
    auto withQuality = [](long q) {
        EncoderParameters p;
        p.quality = q;
        return p;
    };
    auto withTurn = [](long t) {
        EncoderParameters p;
        p.transformation = t;
        return p;
    };
    // Every case saves to the same .png path, JPEG encoder or not: the clsid chooses the format. A
    // quality is harmless to PNG, while a turn is refused there, since ignoring it would write an
    // unturned picture.
    struct Case {
        const char* what;
        QUuid encoder;
        EncoderParameters parameters;
        GraphicsStatus status;
    } cases[] = {
        {"unknown encoder", QUuid::createUuid(), {}, GraphicsStatus::InvalidParameter},
        {"quality above 100", encoderFor("image/jpeg"), withQuality(101),
         GraphicsStatus::InvalidParameter},
        {"quality below 0", encoderFor("image/jpeg"), withQuality(-1),
         GraphicsStatus::InvalidParameter},
        {"quality ignored by PNG", encoderFor("image/png"), withQuality(100), GraphicsStatus::Ok},
        {"turn asked of PNG", encoderFor("image/png"), withTurn(TransformRotate90),
         GraphicsStatus::InvalidParameter},
        {"turn value 12", encoderFor("image/jpeg"), withTurn(12), GraphicsStatus::InvalidParameter},
        {"turn value 18", encoderFor("image/jpeg"), withTurn(18), GraphicsStatus::InvalidParameter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.save("C:\\out\\p.png", c.encoder, c.parameters), c.status) << c.what;
    // A default-constructed bitmap has no picture to write; which error it gives is left open.
    EXPECT_NE(Bitmap().save("C:\\out\\q.png", encoderFor("image/png")), GraphicsStatus::Ok);

    // A full disk fails the save and writes nothing.
    host::files::injectFailure("C:\\full", host::files::InjectedFailure::Full);
    EXPECT_EQ(canvas.save("C:\\full\\a.jpg", encoderFor("image/jpeg")), GraphicsStatus::Win32Error);
    EXPECT_FALSE(host::files::exists("C:\\full\\a.jpg"));
    // Cleared here so that the failures below come from their own causes.
    host::files::clearInjectedFailures();

    // A read-only picture is not replaced.
    writeFile("C:\\out\\kept.jpg", "old bytes");
    EXPECT_TRUE(host::files::setReadOnly("C:\\out\\kept.jpg", true).ok());
    EXPECT_EQ(canvas.save("C:\\out\\kept.jpg", encoderFor("image/jpeg")),
              GraphicsStatus::Win32Error);
    // The status alone wouldn't show whether the old file had been truncated or replaced before
    // the failure.
    EXPECT_EQ(readFile("C:\\out\\kept.jpg"), QByteArray("old bytes"));
    // A save doesn't create the folder it is given.
    EXPECT_EQ(canvas.save("C:\\missing folder\\a.jpg", encoderFor("image/jpeg")),
              GraphicsStatus::Win32Error);
}
