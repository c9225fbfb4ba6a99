#include "JpegTurn.h"

#include "ExifRecord.h"
#include "JpegGuard.h"
#include "JpegStrips.h"
#include "Parallel.h"
#include "PixelMemory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// A turn as TurboJPEG's transform makes it reads every coefficient of the
// picture into one set of arrays, turns them into a second set and writes
// that: one core, and two sets of arrays touched for the first time. Here
// the reading is shared among the cores by strips, each block goes straight
// from its strip into its turned place, and the encoder reads the turned
// blocks where they lie, so the one step left on one core is the encoding
// itself, which is libjpeg's own and so writes the same bytes.
namespace host::gfx::jpeg {

namespace {

// Whether the turn swaps the picture's sides.
bool transposes(Transform transform) {
    return transform == Transform::Rotate90 || transform == Transform::Rotate270;
}

// One component of the turned picture, its blocks in rows as the encoder
// asks for them.
struct TurnedComponent {
    int width = 0, height = 0; // in blocks
    std::vector<JBLOCKROW> rows;
};

// One row of a strip's blocks put in their turned places, each block's
// coefficients moved with it: a transposition swaps the frequencies across
// and down, a mirror negates the odd frequencies along its direction. One
// function for each turn, so that the 64 moves of a block are known when
// it is compiled.
template <bool transpose, bool mirrorAcross, bool mirrorDown>
void moveRow(JBLOCKROW from, int width, int row, TurnedComponent& turned) {
    for (int x = 0; x < width; ++x) {
        // The block's place after the transposition, then the mirrors.
        int down = transpose ? x : row;
        int across = transpose ? row : x;
        if (mirrorDown)
            down = turned.height - 1 - down;
        if (mirrorAcross)
            across = turned.width - 1 - across;
        const JCOEF* in = from[x];
        JCOEF* out = turned.rows[size_t(down)][across];
        for (int v = 0; v < DCTSIZE; ++v) {
            for (int u = 0; u < DCTSIZE; ++u) {
                const JCOEF c = in[transpose ? u * DCTSIZE + v : v * DCTSIZE + u];
                const bool negated = (mirrorAcross && u % 2 == 1) != (mirrorDown && v % 2 == 1);
                out[v * DCTSIZE + u] = negated ? JCOEF(-c) : c;
            }
        }
    }
}

using RowMove = void (*)(JBLOCKROW from, int width, int row, TurnedComponent& turned);

RowMove rowMoveOf(Transform transform) {
    switch (transform) {
    case Transform::Rotate90:
        return moveRow<true, true, false>;
    case Transform::Rotate180:
        return moveRow<false, true, true>;
    case Transform::Rotate270:
        return moveRow<true, false, true>;
    case Transform::FlipHorizontal:
        return moveRow<false, true, false>;
    case Transform::FlipVertical:
        return moveRow<false, false, true>;
    }
    return nullptr;
}

// The turned file's bytes on their way from the encoder to the reader that
// checks them, a piece at a time; a piece once passed is never touched again.
class PassedBytes {
public:
    void pass(QByteArray piece) {
        const std::lock_guard<std::mutex> held(lock_);
        pieces_.push_back(std::move(piece));
        arrived_.notify_one();
    }
    // Nothing more comes.
    void close() {
        const std::lock_guard<std::mutex> held(lock_);
        closed_ = true;
        arrived_.notify_one();
    }
    // The next piece for the reader, waiting for it; null at the end.
    const QByteArray* take() {
        std::unique_lock<std::mutex> held(lock_);
        arrived_.wait(held, [this] { return taken_ < pieces_.size() || closed_; });
        return taken_ < pieces_.size() ? &pieces_[taken_++] : nullptr;
    }
    // Every piece in one, once the writer closed.
    QByteArray joined() const {
        qsizetype size = 0;
        for (const QByteArray& piece : pieces_)
            size += piece.size();
        QByteArray all;
        all.reserve(size);
        for (const QByteArray& piece : pieces_)
            all += piece;
        return all;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<QByteArray> pieces_; // a deque, so that a piece being read never moves
    size_t taken_ = 0;
    bool closed_ = false;
};

// The encoder's output, passed on as it fills: first the header, whole and
// with the EXIF record put in place, once the encoder asks for its first
// blocks (it has written every marker by then and no entropy-coded byte),
// then the rest as it comes.
struct PassingDestination {
    static constexpr qsizetype pieceSize = 1 << 20;

