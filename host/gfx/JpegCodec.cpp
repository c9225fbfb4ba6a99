#include "JpegCodec.h"

#include "JpegStrips.h"
#include "PictureHeader.h"
#include "PixelMemory.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// clang-format off
#include <jpeglib.h>
#include <turbojpeg.h>
// clang-format on

namespace host::gfx::jpeg {

namespace {

// libjpeg reports fatal errors through a callback that must not return; it
// jumps back to the call that started the work, inside this file only.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// A progressive file made of thousands of tiny scans costs time without
// end; real encoders write a dozen.
constexpr int mostScans = 500;

// Every scan reads over the frame again, so the scans a file may have
// shrink as its frame grows against what the file's size allows.
bool scansFit(qint64 scans, qint64 pixels, qint64 fileSize) {
    return scans <= mostScans &&
           scans * pixels <= scanPassesPerBudget * mostPixelsForFile(fileSize);
}

struct ScanLimit {
    jpeg_progress_mgr base;
    qint64 fileSize = 0;
};

void limitScans(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    const auto* limit = reinterpret_cast<const ScanLimit*>(info->progress);
    const qint64 pixels = qint64(decompress->image_width) * decompress->image_height;
    if (!scansFit(decompress->input_scan_number, pixels, limit->fileSize))
        jumpOnError(info);
}

// The scans of a file, counted by their markers: inside entropy-coded data
// every 0xFF byte is followed by 0x00 or a restart marker, so each start of
// scan found is a real one.
qint64 countScans(const QByteArray& bytes) {
    qint64 scans = 0;
    const char* data = bytes.constData();
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (uchar(data[i]) == 0xFF && uchar(data[i + 1]) == 0xDA)
            ++scans;
    }
    return scans;
}

void installErrorManager(ErrorManager& errors, jpeg_common_struct& info) {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.output_message = ignoreMessage;
}

struct DecodeJob {
    const QByteArray& bytes;
    const DecodeOptions& options;
    Decoded result;
    bool created = false;
    std::vector<uchar> cmyk;
};

void cmykToBgr(const uchar* from, uchar* to, int width, bool inverted, int step) {
    for (int x = 0; x < width; ++x, from += 4, to += step) {
        int c = from[0], m = from[1], y = from[2], k = from[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        to[0] = uchar((y * k + 127) / 255);
        to[1] = uchar((m * k + 127) / 255);
        to[2] = uchar((c * k + 127) / 255);
        if (step == 4)
            to[3] = 0xFF;
    }
}

bool runDecode(DecodeJob& job, jpeg_decompress_struct& info, ErrorManager& errors,
               ScanLimit& progress) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    job.created = true;
    progress.base.progress_monitor = limitScans;
    progress.fileSize = job.bytes.size();
    info.progress = &progress.base;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(job.bytes.constData()),
                 static_cast<unsigned long>(job.bytes.size()));
    if (job.options.keepMarkers) {
        for (int app = 1; app < 16; ++app) {
            if (app != 14) // Adobe's colour-transform marker belongs to the encoder
                jpeg_save_markers(&info, JPEG_APP0 + app, 0xFFFF);
        }
        jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
    }
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // The header check has bounded the frame by the file already; the frame
    // libjpeg read is the one decoded, so it is held to the same bound.
    if (qint64(info.image_width) * info.image_height > mostPixelsForFile(job.bytes.size()))
        return false;
    const bool four = job.options.fourBytesPerPixel;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : four ? JCS_EXT_BGRA : JCS_EXT_BGR;
    info.scale_num = unsigned(std::clamp(job.options.scaleEighths, 1, 8));
    info.scale_denom = 8;
    info.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&info);
    if (qint64(info.output_width) * info.output_height > largestPicturePixels)
        return false;
    job.result.image = allocatePicture(int(info.output_width), int(info.output_height),
                                       four ? QImage::Format_RGB32 : QImage::Format_BGR888, false);
    if (job.result.image.isNull()) {
        job.result.status = GraphicsStatus::OutOfMemory;
        return false;
    }
    jpeg_start_decompress(&info);
    const int width = int(info.output_width);
    constexpr int rowsAtOnce = 16;
    JSAMPROW rows[rowsAtOnce];
    if (cmyk)
        job.cmyk.resize(size_t(width) * 4 * rowsAtOnce);
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min<int>(rowsAtOnce, int(info.output_height) - first);
        for (int i = 0; i < count; ++i)
            rows[i] = cmyk ? job.cmyk.data() + size_t(i) * width * 4
                           : job.result.image.scanLine(first + i);
        const int got = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
        if (got <= 0)
            break;
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                cmykToBgr(rows[i], job.result.image.scanLine(first + i), width,
                          info.saw_Adobe_marker, four ? 4 : 3);
        }
    }
    if (job.options.failOnWarnings && errors.base.num_warnings > 0)
        return false;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        job.result.markers.push_back(
            {marker->marker, QByteArray(reinterpret_cast<const char*>(marker->data),
                                        qsizetype(marker->data_length))});
    }
    return true;
}

