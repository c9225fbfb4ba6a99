// A picture written anew from pixels keeps the EXIF record of the JPEG it
// came from, made true of what is written: camera records built byte by
// byte in both byte orders, hostile records, the segment put in place, and
// the bitmaps that carry a record through an edit, a turn and a new canvas.

#include "gfx/ExifRecord.h"

#include "ExifFixture.h"
#include "GfxFixtures.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"
#include "gfx/JpegCodec.h"

using namespace host::gfx;
using namespace exiffixture;

namespace {

const QByteArray& kThumbnail = kCameraThumbnail;
const QByteArray& kMakerNote = kCameraMakerNote;

QByteArray recordOf(const QByteArray& tiffBytes) {
    return QByteArray("Exif\0\0", 6) + tiffBytes;
}

void expectCameraFieldsKept(const ReadBack& read, const char* what) {
    ASSERT_TRUE(read.ok) << what;
    EXPECT_EQ(read.texts.at(0x010F), QByteArray("Canon")) << what;
    EXPECT_EQ(read.texts.at(0x0110), QByteArray("Canon PowerShot A80")) << what;
    EXPECT_EQ(read.texts.at(0x9003), QByteArray("2005:07:14 10:30:00")) << what;
    EXPECT_EQ(read.first.at(0x0112), 1u) << what;
    EXPECT_EQ(read.nextLink, 0u) << what << ": the thumbnail's directory is no longer linked";
}

TEST(ExifRecordTest, ACameraRecordDescribesThePixelsWritten) {
    for (Order order : {Order::Intel, Order::Motorola}) {
        const char* what = order == Order::Intel ? "Intel" : "Motorola";
        const QByteArray original = recordOf(cameraTiff(order));
        const QByteArray fitted = exifRecordForPixels(original, QSize(800, 600));
        const ReadBack read = readBack(fitted);
        expectCameraFieldsKept(read, what);
        EXPECT_EQ(read.exif.at(0xA002), 800u) << what;
        EXPECT_EQ(read.exif.at(0xA003), 600u) << what;
        EXPECT_EQ(read.exifFormat.at(0xA003), 3u) << what << ": a short where one does";
        // The thumbnail, which lay at the end, is gone with its directory;
        // everything before it keeps its place, the maker note included.
        EXPECT_EQ(fitted.indexOf(kThumbnail), -1) << what;
        const qsizetype maker = original.indexOf(kMakerNote);
        ASSERT_GT(maker, 0);
        EXPECT_EQ(fitted.indexOf(kMakerNote), maker) << what;
        EXPECT_LT(fitted.size(), original.size() - kThumbnail.size()) << what;
        EXPECT_EQ(exifRecordForPixels(fitted, QSize(800, 600)), fitted) << what;
    }
}

TEST(ExifRecordTest, SidesBeyondAShortAndBytesPastTheThumbnail) {
    const QByteArray original = recordOf(cameraTiff(Order::Intel));
    const ReadBack wide = readBack(exifRecordForPixels(original, QSize(3, 70000)));
    EXPECT_EQ(wide.exif.at(0xA003), 70000u);
    EXPECT_EQ(wide.exifFormat.at(0xA003), 4u) << "widened to a long in the same four bytes";

    // Bytes nothing points to after the thumbnail (another program's): the
    // thumbnail is cleared where it lies, and the record keeps its length.
    const QByteArray trailing = original + QByteArray("someone else's bytes");
    const QByteArray fitted = exifRecordForPixels(trailing, QSize(8, 6));
    EXPECT_EQ(fitted.size(), trailing.size());
    EXPECT_EQ(fitted.indexOf(kThumbnail), -1);
    EXPECT_TRUE(fitted.endsWith("someone else's bytes"));
    expectCameraFieldsKept(readBack(fitted), "trailing bytes");
}

TEST(ExifRecordTest, ARecordWhoseDirectoriesCannotBeReadIsDropped) {
    QByteArray badLink = recordOf(cameraTiff(Order::Intel));
    const qsizetype link = badLink.indexOf(QByteArray::fromHex("69870400")); // tag 0x8769, long
    ASSERT_GT(link, 0);
    badLink.replace(link + 8, 4, QByteArray::fromHex("ffff0000"));
    QByteArray overrun = recordOf(cameraTiff(Order::Intel));
    overrun[6 + 8] = char(0xFF); // the first directory claims 255 entries
    const struct {
        const char* what;
        QByteArray record;
    } cases[] = {
        {"empty", QByteArray()},
        {"no EXIF start", QByteArray("Exif\0X", 6) + cameraTiff(Order::Intel)},
        {"no byte order", recordOf(QByteArray("XX") + cameraTiff(Order::Intel).mid(2))},
        {"not 42", recordOf(QByteArray::fromHex("4949002b08000000"))},
        {"first directory past the end", recordOf(QByteArray::fromHex("49492a00ff000000"))},
        {"entries past the end", overrun},
        {"a sub-directory link past the end", badLink},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exifRecordForPixels(c.record, QSize(8, 6)).isEmpty()) << c.what;
    EXPECT_TRUE(exifRecordForPixels(recordOf(cameraTiff(Order::Intel)), QSize(0, 6)).isEmpty());
}

TEST(ExifRecordTest, TheSegmentTakesThePlaceOfTheOldOnes) {
    const QByteArray picture = gfxfixtures::jpegOf(gfxfixtures::photoLike(16, 8), 90);
    const QByteArray jfif = gfxfixtures::jpegSegments(picture).front().data;
    ASSERT_TRUE(jfif.startsWith("JFIF"));
    const QByteArray body = picture.mid(2 + 2 + 2 + jfif.size()); // past the JFIF segment
    const QByteArray oldExif = segment(0xE1, recordOf(QByteArray("MM\0\x2a", 4)));
    const QByteArray xmp = segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
    const QByteArray comment = segment(0xFE, "a comment");
    const QByteArray soi = QByteArray::fromHex("ffd8");
    const QByteArray jfifSegment = segment(0xE0, jfif);
    const QByteArray record = recordOf("new record");
    const QByteArray newExif = segment(0xE1, record);
    const struct {
        const char* what;
        QByteArray file;
        QByteArray record;
        QByteArray expected;
    } cases[] = {
        {"after the JFIF segment, the old one gone, the others kept",
         soi + jfifSegment + oldExif + xmp + comment + body, record,
         soi + jfifSegment + newExif + xmp + comment + body},
        {"right after the start without JFIF", soi + comment + oldExif + body, record,
         soi + newExif + comment + body},
        {"an empty record removes it", soi + jfifSegment + oldExif + xmp + body, QByteArray(),
         soi + jfifSegment + xmp + body},
        {"not a JPEG", QByteArray("GIF89a..."), record, QByteArray("GIF89a...")},
        {"a segment longer than the file", soi + QByteArray::fromHex("ffe1ffff00"), record,
         soi + QByteArray::fromHex("ffe1ffff00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withExifRecord(c.file, c.record), c.expected) << c.what;
}

class ExifCarryTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_TRUE(host::files::createFolder(QStringLiteral("C:\\Pics")).ok());
        camera_ = writeFile(QStringLiteral("C:\\Pics\\camera.jpg"),
                            withExifSegment(gfxfixtures::jpegOf(gfxfixtures::photoLike(32, 16), 90),
                                            cameraTiff(Order::Motorola)));
    }
    static QUuid encoder(const char* mime) { return findImageEncoder(mime)->clsid; }
    QString camera_;
};

TEST_F(ExifCarryTest, AnEditedOrTurnedJpegKeepsItsRecord) {
    Bitmap edited = Bitmap::fromFile(camera_);
    ASSERT_FALSE(edited.exifRecord().isEmpty());
    {
        Graphics surface(edited);
        ASSERT_EQ(surface.drawImage(Bitmap::fromImage(gfxfixtures::photoLike(8, 8, 2)),
                                    QRectF(0, 0, 8, 8)),
                  GraphicsStatus::Ok);
    }
    ASSERT_EQ(edited.save(QStringLiteral("C:\\Pics\\edited.jpg"), encoder("image/jpeg")),
              GraphicsStatus::Ok);
    const ReadBack read =
        readBack(exifRecordOfFile(readFile(QStringLiteral("C:\\Pics\\edited.jpg"))));
    expectCameraFieldsKept(read, "edited");
    EXPECT_EQ(read.exif.at(0xA002), 32u);
    EXPECT_EQ(read.exif.at(0xA003), 16u);

    // A lossless turn keeps every segment but the record, which it fits.
    EncoderParameters turn;
    turn.transformation = TransformRotate90;
    const Bitmap loaded = Bitmap::fromFile(camera_);
    ASSERT_EQ(loaded.save(QStringLiteral("C:\\Pics\\turned.jpg"), encoder("image/jpeg"), turn),
              GraphicsStatus::Ok);
    const QByteArray turned = readFile(QStringLiteral("C:\\Pics\\turned.jpg"));
    const ReadBack turnedRead = readBack(exifRecordOfFile(turned));
    expectCameraFieldsKept(turnedRead, "turned");
    EXPECT_EQ(turnedRead.exif.at(0xA002), 16u);
    EXPECT_EQ(turnedRead.exif.at(0xA003), 32u);
    EXPECT_EQ(turned.count(QByteArray("Exif\0\0", 6)), 1);
    EXPECT_EQ(turned.indexOf(kThumbnail), -1);
}

// A turn for a save reads its bytes back as the encoder writes them, its
// record fitted into the header on the way: the bytes are those of the
// same turn with the record fitted after it, and they were read back (a
// turn whose reading failed would be made again the other way, unseen
// but for the time). A camera's picture that begins with its record, and
// one large enough to be read in strips whose JFIF segment comes first and
// whose comments make a header larger than a piece of what the encoder
// hands on; and a save writes those bytes.
TEST_F(ExifCarryTest, ATurnForASaveIsReadBackAsItIsWritten) {
    host::gfx::jpeg::EncodeOptions options;
    options.quality = 100; // and its blocks' data several pieces more
    for (int i = 0; i < 20; ++i)
        options.markers.push_back({0xFE, QByteArray(60000, char('a' + i))});
    QByteArray large;
    ASSERT_EQ(host::gfx::jpeg::encode(gfxfixtures::photoLike(2048, 1024), options, &large),
              GraphicsStatus::Ok);
    const qsizetype afterJfif = 4 + ((uchar(large[4]) << 8) | uchar(large[5]));
    large = large.left(afterJfif) + exifSegment(cameraTiff(Order::Intel)) + large.mid(afterJfif);
    const QString largeFile = writeFile(QStringLiteral("C:\\Pics\\large.jpg"), large);
    using host::gfx::jpeg::Transform;
    for (const QString& path : {camera_, largeFile}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readFile(path);
        const QSize size = Bitmap::fromFile(path).size();
        for (const Transform transform : {Transform::Rotate90, Transform::FlipVertical}) {
            host::gfx::jpeg::TurnCheck check;
            check.size = transform == Transform::Rotate90 ? size.transposed() : size;
            check.exifRecord = exifRecordForPixels(exifRecordOfFile(bytes), check.size);
            check.readBackAsked = true;
            QByteArray readBack, plain;
            ASSERT_EQ(host::gfx::jpeg::transform(bytes, transform, &readBack, &check),
                      GraphicsStatus::Ok);
            EXPECT_TRUE(check.readBack);
            ASSERT_EQ(host::gfx::jpeg::transform(bytes, transform, &plain), GraphicsStatus::Ok);
            EXPECT_EQ(readBack, withExifRecord(plain, check.exifRecord));
        }
        EncoderParameters turn;
        turn.transformation = TransformRotate90;
        const Bitmap loaded = Bitmap::fromFile(path);
        QByteArray inMemory;
        ASSERT_EQ(loaded.encode(encoder("image/jpeg"), turn, &inMemory), GraphicsStatus::Ok);
        ASSERT_EQ(loaded.save(QStringLiteral("C:\\Pics\\out.jpg"), encoder("image/jpeg"), turn),
                  GraphicsStatus::Ok);
        EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\out.jpg")), inMemory);
    }
}

TEST_F(ExifCarryTest, ARecordGoesOnlyWhereItIsGivenAndOnlyIntoAJpeg) {
    const Bitmap loaded = Bitmap::fromFile(camera_);
    // Another format carries none.
    ASSERT_EQ(loaded.save(QStringLiteral("C:\\Pics\\copy.png"), encoder("image/png")),
              GraphicsStatus::Ok);
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\copy.png")).indexOf("Canon"), -1);
    // A new canvas has none until it is given one.
    Bitmap canvas(20, 10, PixelFormat::Rgb24);
    ASSERT_EQ(canvas.save(QStringLiteral("C:\\Pics\\plain.jpg"), encoder("image/jpeg")),
              GraphicsStatus::Ok);
    EXPECT_TRUE(exifRecordOfFile(readFile(QStringLiteral("C:\\Pics\\plain.jpg"))).isEmpty());
    canvas.setExifRecord(loaded.exifRecord());
    ASSERT_EQ(canvas.save(QStringLiteral("C:\\Pics\\given.jpg"), encoder("image/jpeg")),
              GraphicsStatus::Ok);
    const ReadBack read =
        readBack(exifRecordOfFile(readFile(QStringLiteral("C:\\Pics\\given.jpg"))));
    expectCameraFieldsKept(read, "given");
    EXPECT_EQ(read.exif.at(0xA002), 20u);
    EXPECT_EQ(read.exif.at(0xA003), 10u);
}

TEST_F(ExifCarryTest, AnyPictureTurnsItsPixels) {
    QImage columns(3, 2, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            columns.setPixel(x, y, qRgb(x * 100, y * 100, 50));
    Bitmap picture = Bitmap::fromImage(columns);
    ASSERT_EQ(picture.rotateFlip(TransformRotate90), GraphicsStatus::Ok);
    EXPECT_EQ(picture.size(), QSize(2, 3));
    EXPECT_EQ(picture.pixels().convertToFormat(QImage::Format_RGB32),
              columns.transformed(QTransform().rotate(90)));
    EXPECT_EQ(picture.rotateFlip(12), GraphicsStatus::InvalidParameter);
}

} // namespace
