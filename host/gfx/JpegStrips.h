#pragma once

#include "JpegCodec.h"

#include <functional>
#include <vector>

namespace host::gfx::jpeg {

using SingleScanEncoder = std::function<GraphicsStatus(
    const QImage& image, const EncodeOptions& options, QByteArray* out)>;

// Encodes a large picture on every core: strips of whole MCU rows, each
// encoded by `encodeOne`, joined with restart markers into one baseline
// JPEG. Small pictures are encoded by `encodeOne` whole.
GraphicsStatus encodeInStrips(const QImage& image, const EncodeOptions& options, QByteArray* out,
                              const SingleScanEncoder& encodeOne);

// A run of whole MCU rows of a JPEG, cut out at its restart markers as a
// JPEG of its own: the tables and the frame (its height made the run's),
// the data of its restart intervals with their markers numbered from the
// first, and the end of the picture. It decodes to those rows of the picture
// exactly, since every interval starts its predictions afresh and each
// block's pixels come from its own coefficients (but for chroma smoothed
// across rows, which the caller takes care of).
struct Strip {
    int top = 0;    // its first row in the picture
    int height = 0; // its rows
    QByteArray jpeg;
};

// The picture cut into at most `most` strips of about one height where its
// restart intervals begin at MCU rows, such as every picture encodeInStrips
// writes and many a camera's. Empty when it cannot be cut so or would be
// one strip: no restart markers, not one baseline scan of every component
// at 8 bits, markers out of their order, or intervals that do not add up to
// the frame.
std::vector<Strip> cutIntoStrips(const QByteArray& jpeg, int most);

} // namespace host::gfx::jpeg
