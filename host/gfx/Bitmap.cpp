/*
 * Holds a picture either as the bytes of the file it was read from or as pixels in memory, and
 * lets callers turn, lock, encode and save it. pixels() decodes the file once, on first need;
 * writablePixels() comes before a change to the pixels and lets go of the file, so that a later
 * encode works from what was changed. LockedBits gives out 24-bit rows and carries written ones
 * back on unlock; meanwhile the bitmap refuses other locks, turns and encodes. Saving encodes,
 * stages the bytes, checks that they read back as the picture, and commits last.
 */
#include "Bitmap.h"

#include "Decoding.h"
#include "Encoders.h"
#include "ExifRecord.h"
#include "JpegCodec.h"
#include "PixelMemory.h"
#include "files/Files.h"

#include <cmath>
#include <thread>

namespace host::gfx {

// Held through a shared pointer, so copies of a bitmap share one set of file bytes. A bitmap whose
// pixels change drops its own hold and leaves the others theirs.
struct Bitmap::LoadedFile {
    PictureFile file;
};

namespace {

QImage::Format qtFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::Rgb24:
        // Rows hold blue, green, red in that order in memory, which Qt calls BGR888. unlock()
        // relies on it when it reads from[2] as red.
        return QImage::Format_BGR888;
    case PixelFormat::Rgb32:
        return QImage::Format_RGB32;
    case PixelFormat::Argb32:
        return QImage::Format_ARGB32;
    case PixelFormat::Indexed8:
        return QImage::Format_Indexed8;
    default:
        return QImage::Format_Invalid;
    }
}

PixelFormat pixelFormatOf(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_BGR888:
        return PixelFormat::Rgb24;
    case QImage::Format_RGB32:
        return PixelFormat::Rgb32;
    case QImage::Format_ARGB32:
        return PixelFormat::Argb32;
    case QImage::Format_Indexed8:
        return PixelFormat::Indexed8;
    default:
        return PixelFormat::Undefined;
    }
}

// Looks at the colour table and not at the pixels, so one transparent entry counts even if no
// pixel uses it.
bool hasTransparentColours(const QImage& indexed) {
    for (QRgb colour : indexed.colorTable()) {
        if (qAlpha(colour) != 255)
            return true;
    }
    return false;
}

// Writes *transform only when it returns true. Callers pass an uninitialised variable and must
// leave on false.
bool toTransform(long value, jpeg::Transform* transform) {
    switch (value) {
    case TransformRotate90:
        *transform = jpeg::Transform::Rotate90;
        return true;
    case TransformRotate180:
        *transform = jpeg::Transform::Rotate180;
        return true;
    case TransformRotate270:
        *transform = jpeg::Transform::Rotate270;
        return true;
    case TransformFlipHorizontal:
        *transform = jpeg::Transform::FlipHorizontal;
        return true;
    case TransformFlipVertical:
        *transform = jpeg::Transform::FlipVertical;
        return true;
    default:
        return false;
    }
}

// How the bitmap's pixels are written: the resolution and the EXIF record
// they carry, and the JPEG quality when none is given.
struct PixelsToWrite {
    // The references make this a view for the length of one call: encodeFor() builds it in the
    // argument list, and it must not be kept beyond that.
    const QImage& pixels;
    double dpiX, dpiY;
    const QByteArray& exif;
    int jpegQuality;
};

GraphicsStatus encodePixels(const PixelsToWrite& what, encoders::Kind kind,
                            const EncoderParameters& parameters, QByteArray* bytes) {
    const QImage& pixels = what.pixels;
    switch (kind) {
    case encoders::Kind::Jpeg: {
        jpeg::EncodeOptions options;
        options.quality = int(parameters.quality.value_or(what.jpegQuality));
        options.dpiX = what.dpiX;
        options.dpiY = what.dpiY;
        if (!what.exif.isEmpty()) {
            // The record is fitted to the size of the pixels being written, which a quarter turn
            // may have swapped. If none comes back, the JPEG is written without one and the encode
            // still goes on.
            const QByteArray record = exifRecordForPixels(what.exif, pixels.size());
            if (!record.isEmpty())
                options.markers.push_back({0xE1, record});
        }
        return jpeg::encode(pixels, options, bytes);
    }
    case encoders::Kind::Bmp:
        return encoders::encodeBmp(pixels, what.dpiX, what.dpiY, bytes);
    case encoders::Kind::Gif:
        return encoders::encodeGif(pixels, bytes);
    case encoders::Kind::Png:
        return encoders::encodePng(pixels, what.dpiX, what.dpiY, bytes);
    case encoders::Kind::Tiff:
        return encoders::encodeTiff(pixels, what.dpiX, what.dpiY, bytes);
    }
    return GraphicsStatus::InvalidParameter;
}

} // namespace

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;
// lockCount_ is left out on purpose of the list: a lock points at the bitmap it was taken from and
// counts down there, so the copy has no lock of its own.
Bitmap::Bitmap(const Bitmap& other)
    : status_(other.status_), rawFormat_(other.rawFormat_), exif_(other.exif_), size_(other.size_),
      dpiX_(other.dpiX_), dpiY_(other.dpiY_), file_(other.file_), pixels_(other.pixels_),
      decodeStatus_(other.decodeStatus_), decoded_(other.decoded_) {}
