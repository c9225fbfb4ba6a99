#include "JpegCodec.h"

#include "ExifRecord.h"
#include "JpegGuard.h"
#include "JpegStrips.h"
#include "JpegTurn.h"
#include "Parallel.h"
#include "PictureHeader.h"
#include "PixelMemory.h"

#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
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

// Pictures below this many pixels decode faster on one thread than cut
// into strips.
constexpr qint64 kSmallestInStrips = 1'000'000;

// How the strips of a picture decode to the picture's pixels.
enum class StripLayout {
    None,         // not at all: the picture is decoded whole
    Direct,       // each strip straight into its rows
    HalvedChroma, // luma and chroma planes, the chroma then smoothed up over them whole
};

// The planes of a YCbCr picture whose chroma is halved both ways, as its
// blocks decode: luma at full size, each chroma plane at half, all padded
// to whole MCUs. The decoder smooths chroma up across rows, so a strip
// decoded alone would have its edge rows wrong; the planes of every strip
// are smoothed up together instead, as the decoder would.
struct HalvedPlanes {
    int chromaWidth = 0, chromaHeight = 0; // the real samples: halves rounded up
    qsizetype lumaStride = 0, chromaStride = 0;
    std::vector<uchar> luma, blue, red;
};

struct StripJob {
    const Strip& strip;
    int scaleEighths = 8;
    bool four = false;
    QImage* image = nullptr;        // its rows of this picture, or
    HalvedPlanes* planes = nullptr; // its rows of these planes, or neither: the rows are only read
};

bool runStrip(StripJob& job, jpeg_decompress_struct& info, ErrorManager& errors, bool* created) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    *created = true;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(job.strip.jpeg.constData()),
                 static_cast<unsigned long>(job.strip.jpeg.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        int(info.image_height) != job.strip.height)
        return false;
    info.dct_method = JDCT_ISLOW;
    if (job.planes) {
        info.raw_data_out = TRUE;
    } else {
        info.out_color_space = job.four ? JCS_EXT_BGRA : JCS_EXT_BGR;
        info.scale_num = unsigned(job.scaleEighths);
        info.scale_denom = 8;
    }
    jpeg_start_decompress(&info);
    if (job.planes) {
        HalvedPlanes& planes = *job.planes;
        const int mcuRow0 = job.strip.top / 16;
        JSAMPROW luma[16], blue[8], red[8];
        JSAMPARRAY rows[3] = {luma, blue, red};
        for (int mcuRow = 0; info.output_scanline < info.output_height; ++mcuRow) {
            for (int i = 0; i < 16; ++i)
                luma[i] =
                    planes.luma.data() + (qsizetype(mcuRow0 + mcuRow) * 16 + i) * planes.lumaStride;
            for (int i = 0; i < 8; ++i) {
                const qsizetype at = (qsizetype(mcuRow0 + mcuRow) * 8 + i) * planes.chromaStride;
                blue[i] = planes.blue.data() + at;
                red[i] = planes.red.data() + at;
            }
            if (jpeg_read_raw_data(&info, rows, 16) != 16)
                return false;
        }
    } else {
        // Every row of a check goes into one row of its own.
        std::vector<uchar> scratch;
        if (!job.image)
            scratch.resize(size_t(info.output_width) * (job.four ? 4 : 3));
        const int top = job.strip.top * job.scaleEighths / 8;
        while (info.output_scanline < info.output_height) {
            JSAMPROW row =
                job.image ? job.image->scanLine(top + int(info.output_scanline)) : scratch.data();
            if (jpeg_read_scanlines(&info, &row, 1) != 1)
                return false;
        }
    }
    return errors.base.num_warnings == 0;
}

// Decodes a strip; false on any error or warning.
bool decodeStrip(StripJob job) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    std::memset(&info, 0, sizeof info);
    installErrorManager(errors, *reinterpret_cast<jpeg_common_struct*>(&info));
    bool created = false;
    const bool ok = runStrip(job, info, errors, &created);
    if (created)
        jpeg_destroy_decompress(&info);
    return ok;
}

// The layout of a picture's strips, from the first one's header.
StripLayout layoutOf(const Strip& strip, int* width) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    std::memset(&info, 0, sizeof info);
    installErrorManager(errors, *reinterpret_cast<jpeg_common_struct*>(&info));
    bool created = false;
    StripLayout layout = StripLayout::None;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&info);
        created = true;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(strip.jpeg.constData()),
                     static_cast<unsigned long>(strip.jpeg.size()));
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.jpeg_color_space != JCS_CMYK &&
            info.jpeg_color_space != JCS_YCCK) {
            *width = int(info.image_width);
            bool sameRows = true;
            for (int c = 0; c < info.num_components; ++c)
                sameRows = sameRows && info.comp_info[c].v_samp_factor == info.max_v_samp_factor;
            const jpeg_component_info* comp = info.comp_info;
            if (sameRows)
                layout = StripLayout::Direct;
            else if (info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr &&
                     comp[0].h_samp_factor == 2 && comp[0].v_samp_factor == 2 &&
                     comp[1].h_samp_factor == 1 && comp[1].v_samp_factor == 1 &&
                     comp[2].h_samp_factor == 1 && comp[2].v_samp_factor == 1)
                layout = StripLayout::HalvedChroma;
        }
    }
    if (created)
        jpeg_destroy_decompress(&info);
    return layout;
}

