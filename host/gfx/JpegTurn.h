#pragma once

#include "JpegCodec.h"

namespace host::gfx::jpeg {

// The lossless turn or flip of a baseline picture whose sides are whole
// MCUs, to the bytes TurboJPEG's perfect transform writes (every marker
// kept as it is, the EXIF record's sizes included: the caller fits the
// record). Its coefficients are read on the free cores, strip by strip,
// where its restart intervals allow (cutIntoStrips), and whole otherwise;
// each block is moved once, into the place and orientation the turn gives
// it, and libjpeg's encoder writes them as the transform would. False,
// with nothing written, for any other picture and for any error or warning
// on the way: the caller then takes TurboJPEG's own road, which decides
// what such a picture gets.
bool turnInStrips(const QByteArray& bytes, Transform transform, QByteArray* out);

} // namespace host::gfx::jpeg
