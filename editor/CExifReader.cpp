/*
 * Walks the marker segments of a JPEG from its first bytes to the scan header, keeps the segment
 * bytes in sections_, and turns the frame header, a comment and the EXIF block into fields of one
 * summary. ReadSections drives ReadOneSection, which hands an EXIF segment to ProcessExif; from
 * there ProcessDirectory recurses through linked directories and passes their values to
 * ProcessEntry. ProcessExif must set byteOrder_ before Get16 or Get32 is used, since both depend
 * on it. The summary's thumbnail points into a stored segment, so it is valid only while the
 * reader lives.
 */
#include "CExifReader.h"

#include "gfx/PictureHeader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr int kApp0 = 0xE0;
constexpr int kApp1 = 0xE1;
constexpr int kComment = 0xFE;

// Fill bytes a marker may be preceded by before the walk gives up.
constexpr int kMostFillBytes = 6;
// ProcessComment writes up to this many characters and then a NUL, so ExifSummary::comments must
// hold at least 999.
constexpr int kMostCommentBytes = 998;
constexpr int kMostUserCommentBytes = 199;

// The range 0xC0 to 0xCF holds the frame headers, except for three: 0xC4 defines Huffman tables,
// 0xC8 is reserved and 0xCC sets arithmetic coding conditions. Reading a size out of those would
// give nonsense.
bool isStartOfFrame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

enum Tag {
    TagMake = 0x010F,
    TagModel = 0x0110,
    TagOrientation = 0x0112,
    TagXResolution = 0x011A,
    TagYResolution = 0x011B,
    TagResolutionUnit = 0x0128,
    TagThumbnailOffset = 0x0201,
    TagThumbnailLength = 0x0202,
    TagExposureTime = 0x829A,
    TagFNumber = 0x829D,
    TagExifDirectory = 0x8769,
    TagExposureProgram = 0x8822,
    TagIsoEquivalent = 0x8827,
    TagExifVersion = 0x9000,
    TagDateTimeOriginal = 0x9003,
    TagCompressionLevel = 0x9102,
    TagShutterSpeed = 0x9201,
    TagAperture = 0x9202,
    TagBrightness = 0x9203,
    TagExposureBias = 0x9204,
    TagMaxAperture = 0x9205,
    TagSubjectDistance = 0x9206,
    TagMeteringMode = 0x9207,
    TagLightSource = 0x9208,
    TagFlash = 0x9209,
    TagFocalLength = 0x920A,
    TagUserComment = 0x9286,
    TagPixelXDimension = 0xA002,
    TagPixelYDimension = 0xA003,
    TagInteropDirectory = 0xA005,
    TagFocalPlaneXResolution = 0xA20E,
    TagFocalPlaneYResolution = 0xA20F,
    TagFocalPlaneUnit = 0xA210,
};

// Bytes per element of the twelve TIFF formats, 1 (byte) to 12 (double).
constexpr int kFormatSizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// The inches of one resolution unit; `unchanged` for a unit the table lacks.
float inchesPerUnit(int unit, float unchanged) {
    struct UnitRow {
        int unit;
        float inches;
    };
    // Units 1 and 2 both count as a full inch; 3 is the centimetre (1 / 2.54 = 0.3937), 4 the
    // millimetre and 5 the micrometre.
    static constexpr UnitRow kUnits[] = {
        {1, 1.0f}, {2, 1.0f}, {3, 0.3937008f}, {4, 0.03937008f}, {5, 0.00003937008f}};
    for (const UnitRow& row : kUnits) {
        if (row.unit == unit)
            return row.inches;
    }
    return unchanged;
}

// A file's number becomes an int without the undefined behaviour of casting
// a value out of range: truncated toward zero, clamped, NaN as 0.
int truncatedInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// The negated test catches NaN as well as negative numbers, because every comparison with NaN is
// false. Both become 0, which ProcessDirectory takes as no thumbnail.
std::uint32_t toOffset(double value) {
    if (!(value >= 0))
        return 0;
    if (value >= double(UINT32_MAX))
        return UINT32_MAX;
    return std::uint32_t(value);
}

// Narrowing a double beyond the float range is undefined, so such values become an infinity of the
// same sign. NaN fails both tests and stays NaN.
float toFloat(double value) {
    if (value > double(FLT_MAX))
        return HUGE_VALF;
    if (value < -double(FLT_MAX))
        return -HUGE_VALF;
    return float(value);
}

