/*
 * Recognises a picture by its first bytes and reads just enough of it to fill a PictureHeader.
 * readPictureHeader picks a reader for the format; each reader takes the header by value, fills it
 * in and ends in refused or in accepted, which weighs the claimed size against what the file could
 * encode. Bytes come through a ByteSource, and lengths are checked before the bytes are used, so a
 * truncated file ends in a refusal or lacks optional fields. The TIFF directory parser serves both
 * TIFF files and the EXIF block of a JPEG.
 */
#include "PictureHeader.h"

#include "files/Files.h"
#include "files/NameMapping.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::gfx {

namespace {

// Header fields inside this first piece are served from memory, without another system call.
constexpr qint64 headPieceSize = 64 * 1024;

quint16 bigEndian16(const uchar* p) {
    return quint16(p[0] << 8 | p[1]);
}
// The top bytes are widened before the shift: a promoted int would move a byte of 0x80 or more
// into its sign bit.
quint32 bigEndian32(const uchar* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
quint16 littleEndian16(const uchar* p) {
    return quint16(p[1] << 8 | p[0]);
}
quint32 littleEndian32(const uchar* p) {
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// A short read counts as failure, so the buffer may be used only after true.
bool readExactly(const ByteSource& source, qint64 offset, void* to, qint64 count) {
    return offset >= 0 && source.read(offset, static_cast<char*>(to), count) == count;
}

// Clears the size, so a caller that looks at it without the status sees an empty picture; the
// format and the flags read so far are kept.
PictureHeader refused(PictureHeader header, GraphicsStatus why) {
    header.status = why;
    header.width = 0;
    header.height = 0;
    return header;
}

// The pixel limit, the bound every format's compression puts on how many
// pixels a file of this size can describe, and what the file's size allows
// a decode to cost.
PictureHeader accepted(PictureHeader header, qint64 mostPixelsTheFileCanHold) {
    // This must come before the limits: two negative sides would multiply to a positive pixel
    // count.
    if (header.width <= 0 || header.height <= 0)
        return refused(header, GraphicsStatus::UnknownImageFormat);
    // A file of one megabyte has a budget of 256 MB, which at ten bytes a pixel allows 26,843,545
    // pixels. A claim of 6000 x 5000 is therefore refused there, though it is far below the
    // general limit.
    if (header.pixels() > largestPicturePixels || header.pixels() > mostPixelsTheFileCanHold ||
        header.pixels() > mostPixelsForFile(header.fileSize))
        return refused(header, GraphicsStatus::OutOfMemory);
    header.status = GraphicsStatus::Ok;
    return header;
}

// Callers convert to dots per inch first and need both axes to pass; otherwise the header keeps
// the resolution it had.
bool plausibleDpi(double dpi) {
    return dpi >= 1.0 && dpi <= 100000.0;
}

// Resolution tags of a TIFF directory (a TIFF file, or the EXIF block of a
// JPEG), and the size tags that a TIFF file keeps there too.
struct TiffFields {
    // Zero marks a missing or unusable value: it fails plausibleDpi as a resolution, and accepted
    // refuses it as a size.
    double xResolution = 0;
    double yResolution = 0;
    int resolutionUnit = 2; // inch
    qint64 width = 0;
    qint64 height = 0;
    // Set once the entries are read, even when none of the wanted tags is among them.
    bool found = false;
};

// Offsets in a TIFF structure count from its own first byte, so base is added to each: 0 for a
// TIFF file, 6 in an EXIF block, where the structure follows a six-byte prefix. Only the first
// directory is read.
TiffFields readTiffDirectory(const ByteSource& source, qint64 base) {
    TiffFields fields;
    uchar header[8];
    if (!readExactly(source, base, header, 8))
        return fields;
    bool little;
    if (header[0] == 'I' && header[1] == 'I')
        little = true;
    else if (header[0] == 'M' && header[1] == 'M')
        little = false;
    else
        return fields;
    // The byte order mark governs every later number, starting with the 42 that confirms the
    // format.
    auto u16 = [little](const uchar* p) { return little ? littleEndian16(p) : bigEndian16(p); };
    auto u32 = [little](const uchar* p) { return little ? littleEndian32(p) : bigEndian32(p); };
    if (u16(header + 2) != 42)
        return fields;
    const qint64 directory = base + u32(header + 4);
    uchar countBytes[2];
    if (!readExactly(source, directory, countBytes, 2))
        return fields;
    // The cap keeps the buffer to 12,000 bytes; entries beyond the first thousand are ignored.
    const int count = std::min<int>(u16(countBytes), 1000);
    std::vector<uchar> entries(size_t(count) * 12);
    if (count == 0 || !readExactly(source, directory + 2, entries.data(), qint64(entries.size())))
        return fields;
    fields.found = true;
    // A rational needs eight bytes, too many for the entry's four-byte value field, so that field
    // holds an offset to the numerator and denominator. 720000 over 10000 gives 72; a zero
    // denominator or an unreadable value gives 0.
    auto rational = [&](const uchar* entry) -> double {
        uchar value[8];
        if (!readExactly(source, base + u32(entry + 8), value, 8))
            return 0;
        const quint32 denominator = u32(value + 4);
        return denominator == 0 ? 0 : double(u32(value)) / denominator;
    };
    // Type 3 is a 16-bit value in the first two bytes of the field, whatever the byte order.
    // Reading all four bytes of it in a big-endian file would give a number 65536 times too large.
    auto integer = [&](const uchar* entry) -> qint64 {
        const quint16 type = u16(entry + 2);
        if (type == 3)
            return u16(entry + 8);
        if (type == 4)
            return u32(entry + 8);
        return 0;
    };
    // Tags 256 and 257 are width and height, 282 and 283 the two resolutions, 296 their unit. A
    // repeated size tag overwrites the earlier value.
    for (int i = 0; i < count; ++i) {
        const uchar* entry = entries.data() + size_t(i) * 12;
        switch (u16(entry)) {
        case 256:
            fields.width = integer(entry);
            break;
        case 257:
            fields.height = integer(entry);
            break;
        case 282:
            if (u16(entry + 2) == 5)
                fields.xResolution = rational(entry);
            break;
        case 283:
            if (u16(entry + 2) == 5)
                fields.yResolution = rational(entry);
            break;
        case 296:
            fields.resolutionUnit = int(integer(entry));
            break;
        default:
            break;
        }
    }
    return fields;
}

// Unit 3 is the centimetre, so 118.11 becomes about 300 dots per inch. Units other than 2 and 3
// leave the scale at 0, which makes both axes implausible and the header unchanged.
void applyTiffResolution(const TiffFields& fields, PictureHeader& header) {
    double scale = 0;
    if (fields.resolutionUnit == 2)
        scale = 1.0;
    else if (fields.resolutionUnit == 3)
        scale = 2.54;
    const double x = fields.xResolution * scale;
    const double y = fields.yResolution * scale;
    if (plausibleDpi(x) && plausibleDpi(y)) {
        header.dpiX = x;
        header.dpiY = y;
    }
}

// Three markers in this range are not frames: C4 defines Huffman tables, C8 is reserved and CC
// sets arithmetic conditioning.
bool isStartOfFrame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader readJpeg(const ByteSource& source, PictureHeader header) {
    header.format = PictureFormat::Jpeg;
    // Just past the two-byte start-of-image marker.
    qint64 at = 2;
    bool resolutionFromJfif = false;
    TiffFields exif;
    // Walks the segments up to the first frame header, which carries the size. Each pass moves
    // forward by at least a byte, and the cap bounds the work on a file stuffed with tiny segments
    // or fill bytes.
    for (int segments = 0; segments < 10000; ++segments) {
        uchar marker[4];
        if (!readExactly(source, at, marker, 2))
            return refused(header, GraphicsStatus::UnknownImageFormat);
        if (marker[0] != 0xFF)
            return refused(header, GraphicsStatus::UnknownImageFormat);
        if (marker[1] == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        const int code = marker[1];
        // These markers stand alone with no length after them, so only their own two bytes are
        // skipped.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2;
            continue;
        }
        // A scan or the end of the image before any frame header leaves the size unknown.
        if (code == 0xD8 || code == 0xD9 || code == 0xDA || code == 0x00)
            return refused(header, GraphicsStatus::UnknownImageFormat);
        if (!readExactly(source, at + 2, marker + 2, 2))
            return refused(header, GraphicsStatus::UnknownImageFormat);
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // payload of length - 2 bytes.
        const int length = bigEndian16(marker + 2);
        if (length < 2)
            return refused(header, GraphicsStatus::UnknownImageFormat);
        const qint64 data = at + 4;
        if (code == 0xE0 && length >= 16) {
            uchar jfif[12];
            if (readExactly(source, data, jfif, 12) && std::memcmp(jfif, "JFIF\0", 5) == 0) {
                const int units = jfif[7];
                const double x = bigEndian16(jfif + 8), y = bigEndian16(jfif + 10);
                // Unit 1 is dots per inch and 2 dots per centimetre; 0 states only an aspect
                // ratio, so the resolution is left to EXIF.
                const double scale = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
                if (scale > 0 && plausibleDpi(x * scale) && plausibleDpi(y * scale)) {
                    header.dpiX = x * scale;
                    header.dpiY = y * scale;
                    resolutionFromJfif = true;
                }
            }
        } else if (code == 0xE1 && length > 8 && header.exifSize == 0) {
            // Other data, such as XMP, uses the same marker; it fails the prefix test and leaves
            // exifSize at 0, so a later segment can still be taken.
            QByteArray block(length - 2, Qt::Uninitialized);
            if (readExactly(source, data, block.data(), block.size()) &&
                block.startsWith(QByteArray("Exif\0\0", 6))) {
                // The source refers to block without copying it, so it must not outlive this
                // scope; the fields read from it are plain numbers.
                MemorySource exifSource(block);
                exif = readTiffDirectory(exifSource, 6);
                header.exifOffset = data;
                header.exifSize = block.size();
            }
        } else if (isStartOfFrame(code)) {
            uchar frame[6];
            if (length < 8 || !readExactly(source, data, frame, 6))
                return refused(header, GraphicsStatus::UnknownImageFormat);
            // libjpeg decodes 8-bit baseline, extended, progressive and
            // arithmetic frames; lossless and hierarchical ones it does not.
            const bool decodable =
                code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC9 || code == 0xCA;
            const int components = frame[5];
            // Three bytes for each component follow the eight of length, precision, size and
            // count, so a frame of three components needs a length of at least 17.
            if (!decodable || frame[0] != 8 ||
                (components != 1 && components != 3 && components != 4) ||
                length < 8 + 3 * components)
                return refused(header, GraphicsStatus::UnknownImageFormat);
            header.height = bigEndian16(frame + 1);
            header.width = bigEndian16(frame + 3);
            std::array<uchar, 12> sampling{};
            if (!readExactly(source, data + 6, sampling.data(), 3 * components))
                return refused(header, GraphicsStatus::UnknownImageFormat);
            // Sampling factors are relative to the largest one, so both maxima must be known
            // before any component can be measured.
            int maxH = 1, maxV = 1;
            for (int c = 0; c < components; ++c) {
                const int h = sampling[3 * c + 1] >> 4, v = sampling[3 * c + 1] & 15;
                if (h < 1 || h > 4 || v < 1 || v > 4)
                    return refused(header, GraphicsStatus::UnknownImageFormat);
                maxH = std::max(maxH, h);
                maxV = std::max(maxV, v);
            }
            // Each component is rounded up to whole samples, then to whole 8 x 8 blocks. For 100 x
            // 50 pixels with one 2 x 2 component and two of 1 x 1, that is 13 * 7 + 2 * (7 * 4) =
            // 147 blocks.
            qint64 blocks = 0;
            for (int c = 0; c < components; ++c) {
                const int h = sampling[3 * c + 1] >> 4, v = sampling[3 * c + 1] & 15;
                const qint64 w = (qint64(header.width) * h + maxH - 1) / maxH;
                const qint64 r = (qint64(header.height) * v + maxV - 1) / maxV;
                blocks += ((w + 7) / 8) * ((r + 7) / 8);
            }
            header.jpegBlocks = blocks;
            // Huffman coding spends at least one bit on every block's DC
            // coefficient, so the file bounds the blocks it can describe;
            // arithmetic coding has no such floor, and only the file's
            // budget bounds it.
            qint64 most = largestPicturePixels;
            // The file size times 8 is its count of bits. A bound of 0 makes accepted refuse any
            // positive size with OutOfMemory.
            if ((code == 0xC0 || code == 0xC1 || code == 0xC2) && blocks > source.size() * 8)
                most = 0;
            // Left until the frame header because the EXIF and JFIF segments may come in either
            // order; a usable JFIF resolution wins.
            if (!resolutionFromJfif && exif.found)
                applyTiffResolution(exif, header);
            return accepted(header, most);
        }
        at = data + length - 2;
    }
    return refused(header, GraphicsStatus::UnknownImageFormat);
}

// The CRC-32 that PNG uses, with the table built on the first call. The nine ASCII digits
// "123456789" give 0xCBF43926.
quint32 crc32(const uchar* data, size_t size) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

PictureHeader readPng(const ByteSource& source, PictureHeader header) {
    header.format = PictureFormat::Png;
    uchar ihdr[25]; // length, type, 13 bytes of fields, CRC
    // The CRC covers the type and the 13 field bytes, 17 in all, and is stored right after them at
    // offset 21.
    if (!readExactly(source, 8, ihdr, 25) || bigEndian32(ihdr) != 13 ||
        std::memcmp(ihdr + 4, "IHDR", 4) != 0 || crc32(ihdr + 4, 17) != bigEndian32(ihdr + 21))
        return refused(header, GraphicsStatus::UnknownImageFormat);
    const quint32 width = bigEndian32(ihdr + 8), height = bigEndian32(ihdr + 12);
    const int depth = ihdr[16], colourType = ihdr[17];
    // Larger values would not fit the int fields they are stored in below.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return refused(header, GraphicsStatus::OutOfMemory);
    // Samples per pixel, which with the depth give the bytes of a row; a palette picture has one,
    // its index.
    int channels = 0;
    switch (colourType) {
    case 0:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 3:
        channels = 1;
        header.indexed = true;
        break;
    case 4:
        channels = 2;
        header.mayHaveAlpha = true;
        break;
    case 6:
        channels = 4;
        header.mayHaveAlpha = true;
        break;
    default:
        return refused(header, GraphicsStatus::UnknownImageFormat);
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return refused(header, GraphicsStatus::UnknownImageFormat);
    header.width = int(width);
    header.height = int(height);
    // The chunks before the first IDAT may carry the resolution and a
    // transparency table.
    qint64 at = 33;
    // The walk starts at 33, after the 8 signature bytes and the 25 of IHDR. A broken or missing
    // chunk merely ends it, since the size is known and the rest is optional.
    for (int chunks = 0; chunks < 1000; ++chunks) {
        uchar chunk[8];
        if (!readExactly(source, at, chunk, 8))
            break;
        const quint32 length = bigEndian32(chunk);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || length > 0x7FFFFFFFu)
            break;
        if (std::memcmp(chunk + 4, "tRNS", 4) == 0)
            header.mayHaveAlpha = true;
        if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9) {
            uchar phys[9];
            // Unit 1 is the metre: 11811 pixels per metre times 0.0254 gives about 300 dots per
            // inch. Any other unit is passed over.
            if (readExactly(source, at + 8, phys, 9) && phys[8] == 1) {
                const double x = bigEndian32(phys) * 0.0254, y = bigEndian32(phys + 4) * 0.0254;
                if (plausibleDpi(x) && plausibleDpi(y)) {
                    header.dpiX = x;
                    header.dpiY = y;
                }
            }
        }
        // Length, type and CRC add 12 bytes to the chunk's data.
        at += 12 + qint64(length);
    }
    // Deflate cannot expand a byte into more than 1032.
    const qint64 rowBytes = (qint64(width) * channels * depth + 7) / 8;
    // Whole rows the file could hold, times the width. With 1000 pixels of 8-bit RGB a row takes
    // 3000 bytes, so a 3000-byte file allows 1032 rows, or 1,032,000 pixels. A width of 0 gives no
    // row bytes and must skip the division.
    const qint64 most = rowBytes > 0 ? source.size() * 1032 / rowBytes * qint64(width) : 0;
    return accepted(header, most);
}

PictureHeader readGif(const ByteSource& source, PictureHeader header) {
    header.format = PictureFormat::Gif;
    header.indexed = true;
    header.mayHaveAlpha = true;
    uchar screen[4];
    if (!readExactly(source, 6, screen, 4))
        return refused(header, GraphicsStatus::UnknownImageFormat);
    // This is the logical screen, not the size of any one frame; transparency is assumed without
    // looking at the frames.
    header.width = littleEndian16(screen);
    header.height = littleEndian16(screen + 2);
    // An LZW code of at least 3 bits stands for at most 4096 pixels.
    return accepted(header, source.size() * 8 / 3 * 4096);
}

PictureHeader readBmp(const ByteSource& source, PictureHeader header) {
    header.format = PictureFormat::Bmp;
    uchar info[40];
    if (!readExactly(source, 14, info, 4))
        return refused(header, GraphicsStatus::UnknownImageFormat);
    // The header's own size tells its layout: 12 is the old core header with unsigned 16-bit sizes
    // and no resolution, while 40 or more begins with the fields read below.
    const quint32 infoSize = littleEndian32(info);
    qint64 width, height;
    int bits;
    quint32 compression = 0;
    if (infoSize == 12) {
        if (!readExactly(source, 14, info, 12))
            return refused(header, GraphicsStatus::UnknownImageFormat);
        width = littleEndian16(info + 4);
        height = littleEndian16(info + 6);
        bits = littleEndian16(info + 10);
    } else if (infoSize >= 40 && infoSize <= 1024) {
        if (!readExactly(source, 14, info, 40))
            return refused(header, GraphicsStatus::UnknownImageFormat);
        // Read as signed, so that a negative height can mark a top-down picture; a negative width
        // is refused in accepted.
        width = qint32(littleEndian32(info + 4));
        height = qint32(littleEndian32(info + 8));
        bits = littleEndian16(info + 14);
        compression = littleEndian32(info + 16);
        const qint32 xPerMetre = qint32(littleEndian32(info + 24));
        const qint32 yPerMetre = qint32(littleEndian32(info + 28));
        if (plausibleDpi(xPerMetre * 0.0254) && plausibleDpi(yPerMetre * 0.0254)) {
            header.dpiX = xPerMetre * 0.0254;
            header.dpiY = yPerMetre * 0.0254;
        }
    } else {
        return refused(header, GraphicsStatus::UnknownImageFormat);
    }
    // A negative height is a top-down picture; only uncompressed ones may be.
    const bool topDown = height < 0;
    // In 64 bits even the lowest 32-bit height can be negated without overflow.
    height = topDown ? -height : height;
    const bool run = compression == 1 || compression == 2;
    // Compression 1 and 2 are run-length coding for 8 and 4 bits; 3 and 6 use channel masks with
    // 16 or 32 bits. Embedded JPEG and PNG data, 4 and 5, are refused.
    const bool known = (compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                             bits == 24 || bits == 32)) ||
                       (compression == 1 && bits == 8) || (compression == 2 && bits == 4) ||
                       ((compression == 3 || compression == 6) && (bits == 16 || bits == 32));
    if (!known || (run && topDown))
        return refused(header, GraphicsStatus::UnknownImageFormat);
    // Comes before the narrowing to int, and keeps the product of row bytes and height within 64
    // bits.
    if (width > largestPicturePixels || height > largestPicturePixels)
        return refused(header, GraphicsStatus::OutOfMemory);
    header.width = int(width);
    header.height = int(height);
    header.indexed = bits <= 8;
    header.mayHaveAlpha = bits == 32;
    // Uncompressed rows must be in the file; run-length data has no floor,
    // so only the pixel limit guards it.
    qint64 most = largestPicturePixels;
    if (!run) {
        // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which round up to 8
        // words, or 32 bytes.
        const qint64 rowBytes = ((qint64(bits) * width + 31) / 32) * 4;
        if (rowBytes * height > source.size())
            most = 0;
    }
    return accepted(header, most);
}

PictureHeader readTiff(const ByteSource& source, PictureHeader header) {
    header.format = PictureFormat::Tiff;
    const TiffFields fields = readTiffDirectory(source, 0);
    if (!fields.found)
        return refused(header, GraphicsStatus::UnknownImageFormat);
    // A size tag can hold up to 4,294,967,295, so it is checked before it is narrowed to int.
    if (fields.width > largestPicturePixels || fields.height > largestPicturePixels)
        return refused(header, GraphicsStatus::OutOfMemory);
    header.width = int(fields.width);
    header.height = int(fields.height);
    header.mayHaveAlpha = true;
    applyTiffResolution(fields, header);
    // TIFF's codecs (LZW, Deflate, PackBits) expand a byte into a few
    // thousand at most; only fax-coded pages go further, and those are not
    // pictures this program shows.
    return accepted(header, source.size() * 4096);
}

} // namespace

