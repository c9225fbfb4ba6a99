#pragma once

#include "JpegCodec.h"

#include <functional>

namespace host::gfx::jpeg {

using SingleScanEncoder = std::function<GraphicsStatus(
    const QImage& image, const EncodeOptions& options, QByteArray* out)>;

// Encodes a large picture on every core: strips of whole MCU rows, each
// encoded by `encodeOne`, joined with restart markers into one baseline
// JPEG. Small pictures are encoded by `encodeOne` whole.
GraphicsStatus encodeInStrips(const QImage& image, const EncodeOptions& options, QByteArray* out,
                              const SingleScanEncoder& encodeOne);

} // namespace host::gfx::jpeg
