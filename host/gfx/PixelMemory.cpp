/*
 * Gives pictures and other large buffers their memory. allocatePicture leaves pictures under 4 MiB
 * to QImage's own allocation and puts larger ones in a mapping from allocateLarge. That mapping
 * belongs to a shared_ptr whose deleter unmaps it, and the QImage keeps a heap copy of the pointer
 * alive until its last user is gone.
 */
#include "PixelMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace host::gfx {

namespace {

constexpr size_t hugePage = size_t(2) << 20;

int bytesPerPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return 1;
    default:
        return 4;
    }
}

} // namespace

std::shared_ptr<uchar> allocateLarge(size_t bytes) {
    // One huge page more than needed lets the start be moved to a
    // huge-page boundary.
    const size_t length = (std::max<size_t>(bytes, 1) + hugePage - 1) / hugePage * hugePage;
    void* raw = ::mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    // With base 0x123000 the start moves up to 0x200000; the 0xdd000 bytes before it and the
    // 0x123000 left after the length are unmapped, so the deleter has only the length to release.
    const std::uintptr_t aligned = (base + hugePage - 1) & ~std::uintptr_t(hugePage - 1);
    if (aligned > base)
        ::munmap(raw, aligned - base);
    if (aligned + length < base + length + hugePage)
        ::munmap(reinterpret_cast<void*>(aligned + length), base + hugePage - aligned);
    void* start = reinterpret_cast<void*>(aligned);
    ::madvise(start, length, MADV_HUGEPAGE);
    return std::shared_ptr<uchar>(static_cast<uchar*>(start),
                                  [length](uchar* memory) { ::munmap(memory, length); });
}

QImage allocatePicture(int width, int height, QImage::Format format, bool zeroed) {
    if (width <= 0 || height <= 0)
        return QImage();
    // QImage rows are padded to 4 bytes: 5 BGR888 pixels take 15 bytes, stored as 16.
    const qsizetype stride = (qsizetype(width) * bytesPerPixel(format) + 3) & ~qsizetype(3);
    const size_t size = size_t(stride) * size_t(height);
    if (size < 2 * hugePage) {
        QImage image(width, height, format);
        if (zeroed && !image.isNull())
            image.fill(0);
        return image;
    }
    // A fresh mapping is zero already.
    std::shared_ptr<uchar> memory = allocateLarge(size);
    if (!memory)
        return QImage();
    // Read before the move below, which empties memory.
    uchar* start = memory.get();
    auto* held = new std::shared_ptr<uchar>(std::move(memory));
    QImage image(
        start, width, height, stride, format,
        [](void* info) { delete static_cast<std::shared_ptr<uchar>*>(info); }, held);
    if (image.isNull())
        delete held;
    return image;
}

} // namespace host::gfx