// libjpeg's conversion of YCbCr to RGB, to the bit: its fixed-point tables.
struct ColourTables {
    int redFromCr[256], blueFromCb[256], greenFromCr[256], greenFromCb[256];
    ColourTables() {
        constexpr int scaleBits = 16;
        constexpr qint64 half = qint64(1) << (scaleBits - 1);
        auto fix = [](double x) { return qint64(x * (1 << scaleBits) + 0.5); };
        for (int i = 0, x = -128; i < 256; ++i, ++x) {
            redFromCr[i] = int((fix(1.40200) * x + half) >> scaleBits);
            blueFromCb[i] = int((fix(1.77200) * x + half) >> scaleBits);
            greenFromCr[i] = int(-fix(0.71414) * x);
            greenFromCb[i] = int(-fix(0.34414) * x + half);
        }
    }
};

inline uchar clampSample(int v) {
    return uchar(std::clamp(v, 0, 255));
}

// One chroma row smoothed up to a row of the picture, as libjpeg's fancy
// upsampling does it: three quarters of the nearer chroma row and a quarter
// of the farther one down, then the same across, rounded alternately.
void smoothChromaRow(const uchar* nearer, const uchar* farther, int width, int count,
                     std::vector<int>& sums, uchar* out) {
    for (int x = 0; x < count; ++x)
        sums[size_t(x)] = nearer[x] * 3 + farther[x];
    for (int x = 0; x < count; ++x) {
        const int here = sums[size_t(x)] * 3;
        const int left = x == 0 ? sums[0] : sums[size_t(x - 1)];
        const int right = x + 1 == count ? sums[size_t(x)] : sums[size_t(x + 1)];
        out[2 * x] = uchar((here + left + 8) >> 4);
        if (2 * x + 1 < width)
            out[2 * x + 1] = uchar((here + right + 7) >> 4);
    }
}

// Rows [begin, end) of the picture from its planes.
void halvedPlanesToRows(const HalvedPlanes& planes, QImage& image, bool four, int begin, int end) {
    static const ColourTables tables;
    const int width = image.width();
    std::vector<int> sums(size_t(planes.chromaWidth));
    std::vector<uchar> blue(size_t(width) + 1), red(size_t(width) + 1);
    const int step = four ? 4 : 3;
    for (int y = begin; y < end; ++y) {
        const int nearer = y / 2;
        const int farther =
            y % 2 == 0 ? std::max(nearer - 1, 0) : std::min(nearer + 1, planes.chromaHeight - 1);
        const auto chromaRow = [&](const std::vector<uchar>& plane, int row) {
            return plane.data() + qsizetype(row) * planes.chromaStride;
        };
        smoothChromaRow(chromaRow(planes.blue, nearer), chromaRow(planes.blue, farther), width,
                        planes.chromaWidth, sums, blue.data());
        smoothChromaRow(chromaRow(planes.red, nearer), chromaRow(planes.red, farther), width,
                        planes.chromaWidth, sums, red.data());
        const uchar* luma = planes.luma.data() + qsizetype(y) * planes.lumaStride;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x, out += step) {
            const int l = luma[x], cb = blue[size_t(x)], cr = red[size_t(x)];
            out[0] = clampSample(l + tables.blueFromCb[cb]);
            out[1] = clampSample(l + ((tables.greenFromCb[cb] + tables.greenFromCr[cr]) >> 16));
            out[2] = clampSample(l + tables.redFromCr[cr]);
            if (four)
                out[3] = 0xFF;
        }
    }
}