// A range that runs past the end is cut to what is left, and one that starts there gives 0, as
// pread does for a file.
qint64 MemorySource::read(qint64 offset, char* to, qint64 count) const {
    if (offset < 0 || offset >= bytes_.size() || count <= 0)
        return 0;
    const qint64 n = std::min(count, bytes_.size() - offset);
    std::memcpy(to, bytes_.constData() + offset, size_t(n));
    return n;
}

// On failure the status is set and the size stays 0, so callers check status() before they read.
FileSource::FileSource(const QString& windowsPath) {
    QString linux;
    const Status resolved =
        files::detail::resolveFor(windowsPath, files::detail::Access::Read, &linux);
    if (!resolved.ok()) {
        status_ = resolved.code() == ERROR_FILE_NOT_FOUND || resolved.code() == ERROR_PATH_NOT_FOUND
                      ? GraphicsStatus::FileNotFound
                      : GraphicsStatus::Win32Error;
        return;
    }
    // Without waiting: a FIFO named like a picture would block the open.
    fd_ = ::open(files::encodeLinuxName(linux).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // Directories and devices may open but are turned away here. errno is consulted only when the
    // open itself failed; a descriptor already open is left for the destructor.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        status_ =
            fd_ < 0 && errno == ENOENT ? GraphicsStatus::FileNotFound : GraphicsStatus::Win32Error;
        return;
    }
    size_ = st.st_size;
    head_.resize(std::min(size_, headPieceSize));
    const qint64 got = ::pread(fd_, head_.data(), size_t(head_.size()), 0);
    // A short or failed read shrinks the piece to the bytes that came, so later reads never copy
    // unfilled ones.
    head_.resize(std::max<qint64>(got, 0));
}

