// Writes the seed corpus of each fuzz target into FUZZ_FOLDER/TARGET/seeds:
// small, well-formed files of every kind the target reads, so the fuzzer
// starts from inside each format instead of guessing its magic numbers.
//   make_fuzz_seeds FUZZ_FOLDER
#include "ExifFixture.h"
#include "gfx/Decoding.h"
#include "gfx/Encoders.h"
#include "gfx/JpegCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

using namespace exiffixture;
namespace gfx = host::gfx;

namespace {

// The fuzz folder from the command line; main sets it before the first seed is written.
QString root;
// Counts every file written, including the copies made for picture_header.
int written = 0;

// Writes one seed, creating its folders when needed and replacing a file of the same name. A
// failed open or a short write ends the whole program with status 1, so a truncated seed never
// goes unnoticed.
void seed(const char* target, const QString& name, const QByteArray& bytes) {
    const QString folder =
        root + QLatin1Char('/') + QLatin1String(target) + QStringLiteral("/seeds");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    ++written;
}

// Draws a test pattern: red grows with x, green with y, and blue follows their exclusive or. At
// 8,3 blue is 11 * 16 = 176. Alpha varies only when ARGB32 is asked for (x = 7 gives 280 % 256 =
// 24); otherwise it is 255. Drawing is done in ARGB32 and converted at the end, so setPixel can
// take colours whatever the final format is.
QImage picture(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / width, y * 255 / height, (x ^ y) * 16 % 256,
                                 format == QImage::Format_ARGB32 ? (x * 40) % 256 : 255));
    return image.convertToFormat(format);
}

// Encodes through Qt's own writer, as a second source of files beside the program's encoders. A
// negative compression leaves the writer's default in place; the raw TIFF seeds pass 0.
QByteArray withQt(const QImage& image, const char* format, int compression = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    writer.write(image);
    return bytes;
}

// Builds the directory tree from the inside out, because each directory is copied into its parent
// and must be complete by then. The order only selects the maker's text here; the byte order is
// applied when the same value is given to tiff().
Directory camera(Order order) {
    Directory exif;
    // The comment entry passes its length because the text holds zero bytes, at the first of which
    // QByteArray would otherwise stop. The 18 bytes are an 8 byte prefix, 9 characters and the
    // closing zero.
    exif.entries = {rational(0x829A, 1, 60),
                    rational(0x829D, 28, 10),
                    shortValue(0x8822, 2),
                    shortValue(0x8827, 100),
                    undefined(0x9000, "0220"),
                    ascii(0x9003, "2005:07:14 10:30:00"),
                    rational(0x9102, 2, 1),
                    rational(0x9201, 6, 1),
                    rational(0x9202, 3, 1),
                    signedRational(0x9204, -1, 3),
                    shortValue(0x9209, 1),
                    rational(0x920A, 58, 10),
                    undefined(0x9286, QByteArray("ASCII\0\0\0holiday  ", 18)),
                    longValue(0xA002, 640),
                    longValue(0xA003, 480),
                    rational(0xA20E, 2272000, 280),
                    shortValue(0xA210, 2)};
    Directory interop;
    interop.entries = {ascii(0x0001, "R98")};
    exif.subdirectories = {{0xA005, interop}};
    Directory first;
    first.entries = {ascii(0x010F, order == Order::Intel ? "Canon" : "NIKON CORPORATION"),
                     ascii(0x0110, "Camera Model 1"),
                     shortValue(0x0112, 1),
                     rational(0x011A, 72, 1),
                     rational(0x011B, 72, 1),
                     shortValue(0x0128, 2)};
    first.subdirectories = {{0x8769, exif}};
    // The thumbnail sits in a second directory, reached through the first one's next link.
    first.next = std::make_shared<Directory>();
    first.next->thumbnail = QByteArray::fromHex("ffd8ffdb0004ffd9");
    return first;
}

// Encodes a picture as JPEG, with the EXIF block in a marker of its own unless it is empty. A
// failure ends the program, unlike the other encoders in pictureSeeds, whose failed seeds are left
// out.
QByteArray encodedJpeg(const QImage& image, int quality, const QByteArray& exifBlock = {}) {
    gfx::jpeg::EncodeOptions options;
    options.quality = quality;
    if (!exifBlock.isEmpty())
        options.markers.push_back({0xE1, QByteArray("Exif\0\0", 6) + exifBlock});
    QByteArray bytes;
    if (gfx::jpeg::encode(image, options, &bytes) != gfx::GraphicsStatus::Ok) {
        std::fprintf(stderr, "cannot encode a seed picture\n");
        std::exit(1);
    }
    return bytes;
}