// Copies a camera text into its field: at most `most` bytes, never past the
// value's own bytes, ending at the first NUL. Control bytes become "?", so a
// hostile text cannot carry line breaks or escapes into what shows it.
void copyText(char* to, std::size_t most, const std::uint8_t* value, std::uint64_t byteCount) {
    // The smaller of the two limits is taken in 64 bits before narrowing, so a huge byteCount
    // cannot wrap. The target needs most + 1 bytes, as the NUL may land at index `most`.
    const std::size_t count = std::size_t(std::min<std::uint64_t>(most, byteCount));
    std::size_t i = 0;
    for (; i < count && value[i] != 0; ++i)
        to[i] = value[i] < 0x20 || value[i] == 0x7F ? '?' : char(value[i]);
    to[i] = '\0';
}

} // namespace

// summary_ is never null after this, so the other methods use it without a test. ownedSummary_
// stays empty when the caller brings a summary.
CExifReader::CExifReader(ExifSummary* summary) : summary_(summary) {
    if (!summary_) {
        ownedSummary_ = std::make_unique<ExifSummary>();
        summary_ = ownedSummary_.get();
    }
}

CExifReader::~CExifReader() = default;

bool CExifReader::ReadSections(const host::gfx::ByteSource& file) {
    std::uint8_t start[2] = {};
    if (file.read(0, reinterpret_cast<char*>(start), 2) != 2 || start[0] != 0xFF ||
        start[1] != kStartOfImage)
        return false;
    std::int64_t position = 2;
    // The bound also keeps sections_[sectionCount_] inside the array in ReadOneSection. Dropped
    // segments do not count, and a scan header that takes the last slot still succeeds, because
    // atScan is tested first.
    while (sectionCount_ < kMaxSections) {
        bool atScan = false;
        if (!ReadOneSection(file, &position, &atScan))
            return false;
        if (atScan)
            return true;
    }
    Fail("Too many sections in jpg file");
    return false;
}

// Reads one segment: marker, two length bytes, then the rest, all stored before the marker decides
// what happens to it. True lets the walk go on, even past an EXIF block that could not be read;
// false ends it.
bool CExifReader::ReadOneSection(const host::gfx::ByteSource& file, std::int64_t* position,
                                 bool* atScan) {
    // Moves the position only when a byte was read. Going through uint8_t keeps a 0xFF byte at
    // 255, apart from the -1 that means the file ended.
    auto nextByte = [&]() -> int {
        char byte = 0;
        if (file.read(*position, &byte, 1) != 1)
            return -1;
        ++*position;
        return std::uint8_t(byte);
    };

    int marker = 0;
    // The marker is the first byte that is not 0xFF: FF FF E1 gives 0xE1 in the third round. Six
    // 0xFF bytes are accepted and the seventh ends the walk.
    for (int fill = 0;; ++fill) {
        marker = nextByte();
        if (marker != 0xFF)
            break;
        if (fill >= kMostFillBytes) {
            std::puts("JPEG: more than six fill bytes before a marker");
            return false;
        }
    }
    // Once a read has failed the later ones are skipped and pass the -1 on, so the one test of
    // `low` covers all three bytes.
    const int high = marker < 0 ? -1 : nextByte();
    const int low = high < 0 ? -1 : nextByte();
    if (low < 0) {
        Fail("Premature end of file?");
        return false;
    }
    // The length is big-endian and counts its own two bytes: 00 10 is 16, which leaves 14 to read.
    // Below 2, `rest` would be negative and the two length bytes would not fit the buffer.
    const int length = (high << 8) | low;
    if (length < 2) {
        Fail("invalid marker");
        return false;
    }

    Section& section = sections_[sectionCount_];
    // The nothrow form returns null instead of throwing, which is what makes the test below work.
    section.data.reset(new (std::nothrow) std::uint8_t[std::size_t(length)]);
    if (!section.data) {
        Fail("Could not allocate memory");
        return false;
    }
    section.marker = marker;
    section.length = length;
    ++sectionCount_;
    std::uint8_t* data = section.data.get();
    // The length bytes are kept in front, so an index into `data` is also an offset from the
    // segment's length field and the content starts at data + 2.
    data[0] = std::uint8_t(high);
    data[1] = std::uint8_t(low);
    const std::int64_t rest = length - 2;
    if (file.read(*position, reinterpret_cast<char*>(data + 2), rest) != rest) {
        Fail("Premature end of file?");
        return false;
    }
    *position += rest;

    // Gives the slot back and frees the bytes, so `data` must not be touched afterwards. It works
    // because the current section is the newest one.
    auto dropSection = [&] {
        --sectionCount_;
        section = Section();
    };

    // Byte 2 is the sample precision, 3 and 4 the height, 5 and 6 the width, 7 the number of
    // components. A height of 04 38 is 4 * 256 + 56 = 1080. Each length test covers the last byte
    // its field reads.
    if (isStartOfFrame(marker)) {
        // A short frame header leaves the fields it lacks as they were.
        if (length >= 5)
            summary_->height = int(data[3] << 8 | data[4]);
        if (length >= 7)
            summary_->width = int(data[5] << 8 | data[6]);
        // Three components mean colour; one (grey) and four both give 0.
        if (length >= 8)
            summary_->isColor = data[7] == 3 ? 1 : 0;
        summary_->process = marker;
        return true;
    }
    switch (marker) {
    case kEndOfImage:
        std::puts("JPEG: end of image before the scan");
        return false;
    // Compressed data without segment lengths follows the scan header, so the walk cannot go on
    // past it.
    case kStartOfScan:
        *atScan = true;
        return true;
    case kApp1:
        // Six bytes are needed for this comparison; ProcessExif then checks the two NULs after the
        // name. The segment stays stored even if ProcessExif fails, because a directory may
        // already have set the thumbnail to point into it.
        if (length >= 6 && std::memcmp(data + 2, "Exif", 4) == 0)
            summary_->isExif = ProcessExif(data, length);
        else
            dropSection();
        return true;
    case kComment:
        if (HasComment())
            dropSection();
        else
            ProcessComment(data + 2, length - 2);
        return true;
    // Dropping the segment keeps it from using up one of the kMaxSections slots. Markers without a
    // case of their own, such as table definitions, stay stored and do count.
    case kApp0:
        dropSection();
        return true;
    default:
        return true;
    }
}

