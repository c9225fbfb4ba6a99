#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Decoding.h"
#include "gfx/Encoders.h"
#include "gfx/JpegCodec.h"

#include <QTransform>

using namespace host::gfx;
using gfxfixtures::jpegOf;
using gfxfixtures::largestDifference;
using gfxfixtures::photoLike;

namespace {

QUuid jpegEncoder() {
    return findImageEncoder("image/jpeg")->clsid;
}

EncoderParameters turn(long value) {
    EncoderParameters parameters;
    parameters.transformation = value;
    return parameters;
}

// Saves the picture at `from` turned into `to` and loads the result.
Bitmap turned(const QString& from, const QString& to, long value) {
    EXPECT_EQ(Bitmap::fromFile(from).save(to, jpegEncoder(), turn(value)), GraphicsStatus::Ok);
    return Bitmap::fromFile(to);
}

} // namespace

class JpegTransformTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        EXPECT_TRUE(host::files::createFolder("C:\\t").ok());
    }
    void turnsAsNamed(const QImage& picture);
};

// A picture this large is written with restart intervals at its rows of
// blocks, and its blocks are read strip by strip on the free cores; what a
// turn writes has none, and is read whole when it is turned again.
const QSize kInStrips(1024, 1008);

// Blocks move without being decoded, so four quarter turns, or any flip
// done twice, give back the very same coefficients and so the same pixels.
TEST_F(JpegTransformTest, TurnsOfAnAlignedPictureAreLossless) {
    struct Case {
        const char* what;
        long value;
        int times;
    } cases[] = {
        {"four quarter turns", TransformRotate90, 4},
        {"four three-quarter turns", TransformRotate270, 4},
        {"two half turns", TransformRotate180, 2},
        {"two horizontal flips", TransformFlipHorizontal, 2},
        {"two vertical flips", TransformFlipVertical, 2},
    };
    for (const QSize size : {QSize(64, 48), kInStrips})
        for (int quality : {75, 100}) { // chroma halved, and at full resolution
            writeFile("C:\\t\\start.jpg",
                      jpegOf(photoLike(size.width(), size.height()), quality, 180));
            const QImage original = Bitmap::fromFile("C:\\t\\start.jpg").pixels();
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << size.width() << " x "
                                                << size.height() << ", quality " << quality);
                EXPECT_TRUE(host::files::copyFile("C:\\t\\start.jpg", "C:\\t\\a.jpg",
                                                  host::files::CopyMode::Overwrite)
                                .ok());
                for (int i = 0; i < c.times; ++i)
                    turned("C:\\t\\a.jpg", "C:\\t\\a.jpg", c.value);
                const Bitmap back = Bitmap::fromFile("C:\\t\\a.jpg");
                EXPECT_EQ(largestDifference(back.pixels(), original), 0);
                EXPECT_DOUBLE_EQ(back.horizontalResolution(), 180);
            }
        }
}

// The turn goes the right way: 90 is clockwise, and a flip mirrors.
TEST_F(JpegTransformTest, EachValueTurnsOrFlipsAsNamed) {
    for (const QSize size : {QSize(64, 48), kInStrips}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        turnsAsNamed(photoLike(size.width(), size.height()));
    }
}

void JpegTransformTest::turnsAsNamed(const QImage& picture) {
    writeFile("C:\\t\\start.jpg", jpegOf(picture, 100));
    const QImage decoded = Bitmap::fromFile("C:\\t\\start.jpg").pixels();
    struct Case {
        long value;
        QImage expected;
    } cases[] = {
        {TransformRotate90, decoded.transformed(QTransform().rotate(90))},
        {TransformRotate180, decoded.mirrored(true, true)},
        {TransformRotate270, decoded.transformed(QTransform().rotate(270))},
        {TransformFlipHorizontal, decoded.mirrored(true, false)},
        {TransformFlipVertical, decoded.mirrored(false, true)},
    };
    for (const Case& c : cases) {
        const Bitmap result = turned("C:\\t\\start.jpg", "C:\\t\\out.jpg", c.value);
        ASSERT_EQ(result.size(), c.expected.size()) << c.value;
        // Turned blocks decode with their own rounding, a step or two apart.
        EXPECT_LE(largestDifference(result.pixels(), c.expected), 3) << c.value;
    }
}