// The copy is made in full before anything here is overwritten, so an exception while copying
// leaves this bitmap as it was.
Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;

// A size or format that is refused returns early with status_ still at its initial value; Ok is
// set only once the pixels exist.
Bitmap::Bitmap(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 ||
        (format != PixelFormat::Rgb24 && format != PixelFormat::Rgb32 &&
         format != PixelFormat::Argb32))
        return;
    // Widened before multiplying: 65536 by 65536 is 4294967296, more than a 32-bit int can hold.
    if (qint64(width) * height > largestPicturePixels) {
        status_ = GraphicsStatus::OutOfMemory;
        return;
    }
    if (format == PixelFormat::Rgb32) {
        // Qt keeps this format's unused byte at 255.
        pixels_ = allocatePicture(width, height, QImage::Format_RGB32, false);
        if (!pixels_.isNull())
            pixels_.fill(0xFF000000u);
    } else {
        pixels_ = allocatePicture(width, height, qtFormat(format), true);
    }
    if (pixels_.isNull()) {
        status_ = GraphicsStatus::OutOfMemory;
        return;
    }
    status_ = GraphicsStatus::Ok;
    size_ = QSize(width, height);
    decoded_ = true;
}

// Takes the header's facts and keeps the bytes, but decodes no pixels here. Damage found only in
// decoding therefore shows in decodeStatus(), while status_ stays Ok.
Bitmap Bitmap::fromFile(const QString& windowsPath) {
    Bitmap bitmap;
    PictureFile file = readPictureFile(windowsPath);
    bitmap.status_ = file.status;
    if (file.status != GraphicsStatus::Ok)
        return bitmap;
    bitmap.rawFormat_ = file.header.format;
    if (file.header.format == PictureFormat::Jpeg && file.header.exifSize > 0)
        bitmap.exif_ =
            file.bytes.mid(qsizetype(file.header.exifOffset), qsizetype(file.header.exifSize));
    bitmap.size_ = QSize(file.header.width, file.header.height);
    bitmap.dpiX_ = file.header.dpiX;
    bitmap.dpiY_ = file.header.dpiY;
    // This comes last because it moves file away; the header fields and the EXIF slice above had
    // to be read from it first.
    bitmap.file_ = std::make_shared<LoadedFile>(LoadedFile{std::move(file)});
    return bitmap;
}

Bitmap Bitmap::fromImage(const QImage& image) {
    Bitmap bitmap;
    if (image.isNull())
        return bitmap;
    bitmap.pixels_ = toStoredFormat(image);
    if (bitmap.pixels_.isNull()) {
        bitmap.status_ = GraphicsStatus::OutOfMemory;
        return bitmap;
    }
    bitmap.status_ = GraphicsStatus::Ok;
    bitmap.size_ = image.size();
    // There are 0.0254 metres to the inch, so 3780 dots per metre become 96.012 dpi. Unless both
    // directions are given, the bitmap keeps its initial resolution.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        bitmap.dpiX_ = image.dotsPerMeterX() * 0.0254;
        bitmap.dpiY_ = image.dotsPerMeterY() * 0.0254;
    }
    bitmap.decoded_ = true;
    return bitmap;
}

GraphicsStatus Bitmap::setResolution(double dpiX, double dpiY) {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    // Written as !(x > 0) so that NaN, for which every such comparison is false, is refused too.
    if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY))
        return GraphicsStatus::InvalidParameter;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    return GraphicsStatus::Ok;
}

