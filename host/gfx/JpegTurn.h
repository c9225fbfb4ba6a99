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

// The same turn for a save: the file's EXIF segments replaced by one of
// `check.exifRecord` as withExifRecord places it, and the bytes read back as
// they are written, on a core of their own, at an eighth of their size:
// every coefficient, to the end, without a warning, as a picture of
// `check.size`. So the check a replacement waits for costs little beyond
// the encoding. False as turnInStrips is, and when the bytes did not read
// back whole; then nothing is written.
bool turnReadBack(const QByteArray& bytes, Transform transform, const TurnCheck& check,
                  QByteArray* out);

} // namespace host::gfx::jpeg