    jpeg_destination_mgr base{};
    PassedBytes* passed = nullptr;
    const QByteArray* exifRecord = nullptr;
    QByteArray buffer;
    qsizetype from = 0; // what of the buffer went with the header
    QByteArray header;  // the buffers the header filled
    bool headerPassed = false;

    qsizetype used() const { return buffer.size() - qsizetype(base.free_in_buffer); }
    void startBuffer() {
        buffer = QByteArray(pieceSize, Qt::Uninitialized);
        from = 0;
        base.next_output_byte = reinterpret_cast<JOCTET*>(buffer.data());
        base.free_in_buffer = size_t(buffer.size());
    }
    // What the buffer holds that has not gone yet.
    void passBuffer() {
        QByteArray rest = from == 0 && used() == buffer.size() ? std::move(buffer)
                                                               : buffer.sliced(from, used() - from);
        if (headerPassed)
            passed->pass(std::move(rest));
        else
            header += rest;
    }
    void passHeader() {
        header += buffer.sliced(0, used());
        from = used();
        passed->pass(withExifRecord(header, *exifRecord));
        header = QByteArray();
        headerPassed = true;
    }
};

void startPassing(j_compress_ptr info) {
    reinterpret_cast<PassingDestination*>(info->dest)->startBuffer();
}

boolean passFullBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<PassingDestination*>(info->dest);
    // The whole buffer is full whatever the pointers say: the encoder may
    // not have brought them up to date.
    destination->base.free_in_buffer = 0;
    destination->passBuffer();
    destination->startBuffer();
    return TRUE;
}

void passLastBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<PassingDestination*>(info->dest);
    if (!destination->headerPassed)
        destination->passHeader();
    else
        destination->passBuffer();
}

// The passed bytes as libjpeg's input: a reader that runs out is handed the
// end of the picture with a warning, as libjpeg's own memory source does.
struct PassedSource {
    jpeg_source_mgr base{};
    PassedBytes* passed = nullptr;
};

void startTaking(j_decompress_ptr) {}

boolean takeNextPiece(j_decompress_ptr info) {
    auto* source = reinterpret_cast<PassedSource*>(info->src);
    for (const QByteArray* piece = source->passed->take(); piece; piece = source->passed->take()) {
        if (piece->isEmpty())
            continue;
        source->base.next_input_byte = reinterpret_cast<const JOCTET*>(piece->constData());
        source->base.bytes_in_buffer = size_t(piece->size());
        return TRUE;
    }
    static const JOCTET end[2] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    source->base.next_input_byte = end;
    source->base.bytes_in_buffer = 2;
    return TRUE;
}

void skipTaken(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        source.fill_input_buffer(info);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= size_t(count);
}

void endTaking(j_decompress_ptr) {}

// Reads the passed bytes through at an eighth of their size, as readsBackAs
// reads a JPEG: true when every coefficient read without an error or a
// warning and the picture is of the size meant.
bool readsBackWhole(PassedBytes& passed, QSize expected, std::vector<JSAMPLE>& row) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    PassedSource source;
    source.passed = &passed;
    source.base.init_source = startTaking;
    source.base.fill_input_buffer = takeNextPiece;
    source.base.skip_input_data = skipTaken;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = endTaking;
    return runCleanly(reinterpret_cast<j_common_ptr>(&info), [&] {
        jpeg_create_decompress(&info);
        info.src = &source.base;
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
            QSize(int(info.image_width), int(info.image_height)) != expected)
            return false;
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        row.resize(size_t(info.output_width) * size_t(info.output_components));
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height) {
            if (jpeg_read_scanlines(&info, rows, 1) != 1)
                return false;
        }
        jpeg_finish_decompress(&info);
        return true;
    });
}