// Relies on ReadOneSection having counted the new section already: with a count of 1 the loop
// tests nothing, and the first comment is accepted.
bool CExifReader::HasComment() const {
    // The newest section is the comment being read; only earlier ones count.
    for (int i = 0; i + 1 < sectionCount_; ++i) {
        if (sections_[i].marker == kComment)
            return true;
    }
    return false;
}

void CExifReader::ProcessComment(const std::uint8_t* text, int length) {
    const int count = std::min(length, kMostCommentBytes);
    char* out = summary_->comments;
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t c = text[i];
        // A CR directly before an LF is dropped, so "a\r\nb" becomes "a\nb". A lone CR, or one
        // whose LF lies past the limit, becomes "?" like other control bytes, NUL included.
        if (c == '\r' && i + 1 < count && text[i + 1] == '\n')
            continue;
        out[written++] = c >= 0x20 || c == '\t' || c == '\n' ? char(c) : '?';
    }
    out[written] = '\0';
}

// Builds the number byte by byte, so neither alignment nor the machine's own byte order matters.
// The bytes 01 12 are 0x0112 in Motorola order and 0x1201 in Intel order. The caller makes sure
// that two bytes are there.
std::uint32_t CExifReader::Get16(const std::uint8_t* at) const {
    if (byteOrder_ == ByteOrder::Motorola)
        return std::uint32_t(at[0]) << 8 | at[1];
    return std::uint32_t(at[1]) << 8 | at[0];
}

std::uint32_t CExifReader::Get32(const std::uint8_t* at) const {
    // Each byte is widened to unsigned before its shift; as an int, a first byte of 0x80 or more
    // would be shifted into the sign bit.
    if (byteOrder_ == ByteOrder::Motorola)
        return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
               at[3];
    return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 |
           at[0];
}

