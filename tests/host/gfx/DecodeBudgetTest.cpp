#include "GfxFixtures.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/JpegCodec.h"
#include "gfx/PictureFile.h"
#include "gfx/PictureHeader.h"

#include <future>
#include <vector>

using namespace host::gfx;
using gfxfixtures::photoLike;

namespace {

QByteArray bigEndian16(int value) {
    return QByteArray(1, char(value >> 8 & 0xFF)) + QByteArray(1, char(value & 0xFF));
}

QByteArray bigEndian32(quint32 value) {
    return bigEndian16(int(value >> 16)) + bigEndian16(int(value & 0xFFFF));
}

// A progressive grey JPEG of side x side pixels whose comment pads the file
// to what its blocks need at a bit each, so only the number of scans is out
// of proportion.
QByteArray progressiveWithScans(int side, int scans) {
    gfxfixtures::ProgressiveGrey shape;
    shape.side = side;
    shape.acScans = scans;
    shape.commentBytes = (side / 8) * (side / 8) / 8 + 1;
    return gfxfixtures::progressiveGreyJpeg(shape);
}

// A GIF whose screen claims width x height, padded to `size` bytes.
QByteArray gifClaiming(int width, int height, int size) {
    QByteArray gif("GIF89a", 6);
    gif += QByteArray(1, char(width & 0xFF)) + QByteArray(1, char(width >> 8));
    gif += QByteArray(1, char(height & 0xFF)) + QByteArray(1, char(height >> 8));
    gif += QByteArray("\x80\x00\x00", 3) + QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    gif += QByteArray("\x02\x02\x4c\x01\x00\x3b", 6);
    return gif + QByteArray(size - gif.size(), '\0');
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    EXPECT_EQ(encoders::encodePng(image, 96, 96, &png), GraphicsStatus::Ok);
    return png;
}

} // namespace

class DecodeBudgetTest : public MachineTest {};

// What a picture may claim grows with its file; below a megabyte it is
// what 256 MB can decode, so no small file costs more whatever it says.
TEST_F(DecodeBudgetTest, ASmallFileCannotClaimMoreThanItsBudget) {
    EXPECT_EQ(mostPixelsForFile(200), mostPixelsForFile(1024 * 1024));
    EXPECT_EQ(workBudgetBytes(4 * 1024 * 1024), 4 * workBudgetBytes(1024 * 1024));
    const qint64 smallest = mostPixelsForFile(0);
    EXPECT_LE(smallest * decodeBytesPerPixel, 256LL * 1024 * 1024);
    const struct {
        const char* what;
        QByteArray bytes;
        QSize measured;
    } cases[] = {
        {"arithmetic 20000 x 20000 in 300 bytes",
         testpictures::arithmeticJpeg(20000, 20000),
         {0, 0}},
        {"arithmetic 19750 x 15617", testpictures::arithmeticJpeg(19750, 15617), {0, 0}},
        {"arithmetic 4000 x 3000", testpictures::arithmeticJpeg(4000, 3000), {4000, 3000}},
        {"GIF 10000 x 10000 in 9 KB", gifClaiming(10000, 10000, 9 * 1024), {0, 0}},
        {"GIF 4000 x 3000 in 9 KB", gifClaiming(4000, 3000, 9 * 1024), {4000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader header = readPictureHeader(MemorySource(c.bytes));
        EXPECT_EQ(QSize(header.width, header.height), c.measured);
        EXPECT_EQ(header.status,
                  c.measured.isEmpty() ? GraphicsStatus::OutOfMemory : GraphicsStatus::Ok);
        const QString path = writeFile(QStringLiteral("C:\\big\\claim"), c.bytes);
        EXPECT_EQ(pictureSize(path), c.measured);
    }
}

// Each scan is a pass over the whole frame: a small file of a large frame
// gets the passes its budget pays for and no more, in the decode and in the
// lossless turn alike.
TEST_F(DecodeBudgetTest, ScansAreBoundedByWhatTheFileAllows) {
    const int side = 2048; // 4 megapixels, well inside a small file's budget
    const qint64 passes = scanPassesPerBudget * mostPixelsForFile(0) / (qint64(side) * side);
    const struct {
        int scans;
        bool decodes;
    } cases[] = {{10, true}, {int(passes) + 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        const QByteArray bytes = progressiveWithScans(side, c.scans);
        ASSERT_LT(bytes.size(), 1024 * 1024);
        const QString path = writeFile(QStringLiteral("C:\\big\\scans.jpg"), bytes);
        const Bitmap bitmap = Bitmap::fromFile(path);
        ASSERT_EQ(bitmap.size(), QSize(side, side));
        EXPECT_EQ(bitmap.decodeStatus() == GraphicsStatus::Ok, c.decodes);
        EXPECT_EQ(loadPictureForDisplay(path, {64, 64}).isNull(), !c.decodes);
        QByteArray turned;
        EXPECT_EQ(jpeg::transform(bytes, jpeg::Transform::Rotate90, &turned) == GraphicsStatus::Ok,
                  c.decodes);
    }
}

// libpng reads a chunk whole at the length it claims before looking at it:
// a text chunk after the pixels that claims 2 GB never reaches it, and the
// pixels before it still show.
TEST_F(DecodeBudgetTest, AChunkClaimingGigabytesNeverReachesTheDecoder) {
    QByteArray png = pngOf(photoLike(16, 12).convertToFormat(QImage::Format_RGB32));
    ASSERT_TRUE(png.endsWith(QByteArray("IEND\xAE\x42\x60\x82", 8)));
    png.chop(12);
    png += bigEndian32(0x7FFFFFF0u) + QByteArray("tEXtComment\0claims two gigabytes", 32);
    EXPECT_LT(png.size(), 1024);
    const QString path = writeFile(QStringLiteral("C:\\big\\text.png"), png);
    EXPECT_EQ(pictureSize(path), QSize(16, 12));
    const Bitmap bitmap = Bitmap::fromFile(path);
    EXPECT_EQ(bitmap.pixels().size(), QSize(16, 12));
    EXPECT_EQ(bitmap.decodeStatus(), GraphicsStatus::Ok);
}

// Qt's allocation limit is one for the process: a small picture decoding on
// another thread must not lower it under a large one being read.
TEST_F(DecodeBudgetTest, PicturesDecodingSideBySideKeepTheirAllocationLimits) {
    const QByteArray large = pngOf(photoLike(1600, 1200).convertToFormat(QImage::Format_RGB32));
    const QByteArray small = pngOf(photoLike(8, 8).convertToFormat(QImage::Format_RGB32));
    writeFile(QStringLiteral("C:\\side\\large.png"), large);
    writeFile(QStringLiteral("C:\\side\\small.png"), small);
    std::vector<std::future<bool>> decodes;
    for (int i = 0; i < 64; ++i) {
        const bool big = i % 4 == 0;
        decodes.push_back(std::async(std::launch::async, [big] {
            const QString path =
                big ? QStringLiteral("C:\\side\\large.png") : QStringLiteral("C:\\side\\small.png");
            return !loadPictureForDisplay(path, {64, 64}).isNull();
        }));
    }
    int failed = 0;
    for (auto& decode : decodes)
        failed += decode.get() ? 0 : 1;
    EXPECT_EQ(failed, 0);
}
