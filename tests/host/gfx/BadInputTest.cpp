#include "GfxFixtures.h"
#include "TestMachine.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"
#include "gfx/PictureFile.h"

#include <QBuffer>
#include <QImageWriter>

using namespace host::gfx;
using gfxfixtures::jpegOf;
using gfxfixtures::photoLike;

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(image);
    return bytes;
}

QByteArray bmpHeader(qint32 width, qint32 height, int bits) {
    QByteArray bytes(54, '\0');
    auto put = [&](int at, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char(value >> (8 * i) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + 64, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, quint32(bits), 2);
    return bytes + QByteArray(64, '\x7f');
}

// A JPEG whose frame header claims a size the rest of the file could not
// begin to hold.
QByteArray jpegClaiming(int width, int height) {
    QByteArray jpeg = jpegOf(photoLike(16, 16), 80);
    for (const auto& segment : gfxfixtures::jpegSegments(jpeg)) {
        if (segment.code == 0xC0) {
            const qsizetype at = segment.offset + 5;
            jpeg[at] = char(height >> 8);
            jpeg[at + 1] = char(height & 0xFF);
            jpeg[at + 2] = char(width >> 8);
            jpeg[at + 3] = char(width & 0xFF);
        }
    }
    return jpeg;
}

QByteArray withByteChanged(QByteArray bytes, qsizetype at, char value) {
    bytes[at] = value;
    return bytes;
}

// A GIF of 8 x 8 pixels whose LZW data is garbage: codes far beyond the
// table, and a sub-block that runs past the end of the file.
QByteArray gifWithBadLzw() {
    QByteArray gif("GIF89a", 6);
    gif += QByteArray("\x08\x00\x08\x00\x80\x00\x00", 7);              // screen, 2-colour table
    gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);                  // the table
    gif += QByteArray("\x2c\x00\x00\x00\x00\x08\x00\x08\x00\x00", 10); // image descriptor
    gif += QByteArray("\x02\x10\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2\xf1", 17);
    return gif;
}

// A progressive 8 x 8 grey JPEG: one DC scan, then far more AC scans than
// any encoder writes, each of them a single end-of-band.
QByteArray jpegWithEndlessScans(int scans) {
    gfxfixtures::ProgressiveGrey shape;
    shape.acScans = scans;
    return gfxfixtures::progressiveGreyJpeg(shape);
}

} // namespace

class BadInputTest : public MachineTest {};