// Output into a QByteArray that grows as libjpeg fills it.
struct ByteArrayDestination {
    jpeg_destination_mgr base;
    QByteArray* out;
};

void startDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteArrayDestination*>(info->dest);
    destination->base.next_output_byte = reinterpret_cast<JOCTET*>(destination->out->data());
    destination->base.free_in_buffer = size_t(destination->out->size());
}

boolean growDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteArrayDestination*>(info->dest);
    const qsizetype used = destination->out->size();
    destination->out->resize(used * 2);
    destination->base.next_output_byte = reinterpret_cast<JOCTET*>(destination->out->data()) + used;
    destination->base.free_in_buffer = size_t(destination->out->size() - used);
    return TRUE;
}

void finishDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteArrayDestination*>(info->dest);
    destination->out->resize(destination->out->size() -
                             qsizetype(destination->base.free_in_buffer));
}

struct EncodeJob {
    const QImage& image;
    const EncodeOptions& options;
    QByteArray* out;
    bool created = false;
};

unsigned int densityOf(double dpi) {
    return unsigned(std::clamp<long>(std::lround(dpi), 1, 65535));
}

bool runEncode(EncodeJob& job, jpeg_compress_struct& info, ErrorManager& errors,
               ByteArrayDestination& destination) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    job.created = true;
    const QImage& image = job.image;
    destination.base.init_destination = startDestination;
    destination.base.empty_output_buffer = growDestination;
    destination.base.term_destination = finishDestination;
    destination.out = job.out;
    job.out->resize(std::max<qsizetype>(64 * 1024, qsizetype(image.width()) * image.height()));
    info.dest = &destination.base;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    const bool three = image.format() == QImage::Format_BGR888;
    info.input_components = three ? 3 : 4;
    info.in_color_space = three ? JCS_EXT_BGR : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    const int quality = std::clamp(job.options.quality, 0, 100);
    jpeg_set_quality(&info, quality, TRUE);
    const int chroma = quality >= 90 ? 1 : 2;
    info.comp_info[0].h_samp_factor = chroma;
    info.comp_info[0].v_samp_factor = chroma;
    info.dct_method = JDCT_ISLOW;
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = UINT16(densityOf(job.options.dpiX));
    info.Y_density = UINT16(densityOf(job.options.dpiY));
    jpeg_start_compress(&info, TRUE);
    for (const Marker& marker : job.options.markers) {
        jpeg_write_marker(&info, marker.code,
                          reinterpret_cast<const JOCTET*>(marker.data.constData()),
                          unsigned(marker.data.size()));
    }
    constexpr int rowsAtOnce = 16;
    JSAMPROW rows[rowsAtOnce];
    while (info.next_scanline < info.image_height) {
        const int first = int(info.next_scanline);
        const int count = std::min<int>(rowsAtOnce, image.height() - first);
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(image.constScanLine(first + i));
        jpeg_write_scanlines(&info, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    return true;
}

// A block's coefficients take 128 bytes; a turn holds them twice (read and
// turned), and its output buffer is sized for as much again.
constexpr qint64 turnBytesPerBlock = 3 * 128;

int turboOperation(Transform transform) {
    switch (transform) {
    case Transform::Rotate90:
        return TJXOP_ROT90;
    case Transform::Rotate180:
        return TJXOP_ROT180;
    case Transform::Rotate270:
        return TJXOP_ROT270;
    case Transform::FlipHorizontal:
        return TJXOP_HFLIP;
    case Transform::FlipVertical:
        return TJXOP_VFLIP;
    }
    return TJXOP_NONE;
}

} // namespace

QImage turnPixels(const QImage& image, Transform transform) {
    switch (transform) {
    case Transform::Rotate90:
        return image.transformed(QTransform().rotate(90));
    case Transform::Rotate180:
        return image.mirrored(true, true);
    case Transform::Rotate270:
        return image.transformed(QTransform().rotate(270));
    case Transform::FlipHorizontal:
        return image.mirrored(true, false);
    case Transform::FlipVertical:
        return image.mirrored(false, true);
    }
    return image;
}

