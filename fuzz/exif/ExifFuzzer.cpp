// The EXIF reader and the page built from what it read, on any bytes.
#include "CExifReader.h"
#include "ExifInfoPage.h"
#include "gfx/PictureHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every text of the summary must end inside its buffer.
void checkText(const char* text, std::size_t size) {
    if (::strnlen(text, size) == size)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const host::gfx::MemorySource source(bytes);
    CExifReader reader;
    reader.ReadSections(source);
    const ExifSummary& s = reader.summary();
    checkText(s.version, sizeof s.version);
    checkText(s.cameraMake, sizeof s.cameraMake);
    checkText(s.cameraModel, sizeof s.cameraModel);
    checkText(s.dateTime, sizeof s.dateTime);
    checkText(s.comments, sizeof s.comments);
    // The thumbnail lies in the reader's copy of its segment: reading it
    // whole lets the sanitizer catch a pointer or a size that strays.
    if (s.thumbnail) {
        volatile std::uint8_t sum = 0;
        for (int i = 0; i < s.thumbnailSize; ++i)
            sum = sum ^ s.thumbnail[i];
    }
    if (s.isExif)
        ExifInfoPageText(ExifInfoRows(s));
    return 0;
}
