/*
 * Lists the image encoders and turns a QImage into the bytes of a BMP, GIF, PNG or TIFF file. A
 * codec is found by its MIME type, kindOf turns its class id into a Kind, and the encode functions
 * fill a byte array and report a status. BMP bytes are laid out with the help of DeviceBits, GIF
 * goes through a reduced palette and giflib, and PNG and TIFF share writeWithQt.
 */
#include "Encoders.h"

#include "DeviceBits.h"
#include "Palette.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <cstring>
#include <gif_lib.h>

namespace host::gfx {

namespace {

// A version 5 UUID is a hash of the namespace and the name, so an encoder has the same id in every
// run.
QUuid encoderId(const char* name) {
    // Our own fixed ids, derived from the MIME type in a namespace of the
    // program's; callers only compare them.
    static const QUuid space(0x6f7276a1, 0x6e65, 0x4766, 0x80, 0x78, 0x67, 0x66, 0x78, 0x65, 0x6e,
                             0x63);
    return QUuid::createUuidV5(space, QByteArray(name));
}

// An inch is 0.0254 m: 96 dpi is 3779.53 dots per metre and rounds to 3780.
int dotsPerMetre(double dpi) {
    return int(std::lround(dpi / 0.0254));
}

// The output callback for giflib: UserData is the byte array given to EGifOpen, and returning the
// full length reports that nothing was left unwritten.
int writeToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

GraphicsStatus writeWithQt(const QImage& image, const char* format, int compression,
                           QByteArray* out) {
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    return writer.write(image) ? GraphicsStatus::Ok : GraphicsStatus::GenericError;
}

QImage withResolution(const QImage& source, QImage::Format format, double dpiX, double dpiY) {
    QImage image = source.format() == format ? source : source.convertToFormat(format);
    image.setDotsPerMeterX(dotsPerMetre(dpiX));
    image.setDotsPerMeterY(dotsPerMetre(dpiY));
    return image;
}

// Keeps a palette where there is one and alpha where the format has it; other pictures go out at
// three bytes a pixel.
QImage::Format qtFormatFor(const QImage& image) {
    if (image.format() == QImage::Format_Indexed8)
        return QImage::Format_Indexed8;
    return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888;
}

} // namespace

// The order is tied to the kinds array in kindOf, which is matched to it by index. The list is
// built once, so pointers into it stay valid.
const std::vector<ImageCodecInfo>& imageEncoders() {
    static const std::vector<ImageCodecInfo> list = {
        {encoderId("image/bmp"), QStringLiteral("BMP encoder"), QStringLiteral("BMP"),
         QStringLiteral("*.BMP;*.DIB;*.RLE"), QStringLiteral("image/bmp")},
        {encoderId("image/jpeg"), QStringLiteral("JPEG encoder"), QStringLiteral("JPEG"),
         QStringLiteral("*.JPG;*.JPEG;*.JPE;*.JFIF"), QStringLiteral("image/jpeg")},
        {encoderId("image/gif"), QStringLiteral("GIF encoder"), QStringLiteral("GIF"),
         QStringLiteral("*.GIF"), QStringLiteral("image/gif")},
        {encoderId("image/tiff"), QStringLiteral("TIFF encoder"), QStringLiteral("TIFF"),
         QStringLiteral("*.TIF;*.TIFF"), QStringLiteral("image/tiff")},
        {encoderId("image/png"), QStringLiteral("PNG encoder"), QStringLiteral("PNG"),
         QStringLiteral("*.PNG"), QStringLiteral("image/png")},
    };
    return list;
}

const ImageCodecInfo* findImageEncoder(const QString& mimeType) {
    for (const ImageCodecInfo& codec : imageEncoders()) {
        if (codec.mimeType.compare(mimeType, Qt::CaseSensitive) == 0)
            return &codec;
    }
    return nullptr;
}

QString mimeTypeOfFormat(PictureFormat format) {
    switch (format) {
    case PictureFormat::Jpeg:
        return QStringLiteral("image/jpeg");
    case PictureFormat::Png:
        return QStringLiteral("image/png");
    case PictureFormat::Gif:
        return QStringLiteral("image/gif");
    case PictureFormat::Bmp:
        return QStringLiteral("image/bmp");
    case PictureFormat::Tiff:
        return QStringLiteral("image/tiff");
    case PictureFormat::Unknown:
        break;
    }
    return QString();
}

namespace encoders {

bool kindOf(const QUuid& clsid, Kind* kind) {
    static const Kind kinds[] = {Kind::Bmp, Kind::Jpeg, Kind::Gif, Kind::Tiff, Kind::Png};
    const std::vector<ImageCodecInfo>& list = imageEncoders();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].clsid == clsid) {
            *kind = kinds[i];
            return true;
        }
    }
    return false;
}

