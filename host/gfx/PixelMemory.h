#pragma once

#include <QImage>
#include <cstddef>
#include <memory>

namespace host::gfx {

// A picture's pixel memory for large pictures: aligned to and advised as
// huge pages, so that filling a 24-megapixel picture takes a few dozen page
// faults instead of tens of thousands. `zeroed` gives every byte 0.
QImage allocatePicture(int width, int height, QImage::Format format, bool zeroed);

// Memory for other large work (a picture's coefficients), laid out as a
// large picture's is: a fresh mapping of zeros on huge-page boundaries,
// advised as huge pages. Null when the system has none to give.
std::shared_ptr<uchar> allocateLarge(size_t bytes);

} // namespace host::gfx