bool CExifReader::ProcessExif(const std::uint8_t* data, int length) {
    summary_->flashUsed = 0;
    // Comment text from an earlier segment is cleared here, while a comment segment accepted after
    // this block overwrites the block's user comment.
    summary_->comments[0] = '\0';
    largestDimension_ = 0;

    if (length < 8 || std::memcmp(data + 2, "Exif\0\0", 6) != 0) {
        Fail("Incorrect Exif header");
        return false;
    }
    Block block;
    // Offsets inside the block count from the TIFF header, which comes after the two length bytes
    // and the six bytes of "Exif\0\0".
    block.header = data + 8;
    block.length = std::uint32_t(length - 8);
    // Each test of the TIFF header fails when its bytes are missing.
    if (block.length >= 2 && std::memcmp(block.header, "II", 2) == 0) {
        byteOrder_ = ByteOrder::Intel;
    } else if (block.length >= 2 && std::memcmp(block.header, "MM", 2) == 0) {
        byteOrder_ = ByteOrder::Motorola;
    } else {
        Fail("Invalid Exif alignment marker.");
        return false;
    }
    // The 42 is read in the byte order just chosen, so it confirms that order too: 2A 00 passes
    // after "II" but not after "MM".
    if (block.length < 4 || Get16(block.header + 2) != 42) {
        Fail("Invalid Exif start (1)");
        return false;
    }
    // A block too short to hold the offset gives 0, which the range test below refuses. The TIFF
    // header itself is eight bytes, so 8 is the first possible place for a directory.
    const std::uint32_t first = block.length >= 8 ? Get32(block.header + 4) : 0;
    if (first < 8 || first > 16) {
        Fail("Suspicious offset of first IFD value");
        return false;
    }
    if (!ProcessDirectory(block, first))
        return false;
    // Done after all directories, because the pixel size and the focal plane values may come in
    // any order and from linked directories. With 4000 pixels, 1600 per unit and centimetres, the
    // width is 4000 * 0.3937 / 1600, about 0.98 inches.
    if (summary_->focalPlaneXRes != 0)
        summary_->ccdWidth = toFloat(double(largestDimension_) * summary_->focalPlaneUnits /
                                     summary_->focalPlaneXRes);
    return true;
}

bool CExifReader::ProcessDirectory(Block& block, std::uint32_t offset) {
    // Links may point back at a directory already walked, or fan out into
    // thousands of them: a directory is walked once, and a block walks a
    // bounded number, so every chain ends.
    const std::uint32_t* walkedEnd = block.walked + block.directoriesWalked;
    if (std::find(static_cast<const std::uint32_t*>(block.walked), walkedEnd, offset) !=
            walkedEnd ||
        block.directoriesWalked == int(std::size(block.walked)))
        return true;
    // Noted before the directory is read, so a link from it to itself is already recognised.
    block.walked[block.directoriesWalked++] = offset;

    // Kept in 64 bits so that the sums compared with it cannot wrap around at 4 GB and pass as
    // small numbers.
    const std::uint64_t end = block.length;
    if (std::uint64_t(offset) + 2 > end) {
        Fail("Illegally sized directory");
        return false;
    }
    const std::uint8_t* directory = block.header + offset;
    const std::uint32_t entries = Get16(directory);
    // A directory is a two-byte count followed by twelve bytes per entry. At offset 8 with 10
    // entries it ends at 8 + 2 + 120 = 130, where the four-byte link to the next directory starts.
    const std::uint64_t entriesEnd = std::uint64_t(offset) + 2 + 12 * std::uint64_t(entries);
    if (entriesEnd > end) {
        Fail("Illegally sized directory");
        return false;
    }

    // Offset and length arrive as two separate entries in either order. Being local, they never
    // pair up halves from different directories.
    std::uint32_t thumbnailOffset = 0;
    std::uint32_t thumbnailLength = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = directory + 2 + 12 * i;
        const int tag = int(Get16(entry));
        const int format = int(Get16(entry + 2));
        const std::uint32_t count = Get32(entry + 4);
        // The format indexes kFormatSizes here and in ConvertNumber, so it must be checked before
        // either use. Entries handled earlier keep their effect on the summary.
        if (format < 1 || format > 12) {
            Fail("Illegal format code in EXIF dir");
            return false;
        }
        const std::uint64_t byteCount = std::uint64_t(count) * std::uint64_t(kFormatSizes[format]);
        const std::uint8_t* value = entry + 8;
        // Up to four bytes are stored in the entry itself; more are stored elsewhere and the field
        // holds their offset. One 16-bit number is inline, while one rational takes 8 bytes and is
        // pointed to.
        if (byteCount > 4) {
            const std::uint32_t valueOffset = Get32(entry + 8);
            // Checks the full extent of the value, which is what lets ProcessEntry and the methods
            // it calls read byteCount bytes without further tests.
            if (std::uint64_t(valueOffset) + byteCount > end) {
                Fail("Illegal pointer offset value in EXIF.");
                return false;
            }
            value = block.header + valueOffset;
        }

        if (tag == TagExifDirectory || tag == TagInteropDirectory) {
            // Read as four bytes whatever the format: inline values always have them.
            const std::uint32_t link = Get32(value);
            if (link >= end) {
                Fail("Illegal subdirectory link");
                return false;
            }
            ProcessDirectory(block, link); // its failure leaves its text, nothing more
            continue;
        }
        ProcessEntry(tag, format, value, byteCount, &thumbnailOffset, &thumbnailLength);
    }

    // A directory cut off before its next-directory link is taken as the last.
    if (entriesEnd + 4 <= end) {
        const std::uint32_t next = Get32(directory + 2 + 12 * std::uint64_t(entries));
        if (next != 0) {
            if (next >= end) {
                Fail("Illegal subdirectory link");
                return false;
            }
            ProcessDirectory(block, next);
        }
    }

    // Runs after the linked directories were walked, so a thumbnail of this directory replaces one
    // found through its links. Both numbers must be non-zero, and the whole range must lie within
    // the block.
    if (thumbnailOffset != 0 && thumbnailLength != 0 &&
        std::uint64_t(thumbnailOffset) + thumbnailLength <= end) {
        summary_->thumbnail = block.header + thumbnailOffset;
        summary_->thumbnailSize = int(std::min<std::uint32_t>(thumbnailLength, INT_MAX));
    }
    return true;
}