Decoded decode(const QByteArray& bytes, const DecodeOptions& options) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    ScanLimit progress{};
    std::memset(&info, 0, sizeof info);
    installErrorManager(errors, *reinterpret_cast<jpeg_common_struct*>(&info));
    DecodeJob job{bytes, options, {}, false, {}};
    const bool ok = runDecode(job, info, errors, progress);
    if (job.created)
        jpeg_destroy_decompress(&info);
    if (!ok) {
        job.result.image = QImage();
        job.result.markers.clear();
        if (job.result.status == GraphicsStatus::GenericError)
            job.result.status = GraphicsStatus::UnknownImageFormat;
        return std::move(job.result);
    }
    job.result.status = GraphicsStatus::Ok;
    return std::move(job.result);
}

int scaleToCover(QSize picture, QSize box) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        // libjpeg rounds scaled sides up.
        const qint64 width = (qint64(picture.width()) * eighths + 7) / 8;
        const qint64 height = (qint64(picture.height()) * eighths + 7) / 8;
        if (width >= box.width() && height >= box.height())
            return eighths;
    }
    return 8;
}

namespace {

GraphicsStatus encodeInOneScan(const QImage& source, const EncodeOptions& options,
                               QByteArray* out) {
    if (source.isNull() || !out)
        return GraphicsStatus::InvalidParameter;
    QImage converted;
    const QImage* image = &source;
    switch (source.format()) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        break;
    default:
        converted = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_BGR888);
        if (converted.isNull())
            return GraphicsStatus::OutOfMemory;
        image = &converted;
    }
    jpeg_compress_struct info;
    ErrorManager errors;
    ByteArrayDestination destination{};
    std::memset(&info, 0, sizeof info);
    installErrorManager(errors, *reinterpret_cast<jpeg_common_struct*>(&info));
    EncodeJob job{*image, options, out, false};
    const bool ok = runEncode(job, info, errors, destination);
    if (job.created)
        jpeg_destroy_compress(&info);
    if (!ok) {
        out->clear();
        return GraphicsStatus::GenericError;
    }
    return GraphicsStatus::Ok;
}

} // namespace

GraphicsStatus encode(const QImage& source, const EncodeOptions& options, QByteArray* out) {
    if (source.isNull() || !out)
        return GraphicsStatus::InvalidParameter;
    if (source.format() != QImage::Format_BGR888 && source.format() != QImage::Format_RGB32 &&
        source.format() != QImage::Format_ARGB32)
        return encodeInOneScan(source, options, out);
    return encodeInStrips(source, options, out, encodeInOneScan);
}

GraphicsStatus transform(const QByteArray& bytes, Transform transform, QByteArray* out) {
    // A turn holds the coefficients twice (read and turned) and the output;
    // what that costs, and the passes over its scans, are held to what the
    // file's size allows before any of it is allocated.
    const PictureHeader header = readPictureHeader(MemorySource(bytes));
    if (!header.ok())
        return header.status;
    if (!scansFit(countScans(bytes), header.pixels(), bytes.size()) ||
        header.jpegBlocks * turnBytesPerBlock > workBudgetBytes(bytes.size()))
        return GraphicsStatus::OutOfMemory;
    tjhandle handle = tjInitTransform();
    if (!handle)
        return GraphicsStatus::OutOfMemory;
    tjtransform operation;
    std::memset(&operation, 0, sizeof operation);
    operation.op = turboOperation(transform);
    operation.options = TJXOPT_PERFECT;
    unsigned char* turned = nullptr;
    unsigned long turnedSize = 0;
    const int result =
        tjTransform(handle, reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size()), 1, &turned, &turnedSize, &operation,
                    TJFLAG_LIMITSCANS);
    // Anything but full success is a failure: after a warning libjpeg may
    // still fail, handing back a buffer it never wrote. Such a picture takes
    // the road of decoding and encoding again, which mends what it can.
    const bool usable = result == 0 && turned && turnedSize > 0;
    if (usable)
        *out = QByteArray(reinterpret_cast<const char*>(turned), qsizetype(turnedSize));
    tjFree(turned);
    tjDestroy(handle);
    if (usable)
        return GraphicsStatus::Ok;

    DecodeOptions decodeOptions;
    decodeOptions.keepMarkers = true;
    Decoded decoded = decode(bytes, decodeOptions);
    if (decoded.status != GraphicsStatus::Ok)
        return decoded.status;
    EncodeOptions encodeOptions;
    encodeOptions.quality = 100;
    encodeOptions.dpiX = header.dpiX;
    encodeOptions.dpiY = header.dpiY;
    encodeOptions.markers = std::move(decoded.markers);
    const QImage turnedImage = turnPixels(decoded.image, transform);
    if (turnedImage.isNull())
        return GraphicsStatus::OutOfMemory;
    return encode(turnedImage, encodeOptions, out);
}

} // namespace host::gfx::jpeg