// Sides that are not whole blocks cannot move losslessly; the picture is
// then turned as pixels and written at quality 100, whole, markers kept.
TEST_F(JpegTransformTest, UnalignedPicturesKeepEveryEdgeAndMarker) {
    host::gfx::jpeg::EncodeOptions options;
    options.quality = 85;
    options.markers.push_back({0xFE, QByteArray("kept comment")});
    QByteArray bytes;
    ASSERT_EQ(host::gfx::jpeg::encode(photoLike(50, 30), options, &bytes), GraphicsStatus::Ok);
    writeFile("C:\\t\\odd.jpg", bytes);
    const Bitmap result = turned("C:\\t\\odd.jpg", "C:\\t\\odd90.jpg", TransformRotate90);
    EXPECT_EQ(result.size(), QSize(30, 50));
    const QByteArray written = readFile("C:\\t\\odd90.jpg");
    EXPECT_TRUE(written.contains("kept comment"));
    for (const auto& table : gfxfixtures::quantisationTables(written))
        for (int value : table)
            EXPECT_EQ(value, 1);
    const QImage expected =
        Bitmap::fromFile("C:\\t\\odd.jpg").pixels().transformed(QTransform().rotate(90));
    EXPECT_LE(largestDifference(result.pixels(), expected), 3);

    // An aligned picture keeps its markers through the lossless path too.
    options.quality = 100;
    ASSERT_EQ(host::gfx::jpeg::encode(photoLike(32, 32), options, &bytes), GraphicsStatus::Ok);
    writeFile("C:\\t\\even.jpg", bytes);
    turned("C:\\t\\even.jpg", "C:\\t\\even90.jpg", TransformRotate90);
    EXPECT_TRUE(readFile("C:\\t\\even90.jpg").contains("kept comment"));
}

// A picture drawn in memory has no compressed blocks to move: its pixels
// are turned instead.
TEST_F(JpegTransformTest, PicturesInMemoryTurnTheirPixels) {
    const Bitmap drawn = Bitmap::fromImage(photoLike(40, 20));
    ASSERT_EQ(drawn.save("C:\\t\\drawn.jpg", jpegEncoder(), turn(TransformRotate270)),
              GraphicsStatus::Ok);
    const Bitmap back = Bitmap::fromFile("C:\\t\\drawn.jpg");
    EXPECT_EQ(back.size(), QSize(20, 40));
    EXPECT_LE(
        largestDifference(back.pixels(), photoLike(40, 20).transformed(QTransform().rotate(270))),
        12);
}

namespace {

// A progressive 16 x 16 grey JPEG whose quantisation table changes between
// its two scans, with junk bytes before its first Huffman table: libjpeg
// warns about the junk, then refuses to carry the changed table over, and
// the turn fails with its warning still standing.
QByteArray progressiveWithChangedTable() {
    gfxfixtures::ProgressiveGrey shape;
    shape.side = 16;
    shape.beforeTables = QByteArray("\x12\x34\x56", 3);
    shape.afterFirstScan = QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x02');
    return gfxfixtures::progressiveGreyJpeg(shape);
}

} // namespace

TEST_F(JpegTransformTest, AFailedLosslessTurnNeverWritesGarbageOverThePicture) {
    writeFile("C:\\t\\odd.jpg", progressiveWithChangedTable());
    for (long value : {TransformRotate90, TransformRotate180, TransformFlipHorizontal}) {
        const Bitmap back = turned("C:\\t\\odd.jpg", "C:\\t\\out.jpg", value);
        ASSERT_EQ(back.size(), QSize(16, 16)) << value;
        EXPECT_EQ(back.pixels().size(), QSize(16, 16)) << value;
        EXPECT_TRUE(readsBackAs(readFile("C:\\t\\out.jpg"), QSize(16, 16))) << value;
    }
}

TEST_F(JpegTransformTest, OnlyWholePicturesOfTheExpectedSizeReadBack) {
    const QByteArray jpeg = jpegOf(photoLike(64, 48), 90);
    QByteArray png;
    EXPECT_EQ(encoders::encodePng(photoLike(20, 10), 96, 96, &png), GraphicsStatus::Ok);
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;
        bool whole;
    } cases[] = {
        {"a JPEG", jpeg, {64, 48}, true},
        {"a JPEG of another size", jpeg, {48, 64}, false},
        {"a JPEG cut short", jpeg.left(jpeg.size() * 2 / 3), {64, 48}, false},
        {"a never-written buffer", QByteArray(4096, '\0'), {64, 48}, false},
        {"a PNG", png, {20, 10}, true},
        {"a PNG cut short", png.left(png.size() - 30), {20, 10}, false},
        {"nothing", QByteArray(), {64, 48}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readsBackAs(c.bytes, c.size), c.whole) << c.what;
}