// Hostile and broken files: each measures 0 x 0 or loads what the decoder
// can, and none makes a decoder allocate for a size the file cannot hold.
TEST_F(BadInputTest, BrokenFilesNeverCrashOrOverAllocate) {
    const QByteArray jpeg = jpegOf(photoLike(256, 256), 85);
    const QByteArray png = pngOf(photoLike(40, 30).convertToFormat(QImage::Format_RGB32));
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;   // what measuring says
        bool decodes; // whether the pixels come out
        GraphicsStatus loadStatus;
    } cases[] = {
        {"empty.jpg", QByteArray(), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"empty.png", QByteArray(), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"empty.gif", QByteArray(), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"empty.bmp", QByteArray(), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"text.jpg",
         QByteArray("not a picture at all"),
         {0, 0},
         false,
         GraphicsStatus::UnknownImageFormat},
        {"truncated.jpg", jpeg.left(jpeg.size() * 6 / 10), {256, 256}, true, GraphicsStatus::Ok},
        {"only-soi.jpg", jpeg.left(4), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"claims-65535.jpg",
         jpegClaiming(65535, 65535),
         {0, 0},
         false,
         GraphicsStatus::OutOfMemory},
        {"claims-20000.jpg",
         jpegClaiming(20000, 20000),
         {0, 0},
         false,
         GraphicsStatus::OutOfMemory},
        {"zero-width.jpg", jpegClaiming(0, 16), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"png-inside.jpg", png, {40, 30}, true, GraphicsStatus::Ok},
        {"bad-ihdr-crc.png",
         withByteChanged(png, 29, char(png[29] ^ 0x55)),
         {0, 0},
         false,
         GraphicsStatus::UnknownImageFormat},
        {"bad-idat-crc.png",
         withByteChanged(png, png.size() - 20, char(png[png.size() - 20] ^ 1)),
         {40, 30},
         false,
         GraphicsStatus::Ok},
        {"truncated.png", png.left(60), {40, 30}, false, GraphicsStatus::Ok},
        {"bad-lzw.gif", gifWithBadLzw(), {8, 8}, false, GraphicsStatus::Ok},
        {"huge-height.bmp",
         bmpHeader(16, 0x7FFFFFFF, 24),
         {0, 0},
         false,
         GraphicsStatus::OutOfMemory},
        {"lowest-height.bmp",
         bmpHeader(16, qint32(0x80000000u), 24),
         {0, 0},
         false,
         GraphicsStatus::OutOfMemory},
        {"short-rows.bmp", bmpHeader(400, 300, 24), {0, 0}, false, GraphicsStatus::OutOfMemory},
        {"negative-width.bmp",
         bmpHeader(-4, 4, 24),
         {0, 0},
         false,
         GraphicsStatus::UnknownImageFormat},
        {"odd-bits.bmp", bmpHeader(4, 4, 7), {0, 0}, false, GraphicsStatus::UnknownImageFormat},
        {"endless-scans.jpg", jpegWithEndlessScans(600), {8, 8}, false, GraphicsStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("C:\\bad\\") + QString::fromLatin1(c.name);
        writeFile(path, c.bytes);
        EXPECT_EQ(pictureSize(path), c.size);
        const Bitmap bitmap = Bitmap::fromFile(path);
        EXPECT_EQ(bitmap.status(), c.loadStatus);
        EXPECT_EQ(bitmap.size(), c.size);
        if (c.decodes) {
            EXPECT_EQ(bitmap.pixels().size(), c.size);
            EXPECT_EQ(bitmap.decodeStatus(), GraphicsStatus::Ok);
        } else if (bitmap.status() == GraphicsStatus::Ok) {
            // The header was fine; the drawing that needs the pixels fails.
            EXPECT_NE(bitmap.decodeStatus(), GraphicsStatus::Ok);
            Bitmap canvas(8, 8, PixelFormat::Rgb24);
            Graphics surface(canvas);
            EXPECT_NE(surface.drawImage(bitmap, QRectF(0, 0, 8, 8)), GraphicsStatus::Ok);
        }
        const QImage shown = loadPictureForDisplay(path, {64, 64});
        EXPECT_EQ(shown.isNull(), !c.decodes);
    }
}

// The scan limit is what stops the file above: the same file with a normal
// number of scans decodes.
TEST_F(BadInputTest, AFewProgressiveScansStillDecode) {
    writeFile("C:\\bad\\few-scans.jpg", jpegWithEndlessScans(3));
    const Bitmap bitmap = Bitmap::fromFile("C:\\bad\\few-scans.jpg");
    ASSERT_EQ(bitmap.status(), GraphicsStatus::Ok);
    EXPECT_EQ(bitmap.decodeStatus(), GraphicsStatus::Ok);
    EXPECT_EQ(bitmap.pixels().size(), QSize(8, 8));
}

// A truncated JPEG shows what it has: the top keeps the picture, the
// missing rest is grey.
TEST_F(BadInputTest, TruncatedJpegKeepsItsTop) {
    const QImage original = photoLike(256, 256);
    const QByteArray jpeg = jpegOf(original, 95);
    writeFile("C:\\bad\\half.jpg", jpeg.left(jpeg.size() / 2));
    const QImage pixels = Bitmap::fromFile("C:\\bad\\half.jpg").pixels();
    ASSERT_EQ(pixels.size(), QSize(256, 256));
    EXPECT_LE(
        gfxfixtures::largestDifference(pixels.copy(0, 0, 256, 16), original.copy(0, 0, 256, 16)),
        24);
    const QRgb bottom = pixels.pixel(128, 255);
    EXPECT_NEAR(qRed(bottom), 128, 4);
    EXPECT_NEAR(qGreen(bottom), 128, 4);
}