// Fills the cached members although it is const. decoded_ is set before the attempt, so a file
// that fails to decode is not tried again on each call.
const QImage& Bitmap::pixels() const {
    if (!decoded_) {
        decoded_ = true;
        if (file_) {
            DecodedPicture decoded = decodePicture(file_->file, DecodeShape::Stored);
            decodeStatus_ = decoded.status;
            pixels_ = std::move(decoded.image);
        }
    }
    // Keeps the rule that null pixels never go with an Ok decodeStatus_. Callers that find null
    // pixels return decodeStatus_ as it is and would otherwise report success.
    if (pixels_.isNull() && decodeStatus_ == GraphicsStatus::Ok)
        decodeStatus_ = status_ == GraphicsStatus::Ok ? GraphicsStatus::GenericError : status_;
    return pixels_;
}

GraphicsStatus Bitmap::decodeStatus() const {
    pixels();
    return decodeStatus_;
}

// The format is that of the decoded image, so asking for it decodes a file that has not been
// decoded yet.
PixelFormat Bitmap::pixelFormat() const {
    if (status_ != GraphicsStatus::Ok)
        return PixelFormat::Undefined;
    return pixelFormatOf(pixels());
}

// Decodes if need be, then makes the pixels directly writable and this bitmap's own. It refuses
// while a lock is out, since the lock's row pointer may lead straight into pixels_. On null,
// *status holds the reason.
QImage* Bitmap::writablePixels(GraphicsStatus* status) {
    if (status_ != GraphicsStatus::Ok) {
        *status = status_;
        return nullptr;
    }
    if (lockCount_ > 0) {
        *status = GraphicsStatus::WrongState;
        return nullptr;
    }
    if (pixels().isNull()) {
        *status = decodeStatus_;
        return nullptr;
    }
    // Indexed pixels can only name colours of their table, so they become direct colour before
    // anyone writes to them, with alpha only if the table has some.
    if (pixels_.format() == QImage::Format_Indexed8) {
        pixels_ = pixels_.convertToFormat(hasTransparentColours(pixels_) ? QImage::Format_ARGB32
                                                                         : QImage::Format_BGR888);
        if (pixels_.isNull()) {
            *status = GraphicsStatus::OutOfMemory;
            return nullptr;
        }
    }
    // Called for its effect: bits() detaches the image from copies that share its buffer, so
    // changes do not show in them. Null means there was no memory for that.
    if (!pixels_.bits()) {
        *status = GraphicsStatus::OutOfMemory;
        return nullptr;
    }
    // The file's bytes no longer describe these pixels.
    file_.reset();
    *status = GraphicsStatus::Ok;
    return &pixels_;
}

GraphicsStatus Bitmap::rotateFlip(long transformation) {
    jpeg::Transform transform;
    // Checked before writablePixels(), so a bad value neither decodes the picture nor costs the
    // bitmap its file.
    if (!toTransform(transformation, &transform))
        return GraphicsStatus::InvalidParameter;
    GraphicsStatus status;
    QImage* pixels = writablePixels(&status);
    if (!pixels)
        return status;
    QImage turned = jpeg::turnPixels(*pixels, transform);
    if (turned.isNull())
        return GraphicsStatus::OutOfMemory;
    *pixels = std::move(turned);
    // A quarter turn of 640 by 480 gives 480 by 640. saveStaged() checks the written picture
    // against size_, so it has to follow the pixels.
    size_ = pixels->size();
    return GraphicsStatus::Ok;
}

// Gives out rows of 24 bits whatever the stored format. One lock may be out at a time, and a read
// lock shuts out another read lock too.
LockedBits Bitmap::lockBits(LockMode mode) {
    LockedBits lock;
    if (lockCount_ > 0) {
        lock.status_ = GraphicsStatus::WrongState;
        return lock;
    }
    const bool writing = (int(mode) & int(LockMode::Write)) != 0;
    const QImage* image = nullptr;
    if (writing) {
        GraphicsStatus status;
        // Must run before lockCount_ goes up, because it refuses a locked bitmap.
        image = writablePixels(&status);
        if (!image) {
            lock.status_ = status;
            return lock;
        }
    } else {
        if (status_ != GraphicsStatus::Ok || pixels().isNull()) {
            lock.status_ = status_ != GraphicsStatus::Ok ? status_ : decodeStatus_;
            return lock;
        }
        image = &pixels_;
    }
    // BGR888 rows are given out in place, so what is written there is already in the bitmap. Other
    // formats go through copy_, and unlock() has to carry the changes back.
    if (image->format() == QImage::Format_BGR888) {
        // A read lock hands out the bitmap's own rows; they must not be written.
        lock.scan0_ = writing ? pixels_.bits() : const_cast<uchar*>(pixels_.constBits());
        lock.stride_ = int(image->bytesPerLine());
    } else {
        lock.copy_ = image->convertToFormat(QImage::Format_BGR888);
        if (lock.copy_.isNull()) {
            lock.status_ = GraphicsStatus::OutOfMemory;
            return lock;
        }
        lock.scan0_ = lock.copy_.bits();
        // Callers must step by the stride and not by width times 3: Qt pads the rows of this copy
        // to 4 bytes, so 5 pixels take 16 bytes, not 15.
        lock.stride_ = int(lock.copy_.bytesPerLine());
    }
    lock.width_ = image->width();
    lock.height_ = image->height();
    lock.mode_ = mode;
    // A bare pointer that unlock() follows, so the bitmap must stay alive and at the same address
    // as long as the lock is held.
    lock.bitmap_ = this;
    lock.status_ = GraphicsStatus::Ok;
    ++lockCount_;
    return lock;
}

