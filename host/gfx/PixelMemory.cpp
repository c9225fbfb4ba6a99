#include "PixelMemory.h"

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

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage allocatePicture(int width, int height, QImage::Format format, bool zeroed) {
    if (width <= 0 || height <= 0)
        return QImage();
    const qsizetype stride = (qsizetype(width) * bytesPerPixel(format) + 3) & ~qsizetype(3);
    const size_t size = size_t(stride) * size_t(height);
    if (size < 2 * hugePage) {
        QImage image(width, height, format);
        if (zeroed && !image.isNull())
            image.fill(0);
        return image;
    }
    // A fresh mapping is zero already; one huge page more than needed lets
    // its start be moved to a huge-page boundary.
    const size_t length = (size + hugePage - 1) / hugePage * hugePage;
    void* raw = ::mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return QImage();
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + hugePage - 1) & ~std::uintptr_t(hugePage - 1);
    if (aligned > base)
        ::munmap(raw, aligned - base);
    if (aligned + length < base + length + hugePage)
        ::munmap(reinterpret_cast<void*>(aligned + length), base + hugePage - aligned);
    void* start = reinterpret_cast<void*>(aligned);
    ::madvise(start, length, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(start), width, height, stride, format, unmap,
                 new Mapping{start, length});
    if (image.isNull())
        ::munmap(start, length);
    return image;
}

} // namespace host::gfx