// Converts the first element only, whatever the count. The format must be 1 to 12, which
// ProcessDirectory has checked.
double CExifReader::ConvertNumber(const std::uint8_t* value, int format,
                                  std::uint64_t byteCount) const {
    // A value of fewer bytes than one element (a count of 0) reads as 0.
    if (byteCount < std::uint64_t(kFormatSizes[format]))
        return 0;
    switch (format) {
    case 1:
        return value[0];
    case 6:
        return std::int8_t(value[0]);
    case 3:
        return Get16(value);
    case 8:
        // Narrowed to 16 bits first so that the sign survives: 0xFFFF reads as -1, not 65535.
        return std::int16_t(Get16(value));
    case 4:
        return Get32(value);
    case 9:
        return std::int32_t(Get32(value));
    case 5:
    case 10: {
        const std::int32_t numerator = std::int32_t(Get32(value));
        const std::int32_t denominator = std::int32_t(Get32(value + 4));
        // A rational is numerator then denominator: 28 and 10 give 2.8. A zero denominator gives 0
        // instead of a division by zero.
        return denominator == 0 ? 0 : double(numerator) / double(denominator);
    }
    case 11: {
        const std::uint32_t bits = Get32(value);
        float number;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case 12: {
        // Get32 orders the bytes within each half, but which half comes first also depends on the
        // byte order: the high one in Motorola files, the low one in Intel files.
        const std::uint64_t high = Get32(value + (byteOrder_ == ByteOrder::Motorola ? 0 : 4));
        const std::uint64_t low = Get32(value + (byteOrder_ == ByteOrder::Motorola ? 4 : 0));
        const std::uint64_t bits = high << 32 | low;
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    default:
        return 0; // ASCII and undefined bytes are no numbers
    }
}

void CExifReader::ProcessEntry(int tag, int format, const std::uint8_t* value,
                               std::uint64_t byteCount, std::uint32_t* thumbnailOffset,
                               std::uint32_t* thumbnailLength) {
    ExifSummary& s = *summary_;
    // Worked out for each tag before the switch; for text formats it is 0, and the text cases
    // ignore it.
    const double number = ConvertNumber(value, format, byteCount);
    switch (tag) {
    case TagMake:
        copyText(s.cameraMake, sizeof s.cameraMake - 1, value, byteCount);
        break;
    case TagModel:
        copyText(s.cameraModel, sizeof s.cameraModel - 1, value, byteCount);
        break;
    case TagExifVersion:
        copyText(s.version, sizeof s.version - 1, value, byteCount);
        break;
    case TagDateTimeOriginal:
        copyText(s.dateTime, sizeof s.dateTime - 1, value, byteCount);
        break;
    case TagOrientation:
        s.orientation = truncatedInt(number);
        if (s.orientation < 1 || s.orientation > 8) {
            s.orientation = 0;
            Fail("Undefined rotation value");
        }
        break;
    case TagUserComment:
        ProcessUserComment(value, byteCount);
        break;
    case TagFNumber:
        s.apertureFNumber = toFloat(number);
        break;
    // These two hold the aperture on a logarithmic scale, where the f-number is 2 to the power of
    // half the value: 4 gives f/4. They only fill a gap, and a later TagFNumber entry overwrites
    // the result.
    case TagAperture:
    case TagMaxAperture:
        if (s.apertureFNumber == 0)
            s.apertureFNumber = toFloat(std::exp2(number / 2));
        break;
    case TagFocalLength:
        s.focalLength = toFloat(number);
        break;
    case TagSubjectDistance:
        s.distance = toFloat(number);
        break;
    case TagExposureTime:
        s.exposureTime = toFloat(number);
        break;
    // Also logarithmic: the time is 1 / 2^value, so 7 gives 1/128 second. An exposure time already
    // read is kept.
    case TagShutterSpeed:
        if (s.exposureTime == 0)
            s.exposureTime = toFloat(1 / std::exp2(number));
        break;
    case TagFlash:
        // Bit 0 says the flash fired and bits 1 and 2 describe the returned light; the mode bits
        // above them are masked off. 0x18 (automatic, not fired) gives 0, and 0x19 gives 1.
        s.flashUsed = (truncatedInt(number) & 7) != 0 ? 1 : 0;
        break;
    case TagPixelXDimension:
    case TagPixelYDimension:
        largestDimension_ = std::max(largestDimension_, truncatedInt(number));
        break;
    case TagFocalPlaneXResolution:
        s.focalPlaneXRes = toFloat(number);
        break;
    case TagFocalPlaneYResolution:
        s.focalPlaneYRes = toFloat(number);
        break;
    case TagFocalPlaneUnit:
        s.focalPlaneUnits = inchesPerUnit(truncatedInt(number), s.focalPlaneUnits);
        break;
    case TagXResolution:
        s.xResolution = toFloat(number);
        break;
    case TagYResolution:
        s.yResolution = toFloat(number);
        break;
    case TagResolutionUnit:
        s.resolutionUnit = inchesPerUnit(truncatedInt(number), s.resolutionUnit);
        break;
    case TagBrightness:
        s.brightness = toFloat(number);
        break;
    case TagExposureBias:
        s.exposureBias = toFloat(number);
        break;
    case TagLightSource:
        s.whiteBalance = truncatedInt(number);
        break;
    case TagMeteringMode:
        s.meteringMode = truncatedInt(number);
        break;
    case TagExposureProgram:
        s.exposureProgram = truncatedInt(number);
        break;
    case TagIsoEquivalent: {
        const int iso = truncatedInt(number);
        // Values below 50 are scaled by 200, so 2 becomes 400 while 50 stays 50. Multiplying as a
        // double and clamping avoids int overflow for large negative values.
        s.isoEquivalent = iso < 50 ? truncatedInt(double(iso) * 200) : iso;
        break;
    }
    case TagCompressionLevel:
        s.compressionLevel = truncatedInt(number);
        break;
    case TagThumbnailOffset:
        *thumbnailOffset = toOffset(number);
        break;
    case TagThumbnailLength:
        *thumbnailLength = toOffset(number);
        break;
    default:
        break;
    }
}

// Trims blanks from the end, skips an "ASCII" character code and copies the rest:
// "ASCII\0\0\0Hello  " leaves "Hello". Without that code the value is copied from its first byte.
void CExifReader::ProcessUserComment(const std::uint8_t* value, std::uint64_t byteCount) {
    std::uint64_t length = byteCount;
    while (length > 0 && value[length - 1] == ' ')
        --length;
    std::uint64_t start = 0;
    if (length >= 5 && std::memcmp(value, "ASCII", 5) == 0) {
        // The character code is eight bytes; the text starts at the first
        // byte from the sixth to the tenth that is neither NUL nor blank.
        start = length;
        for (std::uint64_t i = 5; i < 10 && i < length; ++i) {
            if (value[i] != 0 && value[i] != ' ') {
                start = i;
                break;
            }
        }
        // No text was found behind the code, so the comment field keeps what it had.
        if (start == length)
            return;
    }
    copyText(summary_->comments, kMostUserCommentBytes, value + start, length - start);
}
