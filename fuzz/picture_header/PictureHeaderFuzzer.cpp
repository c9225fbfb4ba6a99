// The header check every picture passes before a decoder sees it.
#include "gfx/PictureHeader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const host::gfx::PictureHeader header = readPictureHeader(host::gfx::MemorySource(bytes));
    // An accepted header never claims more than the decoders are allowed.
    if (header.ok() && (header.width <= 0 || header.height <= 0 ||
                        header.pixels() > host::gfx::largestPicturePixels))
        std::abort();
    return 0;
}
