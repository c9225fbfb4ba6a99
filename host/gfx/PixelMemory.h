#pragma once

#include <QImage>

namespace host::gfx {

// A picture's pixel memory for large pictures: aligned to and advised as
// huge pages, so that filling a 24-megapixel picture takes a few dozen page
// faults instead of tens of thousands. `zeroed` gives every byte 0.
QImage allocatePicture(int width, int height, QImage::Format format, bool zeroed);

} // namespace host::gfx