GraphicsStatus encodeBmp(const QImage& image, double dpiX, double dpiY, QByteArray* out) {
    // Palette pictures keep their palette; pictures with alpha keep it in
    // the fourth byte; every other picture is written at 24 bits.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const int bitCount = indexed ? 8 : image.hasAlphaChannel() ? 32 : 24;
    QByteArray table;
    QByteArray rows;
    const int width = image.width(), height = image.height();
    const qint64 rowBytes = deviceRowBytes(bitCount, width);
    // The limit stops 2048 bytes short of the largest signed 32-bit number, which leaves room for
    // the 54 header bytes and a palette of up to 1024 bytes.
    if (rowBytes * height > 0x7FFFFFFF - 2048)
        return GraphicsStatus::ValueOverflow;
    if (bitCount == 24) {
        rows = deviceIndependentBits(image, 24).rows;
    } else {
        // Format_ARGB32 holds straight alpha and, on a little-endian machine, lies in memory as
        // blue, green, red, alpha, the order of the file, so rows can be copied whole.
        const QImage pixels = indexed || image.format() == QImage::Format_ARGB32
                                  ? image
                                  : image.convertToFormat(QImage::Format_ARGB32);
        // Only the pixels are copied, so the padding of the file rows stays zero: 5 indexed pixels
        // fill 5 of 8 bytes.
        const size_t pixelBytes = size_t(width) * size_t(bitCount / 8);
        rows = QByteArray(qsizetype(rowBytes * height), '\0');
        for (int y = 0; y < height; ++y)
            std::memcpy(rows.data() + rowBytes * (height - 1 - y), pixels.constScanLine(y),
                        pixelBytes);
        if (indexed) {
            const QList<QRgb> colours = image.colorTable();
            table = QByteArray(qsizetype(colours.size()) * 4, '\0');
            for (qsizetype i = 0; i < colours.size(); ++i) {
                table[i * 4] = char(qBlue(colours[i]));
                table[i * 4 + 1] = char(qGreen(colours[i]));
                table[i * 4 + 2] = char(qRed(colours[i]));
            }
        }
    }
    if (rows.isNull())
        return GraphicsStatus::OutOfMemory;
    DeviceIndependentBits bits{bitCount, table, rows};
    BmpHeaderFields fields;
    fields.width = width;
    fields.height = height;
    fields.imageSize = quint32(rows.size());
    fields.xPelsPerMetre = quint32(dotsPerMetre(dpiX));
    fields.yPelsPerMetre = quint32(dotsPerMetre(dpiY));
    // A palette may have fewer than 256 entries, and a zero here would tell readers to expect all
    // 256: 10 colours give a 40-byte table and the count 10.
    fields.coloursUsed = indexed ? quint32(table.size() / 4) : 0;
    QByteArray file = bmpFileBytes(bits, fields);
    *out = std::move(file);
    return GraphicsStatus::Ok;
}

GraphicsStatus encodeGif(const QImage& image, QByteArray* out) {
    if (image.width() > 65535 || image.height() > 65535)
        return GraphicsStatus::ValueOverflow;
    const PalettePicture picture = reduceToPalette(image);
    int bits = 1;
    // A GIF colour table holds a power of two entries: 5 colours need 3 bits, and the 3 spare
    // entries of the 8 stay black.
    while ((1 << bits) < int(picture.palette.size()))
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits);
    for (size_t i = 0; i < picture.palette.size(); ++i)
        colours[i] = {GifByteType(qRed(picture.palette[i])),
                      GifByteType(qGreen(picture.palette[i])),
                      GifByteType(qBlue(picture.palette[i]))};
    // The map holds its own copy of the colours, and EGifPutScreenDesc copies the map again, so
    // this one has to be freed here, also when EGifOpen fails.
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map)
        return GraphicsStatus::OutOfMemory;
    out->clear();
    int error = 0;
    GifFileType* gif = EGifOpen(out, writeToByteArray, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return GraphicsStatus::OutOfMemory;
    }
    bool ok = true;
    // The version goes into the header that EGifPutScreenDesc writes, so it is set first. The
    // transparency extension needs GIF89a.
    EGifSetGifVersion(gif, picture.transparentIndex >= 0);
    ok = EGifPutScreenDesc(gif, picture.width, picture.height, bits, 0, map) == GIF_OK;
    if (ok && picture.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = picture.transparentIndex;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The extension applies to the image that follows it, so it must come before the image
        // descriptor.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(picture.width));
    for (int y = 0; ok && y < picture.height; ++y) {
        // EGifPutLine takes a writable line and may mask its pixels, so it gets a copy and not the
        // const picture.
        std::memcpy(line.data(), picture.indices.data() + size_t(y) * size_t(picture.width),
                    line.size());
        ok = EGifPutLine(gif, line.data(), picture.width) == GIF_OK;
    }
    // Closing stands first in the condition so that it runs after a failure too: it releases gif,
    // and its own failure, as in writing the trailer, still counts.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) {
        out->clear();
        return GraphicsStatus::GenericError;
    }
    return GraphicsStatus::Ok;
}

GraphicsStatus encodePng(const QImage& image, double dpiX, double dpiY, QByteArray* out) {
    return writeWithQt(withResolution(image, qtFormatFor(image), dpiX, dpiY), "png", -1, out);
}

GraphicsStatus encodeTiff(const QImage& image, double dpiX, double dpiY, QByteArray* out) {
    // LZW, as TIFF writers commonly default to.
    return writeWithQt(withResolution(image, qtFormatFor(image), dpiX, dpiY), "tiff", 1, out);
}

} // namespace encoders

} // namespace host::gfx
