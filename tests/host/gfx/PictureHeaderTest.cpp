/*
 * Builds small pictures in memory, writes them to the test machine's C: drive and checks what is
 * reported for them by path. pictureSize must give the size alone, while Bitmap::fromFile must
 * agree with it and add status, resolution and pixels. Paths that hold no picture must yield a
 * zero size or an empty image. The last test checks how far loadPictureForDisplay may shrink a
 * picture for a given box.
 */
#include "GfxFixtures.h"
#include "TestMachine.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/PictureFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>

using namespace host::gfx;
using gfxfixtures::jpegOf;
using gfxfixtures::photoLike;

namespace {

// Qt keeps resolution in whole dots per metre, so dpi is divided by 0.0254 and rounded: 300 dpi
// becomes 11811, 72 becomes 2835. Reading it back gives 72.009 for the latter, hence the tolerance
// of 0.5 where resolutions are compared.
QByteArray qtEncoded(const QImage& image, const char* format, int dotsPerMetre) {
    QImage copy = image;
    copy.setDotsPerMeterX(dotsPerMetre);
    copy.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(copy);
    return bytes;
}

// Qt reads GIF but has no writer for it, so this one format goes through Bitmap's own encoder.
QByteArray gifOf(const QImage& image) {
    QByteArray bytes;
    EXPECT_EQ(Bitmap::fromImage(image).encode(findImageEncoder("image/gif")->clsid, {}, &bytes),
              GraphicsStatus::Ok);
    return bytes;
}

// A JPEG that states its resolution only in an EXIF block, as cameras write
// them: the JFIF segment replaced by APP1 with X and Y resolution 72 per inch.
QByteArray exifOnlyJpeg() {
    const QByteArray plain = jpegOf(photoLike(32, 16), 80);
    const auto app0 = gfxfixtures::jpegSegments(plain).front();
    QByteArray tiff("II\x2a\x00\x08\x00\x00\x00", 8);
    // "II" in the TIFF header promises little-endian numbers, so the low byte, and in put32 the
    // low half, goes first.
    auto put16 = [&](int v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](int v) { put16(v & 0xFFFF), put16(v >> 16); };
    put16(3);
    // The rationals lie outside the directory, at offsets from the start of the TIFF header. The
    // directory starts at 8 and takes 2 bytes of count, 3 entries of 12 and 4 for the
    // next-directory link, so the first rational is at 50 and the second at 58. Adding an entry
    // moves both by 12.
    put16(0x011A), put16(5), put32(1), put32(50);
    put16(0x011B), put16(5), put32(1), put32(58);
    put16(0x0128), put16(3), put32(1), put32(2);
    put32(0);
    put32(72), put32(1), put32(72), put32(1);
    const QByteArray block = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // A JPEG segment length is big-endian, unlike the TIFF data inside, and counts its own two
    // bytes: 6 + 66 bytes of block give 74.
    app1.append(char((block.size() + 2) >> 8)).append(char((block.size() + 2) & 0xFF));
    app1 += block;
    // The first two bytes are the start-of-image marker, which must stay in front. The 4 skips the
    // old segment's marker and length.
    return plain.left(2) + app1 + plain.mid(app0.offset + 4 + app0.data.size());
}

} // namespace

class PictureHeaderTest : public MachineTest {};

// Size and resolution come from each format's header, whatever the file is called.
TEST_F(PictureHeaderTest, MeasuresEveryFormatFromItsHeader) {
    const QImage picture = photoLike(33, 17);
    QImage topDown = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray flippedBmp = qtEncoded(topDown, "BMP", 2835);
    // The same rows stored top-down: a negative height.
    {
        const qint32 height = -17;
        // A BMP keeps its height as a signed number at byte 22, after the 14-byte file header, the
        // info header's size and the width. The rows themselves are not reordered, so the picture
        // is now upside down, which size and resolution do not show.
        std::memcpy(flippedBmp.data() + 22, &height, 4);
    }
    // GIF has no field for dots per inch, so its row expects 96. The last row holds PNG bytes
    // under a .jpg name and passes only if the content decides the format.
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        double dpi;
    } cases[] = {
        {"C:\\p\\jfif300.jpg", jpegOf(picture, 90, 300), {33, 17}, 300},
        {"C:\\p\\exif72.jpg", exifOnlyJpeg(), {32, 16}, 72},
        {"C:\\p\\phys300.png", qtEncoded(picture, "PNG", 11811), {33, 17}, 300},
        {"C:\\p\\ppm72.bmp", qtEncoded(picture, "BMP", 2835), {33, 17}, 72},
        {"C:\\p\\topdown.bmp", flippedBmp, {33, 17}, 72},
        {"C:\\p\\plain.gif", gifOf(picture), {33, 17}, 96},
        {"C:\\p\\scan.tif", qtEncoded(picture, "TIFF", 5906), {33, 17}, 150},
        {"C:\\p\\named-wrong.jpg", qtEncoded(picture, "PNG", 3780), {33, 17}, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        writeFile(c.name, c.bytes);
        EXPECT_EQ(pictureSize(c.name), c.size);
        const Bitmap bitmap = Bitmap::fromFile(c.name);
        EXPECT_EQ(bitmap.status(), GraphicsStatus::Ok);
        EXPECT_EQ(bitmap.size(), c.size);
        EXPECT_NEAR(bitmap.horizontalResolution(), c.dpi, 0.5);
        EXPECT_NEAR(bitmap.verticalResolution(), c.dpi, 0.5);
        EXPECT_EQ(bitmap.pixels().size(), c.size);
    }
}