// How libjpeg's memory manager hands out rows of a coefficient array.
using RowAccess = JBLOCKARRAY (*)(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION start,
                                  JDIMENSION count, boolean writable);

struct TurnedPicture {
    std::shared_ptr<uchar> memory;
    std::vector<TurnedComponent> components;
    // The memory manager's own way to its arrays, for any array not ours.
    RowAccess ownAccess = nullptr;
    // Where the encoder's output goes when it is read back as it is written.
    PassingDestination* passing = nullptr;
};

jvirt_barray_ptr handleOf(TurnedComponent& component) {
    return reinterpret_cast<jvirt_barray_ptr>(&component);
}

// The encoder's access to its coefficient arrays, given the turned blocks
// in place of arrays of its own memory manager's.
JBLOCKARRAY serveTurnedRows(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION start,
                            JDIMENSION count, boolean writable) {
    auto* picture = static_cast<TurnedPicture*>(info->client_data);
    if (picture->passing && !picture->passing->headerPassed)
        picture->passing->passHeader();
    for (TurnedComponent& component : picture->components) {
        if (array != handleOf(component))
            continue;
        if (writable || start + count > JDIMENSION(component.height)) {
            info->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
            info->err->error_exit(info);
        }
        return component.rows.data() + start;
    }
    return picture->ownAccess(info, array, start, count, writable);
}

// What the source's header says, as the turn needs it.
struct SourceShape {
    int components = 0;
    int mcuHeight = 0;                                               // in pixels
    std::array<int, MAX_COMPONENTS> width{}, height{}, rowsPerMcu{}; // blocks
};

// The shape of a picture this turn can take: one baseline or extended
// Huffman frame at 8 bits whose sides are whole MCUs (no block is then
// moved to where a partial one would have to be), a lone component
// sampled 1 x 1.
bool shapeOf(const jpeg_decompress_struct& source, SourceShape* shape) {
    if (source.progressive_mode || source.arith_code || source.data_precision != 8 ||
        source.num_components < 1 || source.num_components > MAX_COMPS_IN_SCAN)
        return false;
    const bool lone = source.num_components == 1;
    if (lone && (source.comp_info[0].h_samp_factor != 1 || source.comp_info[0].v_samp_factor != 1))
        return false;
    const int mcuWidth = lone ? DCTSIZE : DCTSIZE * source.max_h_samp_factor;
    shape->mcuHeight = lone ? DCTSIZE : DCTSIZE * source.max_v_samp_factor;
    if (source.image_width % JDIMENSION(mcuWidth) != 0 ||
        source.image_height % JDIMENSION(shape->mcuHeight) != 0)
        return false;
    shape->components = source.num_components;
    for (int c = 0; c < shape->components; ++c) {
        const jpeg_component_info& component = source.comp_info[c];
        shape->width[size_t(c)] = int(component.width_in_blocks);
        shape->height[size_t(c)] = int(component.height_in_blocks);
        shape->rowsPerMcu[size_t(c)] = lone ? 1 : component.v_samp_factor;
    }
    return true;
}

// The turned picture's arrays: each component's sides swapped by a
// transposition, its blocks in one mapping that the strips fill.
bool layOut(const SourceShape& shape, bool transpose, TurnedPicture* picture) {
    size_t blocks = 0;
    picture->components.resize(size_t(shape.components));
    for (int c = 0; c < shape.components; ++c) {
        TurnedComponent& component = picture->components[size_t(c)];
        component.width = transpose ? shape.height[size_t(c)] : shape.width[size_t(c)];
        component.height = transpose ? shape.width[size_t(c)] : shape.height[size_t(c)];
        blocks += size_t(component.width) * size_t(component.height);
    }
    const size_t bytes = blocks * sizeof(JBLOCK);
    picture->memory = allocateLarge(bytes);
    if (!picture->memory)
        return false;
    // Every strip writes across the whole of a transposed picture, so the
    // threads would meet at each page's first touch, one clearing it while
    // the others wait: the pages are faulted in first, a band to a core.
    constexpr int page = 4096, pagesInBand = 512;
    uchar* memory = picture->memory.get();
    forEachBand(int((bytes + page - 1) / page), pagesInBand, [memory](int begin, int end) {
        for (int i = begin; i < end; ++i)
            memory[size_t(i) * page] = 0;
    });
    auto* next = reinterpret_cast<JBLOCKROW>(picture->memory.get());
    for (TurnedComponent& component : picture->components) {
        component.rows.resize(size_t(component.height));
        for (JBLOCKROW& row : component.rows) {
            row = next;
            next += component.width;
        }
    }
    return true;
}

