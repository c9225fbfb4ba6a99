#include "Decoding.h"

#include "JpegCodec.h"
#include "files/Files.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <iterator>
#include <mutex>
#include <set>

namespace host::gfx {

namespace {

const char* qtFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Tiff:
        return "tiff";
    default:
        return nullptr;
    }
}

// Qt's own allocation limit is a second line behind the header check: what
// a picture may take at 8 bytes a pixel (16-bit PNG). The limit is one for
// the whole process and pictures decode on several threads at once, so it
// is the largest that any read under way needs, and the one from before
// once none is.
class AllocationLimit {
public:
    explicit AllocationLimit(qint64 pixels) : megabytes_(int(pixels * 8 / (1024 * 1024)) + 2) {
        const std::lock_guard<std::mutex> lock(mutex());
        if (active().empty())
            previous() = QImageReader::allocationLimit();
        active().insert(megabytes_);
        QImageReader::setAllocationLimit(*active().rbegin());
    }
    ~AllocationLimit() {
        const std::lock_guard<std::mutex> lock(mutex());
        active().erase(active().find(megabytes_));
        QImageReader::setAllocationLimit(active().empty() ? previous() : *active().rbegin());
    }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::multiset<int>& active() {
        static std::multiset<int> reads;
        return reads;
    }
    static int& previous() {
        static int limit = 0;
        return limit;
    }

    int megabytes_;
};

QImage stored(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888:
        return image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return image.convertToFormat(QImage::Format_Indexed8);
    case QImage::Format_RGB888:
        return image.convertToFormat(QImage::Format_BGR888);
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
    }
}

quint32 bigEndian32(const char* p) {
    return quint32(uchar(p[0])) << 24 | quint32(uchar(p[1])) << 16 | quint32(uchar(p[2])) << 8 |
           uchar(p[3]);
}

// The PNG with only the chunks that make its pixels. libpng reads every
// other chunk whole into memory, at the length the chunk claims, before it
// looks at it: a text chunk of a small file may claim 2 GB. None of those
// chunks changes a pixel the program shows.
QByteArray pngPixelChunks(const QByteArray& png) {
    static const char* const kept[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND",
                                       "gAMA", "cHRM", "sRGB", "pHYs"};
    QByteArray out = png.left(8);
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qint64 end = at + 12 + qint64(bigEndian32(png.constData() + at));
        const QByteArray type = png.mid(at + 4, 4);
        const bool keep = std::any_of(std::begin(kept), std::end(kept),
                                      [&](const char* name) { return type == name; });
        if (end > png.size()) {
            // Cut short: the decoder reads a picture chunk as far as it goes;
            // pixels that came whole before another chunk still end well.
            if (keep)
                return out + png.mid(at);
            return out + QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
        }
        if (keep)
            out += png.mid(at, end - at);
        if (type == "IEND")
            return out;
        at = end;
    }
    out += png.mid(at);
    return out;
}

QImage forDisplay(const QImage& image) {
    const QImage::Format wanted =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

} // namespace

QImage toStoredFormat(const QImage& image) {
    return stored(image);
}

PictureFile readPictureFile(const QString& windowsPath) {
    PictureFile file;
    {
        FileSource source(windowsPath);
        if (source.status() != GraphicsStatus::Ok) {
            file.status = source.status();
            return file;
        }
        file.header = readPictureHeader(source);
    }
    if (!file.header.ok()) {
        file.status = file.header.status;
        return file;
    }
    // No picture needs a file much larger than its pixels; one that is,
    // is not read into memory.
    if (file.header.fileSize > file.header.pixels() * 16 + 64 * 1024 * 1024) {
        file.status = GraphicsStatus::OutOfMemory;
        return file;
    }
    Result<QByteArray> read = files::readFile(windowsPath, file.header.fileSize);
    if (!read) {
        file.status = read.status().code() == ERROR_FILE_NOT_FOUND ? GraphicsStatus::FileNotFound
                                                                   : GraphicsStatus::Win32Error;
        file.bytes.clear();
        return file;
    }
    file.bytes = *std::move(read);
    // The file may have changed between the two reads: what is decoded is
    // what was checked.
    file.header = readPictureHeader(MemorySource(file.bytes));
    file.status = file.header.status;
    if (!file.header.ok())
        file.bytes.clear();
    return file;
}

bool headerReadsAs(const QByteArray& bytes, QSize expected) {
    const PictureHeader header = readPictureHeader(MemorySource(bytes));
    return header.ok() && QSize(header.width, header.height) == expected;
}

bool readsBackAs(const QByteArray& bytes, QSize expected) {
    PictureFile file;
    file.bytes = bytes;
    file.header = readPictureHeader(MemorySource(file.bytes));
    if (!file.header.ok() || QSize(file.header.width, file.header.height) != expected)
        return false;
    if (file.header.format == PictureFormat::Jpeg)
        return jpeg::readsCleanly(file.bytes);
    file.status = GraphicsStatus::Ok;
    return decodePicture(file, DecodeShape::Stored).status == GraphicsStatus::Ok;
}

DecodedPicture decodePicture(const PictureFile& file, DecodeShape shape, int jpegScaleEighths) {
    DecodedPicture result;
    if (file.status != GraphicsStatus::Ok) {
        result.status = file.status;
        return result;
    }
    if (file.header.format == PictureFormat::Jpeg) {
        jpeg::DecodeOptions options;
        options.scaleEighths = jpegScaleEighths;
        options.fourBytesPerPixel = shape == DecodeShape::Display;
        jpeg::Decoded decoded = jpeg::decode(file.bytes, options);
        result.status = decoded.status;
        result.image = std::move(decoded.image);
        return result;
    }
    const char* format = qtFormatName(file.header.format);
    if (!format) {
        result.status = GraphicsStatus::UnknownImageFormat;
        return result;
    }
    const AllocationLimit limit(file.header.pixels());
    QBuffer buffer;
    buffer.setData(file.header.format == PictureFormat::Png ? pngPixelChunks(file.bytes)
                                                            : file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    QImage image;
    // A picture whose decoder disagrees with its header about its size is
    // not the picture that was measured.
    if (!reader.read(&image) || image.size() != QSize(file.header.width, file.header.height)) {
        result.status = GraphicsStatus::UnknownImageFormat;
        return result;
    }
    result.image = shape == DecodeShape::Display ? forDisplay(image) : stored(image);
    result.status = result.image.isNull() ? GraphicsStatus::OutOfMemory : GraphicsStatus::Ok;
    return result;
}

} // namespace host::gfx