// Decodes the picture's strips on the free cores, each into its rows (or
// into the planes they share); false, with nothing decoded, when the
// picture has no strips or one of them does not decode cleanly, so that
// the caller decodes it whole as it always did.
bool decodeInStrips(const QByteArray& bytes, const DecodeOptions& options, Decoded* result) {
    if (options.scaleEighths != 8 || options.keepMarkers || spareCores() == 0)
        return false;
    const std::vector<Strip> strips = cutIntoStrips(bytes, 2 * usableCores());
    if (strips.empty())
        return false;
    const int height = strips.back().top + strips.back().height;
    int width = 0;
    const StripLayout layout = layoutOf(strips.front(), &width);
    const qint64 pixels = qint64(width) * height;
    if (layout == StripLayout::None || pixels < kSmallestInStrips ||
        pixels > mostPixelsForFile(bytes.size()) || pixels > largestPicturePixels)
        return false;
    const bool four = options.fourBytesPerPixel;
    QImage image =
        allocatePicture(width, height, four ? QImage::Format_RGB32 : QImage::Format_BGR888, false);
    if (image.isNull())
        return false;
    HalvedPlanes planes;
    if (layout == StripLayout::HalvedChroma) {
        const int mcuRows = (height + 15) / 16, mcusPerRow = (width + 15) / 16;
        planes.chromaWidth = (width + 1) / 2;
        planes.chromaHeight = (height + 1) / 2;
        planes.lumaStride = qsizetype(mcusPerRow) * 16;
        planes.chromaStride = qsizetype(mcusPerRow) * 8;
        planes.luma.resize(size_t(planes.lumaStride) * size_t(mcuRows) * 16);
        planes.blue.resize(size_t(planes.chromaStride) * size_t(mcuRows) * 8);
        planes.red.resize(planes.blue.size());
    }
    std::vector<char> decoded(strips.size(), 0);
    forEachBand(int(strips.size()), 1, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            StripJob job{strips[size_t(i)], 8, four};
            if (layout == StripLayout::HalvedChroma)
                job.planes = &planes;
            else
                job.image = &image;
            decoded[size_t(i)] = decodeStrip(job);
        }
    });
    if (std::find(decoded.begin(), decoded.end(), 0) != decoded.end())
        return false;
    if (layout == StripLayout::HalvedChroma) {
        forEachBand(height, 64, [&](int begin, int end) {
            halvedPlanesToRows(planes, image, four, begin, end);
        });
    }
    result->status = GraphicsStatus::Ok;
    result->image = std::move(image);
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

bool runCleanly(jpeg_common_struct* info, const std::function<bool()>& work) {
    ErrorManager errors;
    installErrorManager(errors, *info);
    bool ok = false;
    if (!setjmp(errors.jump))
        ok = work() && errors.base.num_warnings == 0;
    jpeg_destroy(info);
    return ok;
}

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
    if (Decoded inStrips; decodeInStrips(bytes, options, &inStrips))
        return inStrips;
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

bool readsCleanly(const QByteArray& bytes) {
    // Every coefficient is still read at an eighth of the size, so a short
    // or damaged scan is found without the cost of the pixels.
    const std::vector<Strip> strips =
        spareCores() > 0 ? cutIntoStrips(bytes, 2 * usableCores()) : std::vector<Strip>();
    int width = 0;
    if (strips.empty() || layoutOf(strips.front(), &width) == StripLayout::None ||
        qint64(width) * (strips.back().top + strips.back().height) < kSmallestInStrips) {
        DecodeOptions options;
        options.scaleEighths = 1;
        options.failOnWarnings = true;
        return decode(bytes, options).status == GraphicsStatus::Ok;
    }
    std::atomic<bool> clean{true};
    forEachBand(int(strips.size()), 1, [&](int begin, int end) {
        for (int i = begin; i < end && clean; ++i) {
            if (!decodeStrip({strips[size_t(i)], 1, false}))
                clean = false;
        }
    });
    return clean;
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

namespace {

GraphicsStatus turnByTurboJpeg(const QByteArray& bytes, const PictureHeader& header,
                               Transform transform, QByteArray* out) {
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

} // namespace

GraphicsStatus transform(const QByteArray& bytes, Transform transform, QByteArray* out,
                         TurnCheck* check) {
    // A turn holds the coefficients twice (read and turned) and the output;
    // what that costs, and the passes over its scans, are held to what the
    // file's size allows before any of it is allocated.
    const PictureHeader header = readPictureHeader(MemorySource(bytes));
    if (!header.ok())
        return header.status;
    if (!scansFit(countScans(bytes), header.pixels(), bytes.size()) ||
        header.jpegBlocks * turnBytesPerBlock > workBudgetBytes(bytes.size()))
        return GraphicsStatus::OutOfMemory;
    if (check && check->readBackAsked) {
        check->readBack = turnReadBack(bytes, transform, *check, out);
        if (check->readBack)
            return GraphicsStatus::Ok;
    }
    const GraphicsStatus turned = turnInStrips(bytes, transform, out)
                                      ? GraphicsStatus::Ok
                                      : turnByTurboJpeg(bytes, header, transform, out);
    if (turned == GraphicsStatus::Ok && check)
        *out = withExifRecord(*out, check->exifRecord);
    return turned;
}

} // namespace host::gfx::jpeg
