#pragma once

// The decode path every picture takes, as the program runs it: the header
// check, then the decoder in both shapes (JPEGs also scaled and turned
// losslessly).

#include "gfx/Decoding.h"
#include "gfx/JpegCodec.h"
#include "gfx/PictureHeader.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

namespace fuzzdecode {

// What a header may claim is bounded by its file's size, so that no small
// file costs more than a fraction of a second or so to decode; that is still
// far too slow for fuzzing, which wants thousands of runs a second. Larger
// claims are measured, not decoded (what decoding them costs is a benchmark's
// question, bench/gfx).
constexpr qint64 mostPixelsDecoded = 1024 * 1024;

// Qt's image plugins (TIFF) are found through the application object.
inline void startQt(int* argc, char*** argv) {
    static QCoreApplication* application = new QCoreApplication(*argc, *argv);
    (void)application;
}

inline int decodeOne(const std::uint8_t* data, std::size_t size, host::gfx::PictureFormat format) {
    using namespace host::gfx;
    PictureFile file;
    file.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    file.header = readPictureHeader(MemorySource(file.bytes));
    if (!file.header.ok() || file.header.format != format ||
        file.header.pixels() > mostPixelsDecoded)
        return 0;
    file.status = GraphicsStatus::Ok;
    const DecodedPicture stored = decodePicture(file, DecodeShape::Stored);
    if (stored.status == GraphicsStatus::Ok &&
        stored.image.size() != QSize(file.header.width, file.header.height))
        std::abort();
    if (format == PictureFormat::Jpeg) {
        decodePicture(file, DecodeShape::Display, 1);
        QByteArray turned;
        // A hostile file may well not turn; only a crash is a finding here.
        static_cast<void>(jpeg::transform(file.bytes, jpeg::Transform::Rotate90, &turned));
    } else {
        decodePicture(file, DecodeShape::Display);
    }
    return 0;
}

} // namespace fuzzdecode

#define ORVANE_DECODE_FUZZER(FORMAT)                                                               \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                                 \
        fuzzdecode::startQt(argc, argv);                                                           \
        return 0;                                                                                  \
    }                                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {            \
        return fuzzdecode::decodeOne(data, size, host::gfx::PictureFormat::FORMAT);                \
    }
