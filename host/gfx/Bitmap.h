#pragma once

#include "GraphicsStatus.h"
#include "PictureHeader.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace host::files {
class StagedReplacement;
}

// Pictures in memory: loaded from files by their Windows paths, or made new
// at a size, a pixel format and a resolution, and saved through an encoder.
namespace host::gfx {

enum class PixelFormat {
    Undefined,
    Indexed8, // a palette of up to 256 colours (GIF, palette PNG and BMP)
    Rgb24,    // 3 bytes a pixel: blue, green, red
    Rgb32,    // 4 bytes a pixel: blue, green, red, unused
    Argb32,   // 4 bytes a pixel: blue, green, red, alpha (not premultiplied)
};

enum class LockMode { Read = 1, Write = 2, ReadWrite = 3 };

// The values of the lossless-transformation encoder parameter.
enum TransformationValue : long {
    TransformRotate90 = 13,
    TransformRotate180 = 14,
    TransformRotate270 = 15,
    TransformFlipHorizontal = 16,
    TransformFlipVertical = 17,
};

// The parameters a save passes to its encoder: a quality (0..100, JPEG
// only; the other encoders accept and ignore it) or a lossless
// transformation (JPEG only).
struct EncoderParameters {
    std::optional<long> quality;
    std::optional<long> transformation;
};

class Bitmap;

// The whole of a bitmap as 24-bit rows, blue, green, red per pixel, each row
// `stride` bytes after the one before. A 24-bit bitmap is locked in place;
// any other is copied out and, for writing, copied back by unlock().
class LockedBits {
public:
    LockedBits() = default;
    LockedBits(LockedBits&& other) noexcept;
    LockedBits& operator=(LockedBits&& other) noexcept;
    ~LockedBits();

    GraphicsStatus status() const { return status_; }
    uchar* scan0() const { return scan0_; }
    int stride() const { return stride_; }
    int width() const { return width_; }
    int height() const { return height_; }

    GraphicsStatus unlock();

private:
    friend class Bitmap;
    GraphicsStatus status_ = GraphicsStatus::WrongState;
    Bitmap* bitmap_ = nullptr;
    LockMode mode_ = LockMode::Read;
    QImage copy_;
    uchar* scan0_ = nullptr;
    int stride_ = 0;
    int width_ = 0;
    int height_ = 0;
};

class Bitmap {
public:
    // An empty bitmap: status InvalidParameter, size 0 x 0.
    Bitmap();
    // A new bitmap, every pixel zero (black, or transparent with alpha), at
    // 96 dots per inch. Takes Rgb24, Rgb32 and Argb32.
    Bitmap(int width, int height, PixelFormat format);
    ~Bitmap();
    Bitmap(const Bitmap&);
    Bitmap& operator=(const Bitmap&);
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;

    // Loads a picture by its Windows path. Its size, resolution and format
    // come from the file's header; the pixels are decoded when first needed,
    // and a file whose pixels turn out to be undecodable fails the operation
    // that needed them. An unreadable picture has size 0 x 0.
    static Bitmap fromFile(const QString& windowsPath);
    // A picture the program holds in memory (the clipboard's, a screen's).
    static Bitmap fromImage(const QImage& image);

    GraphicsStatus status() const { return status_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    QSize size() const { return size_; }
    double horizontalResolution() const { return dpiX_; }
    double verticalResolution() const { return dpiY_; }
    GraphicsStatus setResolution(double dpiX, double dpiY);
    PixelFormat pixelFormat() const;

    // The decoded pixels (decoding them on first use): Format_BGR888,
    // RGB32, ARGB32 or Indexed8 as pixelFormat() says; a null image when
    // they cannot be decoded, decodeStatus() telling why.
    const QImage& pixels() const;
    GraphicsStatus decodeStatus() const;

    LockedBits lockBits(LockMode mode);

    // Turns or flips the pixels in place (a transformation value 13 to 17),
    // as the graphics library's RotateFlip does for a picture of any format.
    GraphicsStatus rotateFlip(long transformation);

    // The format of the file the bitmap was loaded from (Unknown for one
    // made in memory); it stays when the pixels are changed.
    PictureFormat rawFormat() const { return rawFormat_; }

    // The EXIF record (the camera, the date taken, ...) of the JPEG the
    // bitmap was loaded from, or one given to it; empty when it has none.
    // A JPEG saved from the bitmap carries it, made to describe the pixels
    // written (exifRecordForPixels); it stays when the pixels are changed,
    // as the record of a picture that is edited.
    const QByteArray& exifRecord() const { return exif_; }
    void setExifRecord(const QByteArray& record) { exif_ = record; }

    // Saves through the encoder with this class id (imageEncoders()). The
    // file is replaced in one step, and only by bytes that read back as a
    // whole picture of the size meant; they are checked while they are
    // written beside it.
    GraphicsStatus save(const QString& windowsPath, const QUuid& encoder,
                        const EncoderParameters& parameters = {}) const;
    // save() up to the replacement: the checked bytes written beside the
    // file, for the caller to commit when its turn comes, or to drop. The
    // bytes are handed back when asked once they passed the check, even
    // when they could not be written there (Win32Error).
    GraphicsStatus saveStaged(const QString& windowsPath, const QUuid& encoder,
                              const EncoderParameters& parameters, files::StagedReplacement* staged,
                              QByteArray* bytes = nullptr) const;
    // The bytes that save() would write.
    GraphicsStatus encode(const QUuid& encoder, const EncoderParameters& parameters,
                          QByteArray* bytes) const;

private:
    friend class Graphics;
    friend class LockedBits;
    struct LoadedFile;

    // The pixels for drawing on: decoded, indexed colours widened to 24 or
    // 32 bits (no surface draws on a palette), detached from the file they
    // came from.
    QImage* writablePixels(GraphicsStatus* status);
    // encode(), and for a save, a lossless turn's bytes read back as they
    // are written where it can be (*readBack then true).
    GraphicsStatus encodeFor(const QUuid& encoder, const EncoderParameters& parameters,
                             QByteArray* bytes, bool* readBack) const;

    GraphicsStatus status_ = GraphicsStatus::InvalidParameter;
    PictureFormat rawFormat_ = PictureFormat::Unknown;
    QByteArray exif_;
    QSize size_{0, 0};
    double dpiX_ = 96.0;
    double dpiY_ = 96.0;
    std::shared_ptr<LoadedFile> file_; // until the pixels are changed
    mutable QImage pixels_;
    mutable GraphicsStatus decodeStatus_ = GraphicsStatus::Ok;
    mutable bool decoded_ = false;
    int lockCount_ = 0;
};

} // namespace host::gfx