// The assignment begins with unlock(), so this relies on a new lock starting with a null bitmap_.
LockedBits::LockedBits(LockedBits&& other) noexcept {
    *this = std::move(other);
}

LockedBits& LockedBits::operator=(LockedBits&& other) noexcept {
    if (this != &other) {
        // A lock that is let go unlocks on its way; a caller that needs to
        // know whether written rows went back unlocks it itself.
        ignore(unlock(), Because::NobodyToTell);
        status_ = other.status_;
        bitmap_ = other.bitmap_;
        mode_ = other.mode_;
        // Moving a QImage hands over its buffer without copying it, so a scan0_ that points into
        // copy_ stays valid in the new owner.
        copy_ = std::move(other.copy_);
        scan0_ = other.scan0_;
        stride_ = other.stride_;
        width_ = other.width_;
        height_ = other.height_;
        // Without this the source's destructor would unlock as well and count the bitmap's lock
        // down twice.
        other.bitmap_ = nullptr;
        other.scan0_ = nullptr;
        other.status_ = GraphicsStatus::WrongState;
    }
    return *this;
}

LockedBits::~LockedBits() {
    // After an explicit unlock() bitmap_ is null, and this call does nothing.
    ignore(unlock(), Because::NobodyToTell);
}

GraphicsStatus LockedBits::unlock() {
    if (!bitmap_)
        return GraphicsStatus::WrongState;
    Bitmap* bitmap = bitmap_;
    bitmap_ = nullptr;
    scan0_ = nullptr;
    // Counted down before the rows go back, so the bitmap is free again even when the write-back
    // fails.
    --bitmap->lockCount_;
    GraphicsStatus result = GraphicsStatus::Ok;
    // A null copy_ means the rows were the bitmap's own and nothing is left to carry back. A read
    // lock's copy is simply dropped.
    if ((int(mode_) & int(LockMode::Write)) && !copy_.isNull()) {
        QImage& pixels = bitmap->pixels_;
        if (pixels.format() == QImage::Format_ARGB32) {
            // The 24-bit rows carry no alpha: each pixel keeps its own.
            for (int y = 0; y < height_; ++y) {
                const uchar* from = copy_.constScanLine(y);
                QRgb* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
                // Bytes 10, 20, 30 over a pixel of alpha 128 give red 30, green 20, blue 10 and
                // alpha still 128.
                for (int x = 0; x < width_; ++x, from += 3)
                    to[x] = qRgba(from[2], from[1], from[0], qAlpha(to[x]));
            }
        } else {
            // Converts back to the stored format, so a lock does not change what pixelFormat()
            // reports. If memory runs out, the bitmap keeps its old pixels and the written rows
            // are lost.
            QImage back = copy_.convertToFormat(pixels.format());
            if (back.isNull())
                result = GraphicsStatus::OutOfMemory;
            else
                pixels = std::move(back);
        }
    }
    copy_ = QImage();
    status_ = GraphicsStatus::WrongState;
    return result;
}

GraphicsStatus Bitmap::encode(const QUuid& encoder, const EncoderParameters& parameters,
                              QByteArray* bytes) const {
    return encodeFor(encoder, parameters, bytes, nullptr);
}

