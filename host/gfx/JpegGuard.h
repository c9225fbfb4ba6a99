#pragma once

#include <functional>

struct jpeg_common_struct;

namespace host::gfx::jpeg {

// Runs libjpeg calls on one object (a compressor or decompressor, zeroed,
// that `work` creates) with libjpeg's fatal errors jumping back here rather
// than ending the process, then destroys the object. True only when the
// work returned true and libjpeg reported no error and no warning. A fatal
// error skips what is left of the work, destructors included, so the work
// keeps no object that needs one across its libjpeg calls.
bool runCleanly(jpeg_common_struct* info, const std::function<bool()>& work);

} // namespace host::gfx::jpeg