TEST_F(PictureHeaderTest, MissingAndFolderPathsMeasureZero) {
    writeFile("C:\\p\\a.jpg", jpegOf(photoLike(8, 8), 80));
    // Writing a.jpg makes C:\p an existing folder, so the second path is a folder and not just
    // another missing name.
    for (const char* path : {"C:\\p\\missing.jpg", "C:\\p", "C:\\nowhere\\a.jpg", ""}) {
        EXPECT_EQ(pictureSize(path), QSize(0, 0)) << path;
        const Bitmap bitmap = Bitmap::fromFile(path);
        EXPECT_NE(bitmap.status(), GraphicsStatus::Ok) << path;
        EXPECT_EQ(bitmap.width(), 0) << path;
    }
    EXPECT_EQ(Bitmap::fromFile("C:\\p\\missing.jpg").status(), GraphicsStatus::FileNotFound);
}

// Measuring stops at the frame header: a file cut off right after it still
// has its size, while loading its pixels is left to the decoder.
TEST_F(PictureHeaderTest, MeasuringReadsOnlyTheHeader) {
    const QByteArray whole = jpegOf(photoLike(64, 64), 80);
    // Stays 0 if no baseline frame header (0xC0) turns up, as in a progressive file, and the
    // assertion then stops the test before it cuts at a meaningless place.
    qsizetype frameEnd = 0;
    for (const auto& segment : gfxfixtures::jpegSegments(whole)) {
        if (segment.code == 0xC0)
            frameEnd = segment.offset + 4 + segment.data.size();
    }
    ASSERT_GT(frameEnd, 0);
    writeFile("C:\\p\\cut.jpg", whole.left(frameEnd + 20));
    EXPECT_EQ(pictureSize("C:\\p\\cut.jpg"), QSize(64, 64));
}

TEST_F(PictureHeaderTest, DisplayDecodingCoversTheBoxAtTheSmallestScale) {
    writeFile("C:\\p\\big.jpg", jpegOf(photoLike(800, 600), 85));
    writeFile("C:\\p\\big.png", qtEncoded(photoLike(80, 60), "PNG", 3780));
    // The result must cover the box on both sides, not fit inside it. For 96 x 72 an eighth of 800
    // x 600, 100 x 75, is enough. A 640 x 640 box is taller than the picture, which then comes
    // back whole and not enlarged; an empty box also gives full size, and so does the PNG.
    struct Case {
        const char* path;
        QSize box;
        QSize decoded;
    } cases[] = {
        {"C:\\p\\big.jpg", {100, 100}, {200, 150}}, // 1/8 would give 75 rows
        {"C:\\p\\big.jpg", {96, 72}, {100, 75}},    {"C:\\p\\big.jpg", {640, 640}, {800, 600}},
        {"C:\\p\\big.jpg", {0, 0}, {800, 600}},     {"C:\\p\\big.png", {10, 10}, {80, 60}},
    };
    for (const Case& c : cases) {
        const QImage image = loadPictureForDisplay(c.path, c.box);
        EXPECT_EQ(image.size(), c.decoded) << c.path << " " << c.box.width();
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 ||
                    image.format() == QImage::Format_ARGB32_Premultiplied);
    }
    EXPECT_TRUE(loadPictureForDisplay("C:\\p\\none.jpg", {10, 10}).isNull());
}