// Most of these files are assembled segment by segment, so the reader meets both byte orders, a
// file with a comment but no EXIF block, and a looping directory chain. The last one is a really
// encoded picture that carries EXIF data.
void exifSeeds() {
    seed("exif", "camera-intel.jpg", jpeg(exifSegment(tiff(Order::Intel, camera(Order::Intel)))));
    seed("exif", "camera-motorola.jpg",
         jpeg(exifSegment(tiff(Order::Motorola, camera(Order::Motorola)))));
    seed("exif", "comment.jpg",
         jpeg(segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) +
              segment(0xFE, "Taken at the\r\nharbour") + segment(0xED, "Photoshop 3.0")));
    seed("exif", "grey-progressive.jpg",
         QByteArray::fromHex("ffd8") + frameSegment(31, 17, 1, 0xC2) + scanSegment());
    Directory cycle;
    cycle.entries = {shortValue(0x0112, 3)};
    QByteArray looped = tiff(Order::Intel, cycle);
    // The only entry is a short value, which fits inside the entry itself, so the next link is the
    // last four bytes. Offset 8, in Intel byte order, lies right behind the TIFF header.
    looped.replace(looped.size() - 4, 4, QByteArray("\x08\0\0\0", 4)); // next link to itself
    seed("exif", "cyclic.jpg", jpeg(exifSegment(looped)));
    seed("exif", "encoded.jpg",
         encodedJpeg(picture(16, 16, QImage::Format_RGB32), 75,
                     tiff(Order::Intel, camera(Order::Intel))));
}

void pictureSeeds() {
    struct Shape {
        int width, height;
        QImage::Format format;
        const char* name;
    };
    // The sizes cover a single pixel, exactly one 8 x 8 JPEG block, and odd sides that leave
    // blocks partly filled.
    const Shape shapes[] = {{1, 1, QImage::Format_RGB32, "1x1"},
                            {8, 8, QImage::Format_RGB32, "8x8"},
                            {17, 9, QImage::Format_ARGB32, "17x9-alpha"},
                            {12, 5, QImage::Format_Grayscale8, "12x5-grey"},
                            {9, 9, QImage::Format_Indexed8, "9x9-indexed"}};
    for (const Shape& shape : shapes) {
        // The indexed picture goes through RGB32 first, so the palette is made from a picture
        // without an alpha channel.
        const QImage image = shape.format == QImage::Format_Indexed8
                                 ? picture(shape.width, shape.height, QImage::Format_RGB32)
                                       .convertToFormat(QImage::Format_Indexed8)
                                 : picture(shape.width, shape.height, shape.format);
        const QString name = QLatin1String(shape.name);
        QByteArray bytes;
        // JPEG has no alpha channel, so it gets this copy, as does the GIF encoder.
        const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
        seed("decode_jpeg", name + QStringLiteral("-q75.jpg"), encodedJpeg(opaque, 75));
        seed("decode_jpeg", name + QStringLiteral("-q95.jpg"), encodedJpeg(opaque, 95));
        if (gfx::encoders::encodePng(gfx::toStoredFormat(image), 96, 96, &bytes) ==
            gfx::GraphicsStatus::Ok)
            seed("decode_png", name + QStringLiteral(".png"), bytes);
        if (gfx::encoders::encodeGif(opaque, &bytes) == gfx::GraphicsStatus::Ok)
            seed("decode_gif", name + QStringLiteral(".gif"), bytes);
        if (gfx::encoders::encodeBmp(gfx::toStoredFormat(image), 96, 96, &bytes) ==
            gfx::GraphicsStatus::Ok)
            seed("decode_bmp", name + QStringLiteral(".bmp"), bytes);
        if (gfx::encoders::encodeTiff(gfx::toStoredFormat(image), 72, 72, &bytes) ==
            gfx::GraphicsStatus::Ok)
            seed("decode_tiff", name + QStringLiteral("-lzw.tif"), bytes);
        seed("decode_tiff", name + QStringLiteral("-raw.tif"), withQt(image, "tiff", 0));
        seed("decode_bmp", name + QStringLiteral("-qt.bmp"), withQt(image, "bmp"));
    }
    seed("decode_jpeg", "exif.jpg",
         encodedJpeg(picture(16, 16, QImage::Format_RGB32), 75,
                     tiff(Order::Motorola, camera(Order::Motorola))));
    // The header check sees one of each.
    for (const char* target :
         {"decode_jpeg", "decode_png", "decode_gif", "decode_bmp", "decode_tiff"}) {
        // Reads back what the loop above has written, so it must come after it. The first three
        // names in sorted order are copied; for PNG in a fresh folder these are 12x5-grey,
        // 17x9-alpha and 1x1. The differing extensions keep the formats from overwriting each
        // other in the shared folder.
        QDir folder(root + QLatin1Char('/') + QLatin1String(target) + QStringLiteral("/seeds"));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString& name : names.mid(0, 3)) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::ReadOnly);
            seed("picture_header", name, file.readAll());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is created, which reads it to choose its platform;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the seeds are made, since Qt finds its image plugins, TIFF among them,
    // through it.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    exifSeeds();
    pictureSeeds();
    std::printf("%d seeds written\n", written);
    return 0;
}