// Takes one of three ways: a turn of the JPEG file's own bytes, a turn of the pixels encoded at
// quality 100, or a plain encode at quality 75. The first checks a given quality for range but
// does not use it. *readBack is set only on the first way, so the caller must start it at false.
GraphicsStatus Bitmap::encodeFor(const QUuid& encoder, const EncoderParameters& parameters,
                                 QByteArray* bytes, bool* readBack) const {
    if (status_ != GraphicsStatus::Ok)
        return status_;
    // Rows written under a lock may still sit in its copy_, so pixels_ may not be up to date.
    if (lockCount_ > 0)
        return GraphicsStatus::WrongState;
    encoders::Kind kind;
    if (!encoders::kindOf(encoder, &kind))
        return GraphicsStatus::InvalidParameter;
    if (parameters.quality && (*parameters.quality < 0 || *parameters.quality > 100))
        return GraphicsStatus::InvalidParameter;
    if (parameters.transformation) {
        jpeg::Transform transform;
        if (kind != encoders::Kind::Jpeg || !toTransform(*parameters.transformation, &transform))
            return GraphicsStatus::InvalidParameter;
        // file_ is still there only if the pixels were not opened for writing since loading, so
        // its bytes show the same picture.
        if (file_ && file_->file.header.format == PictureFormat::Jpeg) {
            // The turn keeps every segment of the file; its EXIF record is
            // the bitmap's, made true of the turned picture.
            jpeg::TurnCheck check;
            check.size =
                transform == jpeg::Transform::Rotate90 || transform == jpeg::Transform::Rotate270
                    ? size_.transposed()
                    : size_;
            if (!exif_.isEmpty())
                check.exifRecord = exifRecordForPixels(exif_, check.size);
            check.readBackAsked = readBack != nullptr;
            const GraphicsStatus turned =
                jpeg::transform(file_->file.bytes, transform, bytes, &check);
            if (readBack)
                *readBack = turned == GraphicsStatus::Ok && check.readBack;
            return turned;
        }
        // A lossless turn was asked of pixels that have no JPEG behind them:
        // the nearest to it is quality 100 unless a quality was given.
        if (pixels().isNull())
            return decodeStatus_;
        const QImage turned = jpeg::turnPixels(pixels_, transform);
        if (turned.isNull())
            return GraphicsStatus::OutOfMemory;
        return encodePixels({turned, dpiX_, dpiY_, exif_, 100}, kind, parameters, bytes);
    }
    if (pixels().isNull())
        return decodeStatus_;
    return encodePixels({pixels_, dpiX_, dpiY_, exif_, 75}, kind, parameters, bytes);
}

// Leaves the target alone: on Ok the new file is staged, and the caller has to commit it. If bytes
// is given, it receives the encoded picture once that has passed the check, even when staging
// failed.
GraphicsStatus Bitmap::saveStaged(const QString& windowsPath, const QUuid& encoder,
                                  const EncoderParameters& parameters,
                                  files::StagedReplacement* staged, QByteArray* bytes) const {
    QByteArray encoded;
    bool readBack = false;
    if (GraphicsStatus status = encodeFor(encoder, parameters, &encoded, &readBack);
        status != GraphicsStatus::Ok)
        return status;
    // Nothing replaces a file before it is known to be the picture meant:
    // an encoder that reported success over bytes it never wrote would
    // otherwise put garbage in the place of the user's picture. The bytes
    // are written whole beside the target meanwhile, every write checked,
    // so a full disk fails the save too and leaves any old file as it was.
    const bool quarterTurn =
        parameters.transformation && (*parameters.transformation == TransformRotate90 ||
                                      *parameters.transformation == TransformRotate270);
    Status written;
    // Staging runs while this thread checks the same bytes. The thread refers to locals, so
    // encoded must not change, written must not be read, and the function must not return before
    // join(); destroying a joinable std::thread ends the program.
    std::thread writer([&] { written = staged->stage(windowsPath, encoded); });
    const QSize expected = quarterTurn ? size_.transposed() : size_;
    // A lossless turn may have read its bytes back as they were written.
    const bool whole = readBack ? headerReadsAs(encoded, expected) : readsBackAs(encoded, expected);
    writer.join();
    if (!whole) {
        // Has to wait for join(), as the writer may be using staged until then.
        staged->discard();
        return GraphicsStatus::GenericError;
    }
    if (bytes)
        *bytes = std::move(encoded);
    return written.ok() ? GraphicsStatus::Ok : GraphicsStatus::Win32Error;
}

GraphicsStatus Bitmap::save(const QString& windowsPath, const QUuid& encoder,
                            const EncoderParameters& parameters) const {
    files::StagedReplacement staged;
    if (GraphicsStatus status = saveStaged(windowsPath, encoder, parameters, &staged);
        status != GraphicsStatus::Ok)
        return status;
    // Reached only with a checked and fully staged picture, so a failure here is reported as a
    // file error and not as a picture error.
    return staged.commit().ok() ? GraphicsStatus::Ok : GraphicsStatus::Win32Error;
}

} // namespace host::gfx
