/*
 * Re-encodes picture files as a 24-bit bitmap and as a JPEG of the highest quality, and checks
 * size, resolution and pixel data of the copies. The successful conversions start from one JPEG
 * that the fixture writes, and its decoded pixels serve as the reference for the bitmap. The
 * failure test sends one table of bad sources and destinations through both converters.
 */
#include "CWidePath.h"

#include "CClipboardPicture.h"
#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"

#include <QBuffer>
#include <QImageWriter>

using host::gfx::Bitmap;
using host::gfx::GraphicsStatus;
using host::gfx::PixelFormat;

class CWidePathTest : public MachineTest {
protected:
    // The picture is 64 x 40 at 300 dpi, values that both kinds of copy have to carry over.
    void SetUp() override {
        MachineTest::SetUp();
        EXPECT_TRUE(host::files::createFolder("C:\\w").ok());
        writeFile("C:\\w\\photo.jpg", gfxfixtures::jpegOf(gfxfixtures::photoLike(64, 40), 85, 300));
    }
};

TEST_F(CWidePathTest, KeepsItsPath) {
    EXPECT_EQ(CWidePath(QStringLiteral("C:\\w\\photo.jpg")).path(),
              QStringLiteral("C:\\w\\photo.jpg"));
}

// The wallpaper: a 24-bit .bmp of the picture's size and resolution, its
// pixels those of the picture.
TEST_F(CWidePathTest, SaveAsBitmapWritesATwentyFourBitCopy) {
    ASSERT_TRUE(CWidePath::SaveAsBitmap("C:\\w\\photo.jpg", "C:\\w\\wallpaper.bmp"));
    const QByteArray bmp = readFile("C:\\w\\wallpaper.bmp");
    // The header must be there before byte 28, the low byte of the bit count, is read.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(uchar(bmp[28]), 24);
    const Bitmap copy = Bitmap::fromFile("C:\\w\\wallpaper.bmp");
    EXPECT_EQ(copy.size(), QSize(64, 40));
    // A bitmap stores whole pixels per metre. 300 dpi is about 11811.02, stored as 11811, so the
    // value read back is slightly below 300.
    EXPECT_NEAR(copy.horizontalResolution(), 300, 0.05);
    // The reference is the decoded JPEG and not the image it was made from, since JPEG loses
    // detail. The bitmap step itself must lose nothing.
    EXPECT_EQ(gfxfixtures::largestDifference(copy.pixels(),
                                             Bitmap::fromFile("C:\\w\\photo.jpg").pixels()),
              0);
}

TEST_F(CWidePathTest, ConvertToJpegWritesQualityHundred) {
    ASSERT_TRUE(CClipboardPicture::ConvertToJpeg("C:\\w\\photo.jpg", "C:\\w\\copy.jpg"));
    const QByteArray jpeg = readFile("C:\\w\\copy.jpg");
    // At quality 100 the quantisation steps are all 1, so any larger value means that a lower
    // quality was used.
    for (const auto& table : gfxfixtures::quantisationTables(jpeg))
        for (int value : table)
            ASSERT_EQ(value, 1);
    const Bitmap copy = Bitmap::fromFile("C:\\w\\copy.jpg");
    EXPECT_EQ(copy.size(), QSize(64, 40));
    EXPECT_EQ(copy.pixelFormat(), PixelFormat::Rgb24);
    EXPECT_DOUBLE_EQ(copy.horizontalResolution(), 300);
}

// Each way the re-encoders fail is a false, never a file reported written.
TEST_F(CWidePathTest, ReencodingFailures) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "PNG").write(gfxfixtures::photoLike(30, 20));
    }
    // Its header reads; its pixels do not. Drawn anyway, it would give a
    // black copy.
    png[png.size() - 20] = char(png[png.size() - 20] ^ 1);
    // The changed byte lies 20 from the end, ahead of the 12-byte end chunk and the 4-byte
    // checksum before it, so it falls in the compressed image data and the header stays readable.
    writeFile("C:\\w\\broken.png", png);
    writeFile("C:\\w\\text.jpg", "no picture");
    host::files::injectFailure("C:\\full", host::files::InjectedFailure::Full);
    // The first three cases fail on the source and the last two on the destination.
    struct Case {
        const char* source;
        const char* destination;
    } cases[] = {
        {"C:\\w\\missing.jpg", "C:\\w\\out.bmp"},
        {"C:\\w\\text.jpg", "C:\\w\\out.bmp"},
        {"C:\\w\\broken.png", "C:\\w\\out.bmp"},
        {"C:\\w\\photo.jpg", "C:\\no such folder\\out.bmp"},
        {"C:\\w\\photo.jpg", "C:\\full\\out.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CWidePath::SaveAsBitmap(c.source, c.destination)) << c.source;
        EXPECT_FALSE(host::files::exists(c.destination)) << c.source;
        // The same case is run again with a .jpg name, so both converters face the same failures
        // and neither may leave a file.
        const QString jpeg = QString::fromLatin1(c.destination).replace(".bmp", ".jpg");
        EXPECT_FALSE(CClipboardPicture::ConvertToJpeg(c.source, jpeg)) << c.source;
        EXPECT_FALSE(host::files::exists(jpeg)) << c.source;
    }
}