// Reads one strip's coefficients and puts each block in its turned place.
bool turnStrip(const Strip& strip, const SourceShape& shape, RowMove move, TurnedPicture& picture) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    return runCleanly(reinterpret_cast<j_common_ptr>(&info), [&] {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(strip.jpeg.constData()),
                     static_cast<unsigned long>(strip.jpeg.size()));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
            info.num_components != shape.components)
            return false;
        jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
        const int mcuRow = strip.top / shape.mcuHeight;
        for (int c = 0; c < shape.components; ++c) {
            const size_t k = size_t(c);
            const jpeg_component_info& component = info.comp_info[c];
            const int rows = strip.height / shape.mcuHeight * shape.rowsPerMcu[k];
            if (int(component.width_in_blocks) != shape.width[k] ||
                int(component.height_in_blocks) != rows)
                return false;
            TurnedComponent& turned = picture.components[k];
            const int top = mcuRow * shape.rowsPerMcu[k];
            const int step = shape.rowsPerMcu[k];
            for (int y = 0; y < rows; y += step) {
                JBLOCKARRAY read =
                    info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c],
                                                 JDIMENSION(y), JDIMENSION(step), FALSE);
                for (int i = 0; i < step; ++i)
                    move(read[i], shape.width[k], top + y + i, turned);
            }
        }
        jpeg_finish_decompress(&info);
        return true;
    });
}

bool startsWith(const jpeg_saved_marker_ptr marker, int code, const char* text, unsigned size) {
    return marker->marker == code && marker->data_length >= size &&
           std::memcmp(marker->data, text, size) == 0;
}

// The encoder's parameters of a transposed picture: its sides, each
// component's sampling and the quantisation tables, which the blocks'
// coefficients now read across where they read down.
void transposeParameters(jpeg_compress_struct& target) {
    std::swap(target.image_width, target.image_height);
    for (int c = 0; c < target.num_components; ++c)
        std::swap(target.comp_info[c].h_samp_factor, target.comp_info[c].v_samp_factor);
    for (JQUANT_TBL* table : target.quant_tbl_ptrs) {
        if (!table)
            continue;
        for (int i = 0; i < DCTSIZE; ++i) {
            for (int j = 0; j < i; ++j)
                std::swap(table->quantval[i * DCTSIZE + j], table->quantval[j * DCTSIZE + i]);
        }
    }
}