FileSource::~FileSource() {
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 FileSource::read(qint64 offset, char* to, qint64 count) const {
    if (offset < 0 || count <= 0 || fd_ < 0)
        return 0;
    // Only a range wholly inside the first piece comes from memory; one that crosses its end is
    // read entirely from the file.
    if (offset + count <= head_.size()) {
        std::memcpy(to, head_.constData() + offset, size_t(count));
        return count;
    }
    qint64 done = 0;
    while (done < count) {
        // pread may return fewer bytes than asked, so reading goes on until the count is met, the
        // file ends or a real error comes. An interrupting signal is retried, and the bytes
        // already read are still reported.
        const ssize_t n = ::pread(fd_, to + done, size_t(count - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

PictureHeader readPictureHeader(const ByteSource& source) {
    PictureHeader header;
    header.fileSize = source.size();
    uchar magic[8] = {};
    const qint64 got = source.read(0, reinterpret_cast<char*>(magic), 8);
    // Each test also requires that its whole signature was read, since the unread bytes of magic
    // are zero. When none matches, the default header goes back, with UnknownImageFormat as its
    // status.
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return readJpeg(source, header);
    if (got == 8 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0)
        return readPng(source, header);
    if (got >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0))
        return readGif(source, header);
    if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return readBmp(source, header);
    if (got >= 4 && (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0))
        return readTiff(source, header);
    return header;
}

} // namespace host::gfx
