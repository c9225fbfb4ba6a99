#pragma once

#include "ExifSummary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host::gfx {
class ByteSource;
}

// Reads the marker segments of a JPEG file up to the start of its scan and
// fills an ExifSummary from the frame header, the first comment and an EXIF
// block. Files come from cameras, cards and the internet: every length,
// count, offset and link is checked against the bytes actually there before
// it is used, and a bad file ends with an error text, never with a read past
// a segment.
class CExifReader {
public:
    // With a summary, the reader fills that one (the caller owns it and
    // zeroes it first); without, it fills a zeroed one of its own.
    explicit CExifReader(ExifSummary* summary = nullptr);
    ~CExifReader();
    CExifReader(const CExifReader&) = delete;
    CExifReader& operator=(const CExifReader&) = delete;

    // Reads the file from its start. True when the start of the scan was
    // reached; false on any failure, with the summary holding what was read
    // before it.
    bool ReadSections(const host::gfx::ByteSource& file);

    const ExifSummary& summary() const { return *summary_; }
    // The last failure's description; "" while nothing failed.
    const std::string& errorText() const { return errorText_; }
    int sectionCount() const { return sectionCount_; }

    static constexpr int kMaxSections = 20;

private:
    enum class ByteOrder { Intel, Motorola };
    // Directories one EXIF block may walk; real files have four or five.
    static constexpr int kMostDirectories = 32;

    struct Section {
        int marker = 0;
        int length = 0;
        std::unique_ptr<std::uint8_t[]> data; // the two length bytes first
    };

    // One EXIF block: the bytes from its TIFF header to the segment's end.
    struct Block {
        const std::uint8_t* header = nullptr;
        std::uint32_t length = 0;
        int directoriesWalked = 0;
        std::uint32_t walked[kMostDirectories] = {};
    };

    bool ReadOneSection(const host::gfx::ByteSource& file, std::int64_t* position, bool* atScan);
    bool ProcessExif(const std::uint8_t* data, int length);
    bool ProcessDirectory(Block& block, std::uint32_t offset);
    void ProcessEntry(int tag, int format, const std::uint8_t* value, std::uint64_t byteCount,
                      std::uint32_t* thumbnailOffset, std::uint32_t* thumbnailLength);
    void ProcessComment(const std::uint8_t* text, int length);
    void ProcessUserComment(const std::uint8_t* value, std::uint64_t byteCount);
    bool HasComment() const;
    void Fail(const char* text) { errorText_ = text; }

    std::uint32_t Get16(const std::uint8_t* at) const;
    std::uint32_t Get32(const std::uint8_t* at) const;
    double ConvertNumber(const std::uint8_t* value, int format, std::uint64_t byteCount) const;

    ExifSummary* summary_;
    std::unique_ptr<ExifSummary> ownedSummary_;
    std::string errorText_;
    int largestDimension_ = 0;
    ByteOrder byteOrder_ = ByteOrder::Intel;
    Section sections_[kMaxSections];
    int sectionCount_ = 0;
};