// Writes the turned blocks with the source's parameters and markers, as
// TurboJPEG's transform does: the parameters copied (so the encoder's own
// Huffman tables, no restart intervals), the JFIF segment left to the
// encoder unless the source begins with EXIF, every saved marker after it
// but a JFIF or Adobe segment the encoder writes itself.
bool writeTurned(jpeg_decompress_struct& source, bool transpose, TurnedPicture& picture,
                 qsizetype expectedSize, QByteArray* out) {
    jpeg_compress_struct target;
    std::memset(&target, 0, sizeof target);
    unsigned char* buffer = nullptr;
    unsigned char* given = nullptr; // libjpeg moves to a buffer of its own when this one fills
    unsigned long size = 0;
    const bool ok = runCleanly(reinterpret_cast<j_common_ptr>(&target), [&] {
        jpeg_create_compress(&target);
        if (picture.passing) {
            picture.passing->base.init_destination = startPassing;
            picture.passing->base.empty_output_buffer = passFullBuffer;
            picture.passing->base.term_destination = passLastBuffer;
            target.dest = &picture.passing->base;
        } else {
            // The turned file is about the size of the source: room for it
            // at once rather than doubling up to it.
            size = static_cast<unsigned long>(expectedSize + expectedSize / 8 + 65536);
            buffer = given = static_cast<unsigned char*>(std::malloc(size));
            if (!buffer)
                return false;
            jpeg_mem_dest(&target, &buffer, &size);
        }
        jpeg_copy_critical_parameters(&source, &target);
        if (transpose)
            transposeParameters(target);
        const jpeg_saved_marker_ptr first = source.marker_list;
        if (first && startsWith(first, JPEG_APP0 + 1, "Exif\0\0", 6))
            target.write_JFIF_header = FALSE;
        target.client_data = &picture;
        picture.ownAccess = target.mem->access_virt_barray;
        target.mem->access_virt_barray = serveTurnedRows;
        std::array<jvirt_barray_ptr, MAX_COMPONENTS> arrays{};
        for (size_t c = 0; c < picture.components.size(); ++c)
            arrays[c] = handleOf(picture.components[c]);
        jpeg_write_coefficients(&target, arrays.data());
        for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next) {
            if (target.write_JFIF_header && startsWith(marker, JPEG_APP0, "JFIF\0", 5))
                continue;
            if (target.write_Adobe_marker && startsWith(marker, JPEG_APP0 + 14, "Adobe", 5))
                continue;
            jpeg_write_marker(&target, marker->marker, marker->data, marker->data_length);
        }
        jpeg_finish_compress(&target);
        return true;
    });
    if (ok && !picture.passing)
        *out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    if (buffer != given)
        std::free(given);
    std::free(buffer);
    return ok;
}

} // namespace

namespace {

bool turn(const QByteArray& bytes, Transform transform, const TurnCheck* check, QByteArray* out) {
    // What needs destroying lives out here, beyond the reach of a jump back
    // from libjpeg.
    std::vector<Strip> strips;
    TurnedPicture picture;
    PassedBytes passed;
    PassingDestination passing;
    std::vector<JSAMPLE> row;
    std::thread reader;
    bool whole = false;
    jpeg_decompress_struct source;
    std::memset(&source, 0, sizeof source);
    const bool turned = runCleanly(reinterpret_cast<j_common_ptr>(&source), [&] {
        jpeg_create_decompress(&source);
        jpeg_mem_src(&source, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        // The markers the transform copies: every application segment and comment.
        jpeg_save_markers(&source, JPEG_COM, 0xFFFF);
        for (int app = 0; app < 16; ++app)
            jpeg_save_markers(&source, JPEG_APP0 + app, 0xFFFF);
        SourceShape shape;
        if (jpeg_read_header(&source, TRUE) != JPEG_HEADER_OK || !shapeOf(source, &shape))
            return false;
        if (spareCores() > 0)
            strips = cutIntoStrips(bytes, 2 * usableCores());
        if (strips.empty())
            strips.push_back({0, int(source.image_height), bytes});
        if (!layOut(shape, transposes(transform), &picture))
            return false;
        const RowMove move = rowMoveOf(transform);
        std::atomic<bool> read{true};
        forEachBand(int(strips.size()), 1, [&](int begin, int end) {
            for (int i = begin; i < end && read; ++i) {
                if (!turnStrip(strips[size_t(i)], shape, move, picture))
                    read = false;
            }
        });
        if (!read)
            return false;
        if (check) {
            passing.passed = &passed;
            passing.exifRecord = &check->exifRecord;
            picture.passing = &passing;
            reader = std::thread([&] { whole = readsBackWhole(passed, check->size, row); });
        }
        return writeTurned(source, transposes(transform), picture, bytes.size(), out);
    });
    if (reader.joinable()) {
        passed.close();
        reader.join();
        if (turned && whole)
            *out = passed.joined();
        return turned && whole;
    }
    return turned;
}

} // namespace

bool turnInStrips(const QByteArray& bytes, Transform transform, QByteArray* out) {
    return turn(bytes, transform, nullptr, out);
}

bool turnReadBack(const QByteArray& bytes, Transform transform, const TurnCheck& check,
                  QByteArray* out) {
    return turn(bytes, transform, &check, out);
}

} // namespace host::gfx::jpeg
