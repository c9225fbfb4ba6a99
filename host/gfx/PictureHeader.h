#pragma once

#include "GraphicsStatus.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

// What a picture file says about itself before any pixel is decoded: its
// format (from its content, never its name), size, resolution, and whether a
// decoder may be given it at all.
namespace host::gfx {

enum class PictureFormat { Unknown, Jpeg, Png, Gif, Bmp, Tiff };

// Pictures above this many pixels are refused whatever the file holds; a
// 24-bit picture of this size already takes 1.2 GB.
constexpr qint64 largestPicturePixels = 400'000'000;

// What showing, measuring or turning a picture may cost is kept in
// proportion to its file, whatever its header claims and however well its
// coding could pack a plain picture: 256 bytes of memory for every byte of
// file, and 256 MB for any file up to a megabyte. A decode takes at most
// about ten bytes a pixel (the picture, a copy while it is converted, a
// progressive JPEG's coefficients), which gives the pixels a file may claim.
constexpr qint64 smallFileBudgetBytes = 256LL * 1024 * 1024;
constexpr qint64 budgetBytesPerFileByte = 256;
constexpr qint64 decodeBytesPerPixel = 10;

constexpr qint64 workBudgetBytes(qint64 fileSize) {
    return fileSize * budgetBytesPerFileByte > smallFileBudgetBytes
               ? fileSize * budgetBytesPerFileByte
               : smallFileBudgetBytes;
}
constexpr qint64 mostPixelsForFile(qint64 fileSize) {
    return workBudgetBytes(fileSize) / decodeBytesPerPixel;
}

// A progressive or multi-scan JPEG is read over once per scan: the scans
// times the pixels may be at most this many times the pixels its file may
// claim (real encoders write a dozen scans or fewer).
constexpr qint64 scanPassesPerBudget = 12;

struct PictureHeader {
    GraphicsStatus status = GraphicsStatus::UnknownImageFormat;
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
    double dpiX = 96.0; // dots per inch; 96 when the file does not say
    double dpiY = 96.0;
    bool mayHaveAlpha = false;
    bool indexed = false;
    qint64 fileSize = 0;
    qint64 jpegBlocks = 0; // JPEG: the 8 x 8 blocks of all its components
    // JPEG: where the data of its first EXIF segment lies in the file
    // ("Exif", two zero bytes, then a TIFF structure); size 0 when it has none.
    qint64 exifOffset = 0;
    qint64 exifSize = 0;

    bool ok() const { return status == GraphicsStatus::Ok; }
    qint64 pixels() const { return qint64(width) * height; }
};

// Random access to the bytes of a picture: a file read piece by piece for
// measuring, or a whole file already in memory for loading.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Copies up to `count` bytes from `offset`; returns how many were there.
    virtual qint64 read(qint64 offset, char* to, qint64 count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const QByteArray& bytes) : bytes_(bytes) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 read(qint64 offset, char* to, qint64 count) const override;

private:
    const QByteArray& bytes_;
};

// A picture file opened by its Windows path for reading its header. The
// first piece of the file is read at once; the rest only where asked.
class FileSource : public ByteSource {
public:
    explicit FileSource(const QString& windowsPath);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    GraphicsStatus status() const { return status_; }
    qint64 size() const override { return size_; }
    qint64 read(qint64 offset, char* to, qint64 count) const override;

private:
    GraphicsStatus status_ = GraphicsStatus::Ok;
    int fd_ = -1;
    qint64 size_ = 0;
    QByteArray head_;
};

// Reads and checks the header. A header that claims more pixels than the
// limit, or more than its file could possibly encode, is refused with
// OutOfMemory, so that no decoder is ever asked to allocate for it.
PictureHeader readPictureHeader(const ByteSource& source);

} // namespace host::gfx
