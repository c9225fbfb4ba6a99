#include "ExifRecord.h"

#include <array>
#include <optional>
#include <vector>

namespace host::gfx {

namespace {

const QByteArray kExifStart("Exif\0\0", 6);

// The TIFF structure inside a record, read and written in its own byte
// order; every offset counts from the TIFF header.
class TiffBlock {
public:
    explicit TiffBlock(QByteArray& record) : record_(record) {}

    bool readHeader() {
        if (size() < 8)
            return false;
        const char* order = record_.constData() + kExifStart.size();
        if (order[0] == 'I' && order[1] == 'I')
            little_ = true;
        else if (order[0] == 'M' && order[1] == 'M')
            little_ = false;
        else
            return false;
        return u16(2) == 42;
    }

    qint64 size() const { return record_.size() - kExifStart.size(); }
    bool inside(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }

    quint32 u16(qint64 at) const { return quint32(read(at, 2)); }
    quint32 u32(qint64 at) const { return quint32(read(at, 4)); }
    void put16(qint64 at, quint32 value) { write(at, 2, value); }
    void put32(qint64 at, quint32 value) { write(at, 4, value); }
    uchar& byte(qint64 at) {
        return reinterpret_cast<uchar&>(record_.data()[kExifStart.size() + at]);
    }

private:
    quint64 read(qint64 at, int bytes) const {
        const auto* p =
            reinterpret_cast<const uchar*>(record_.constData()) + kExifStart.size() + at;
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64(p[little_ ? i : bytes - 1 - i]) << (8 * i);
        return value;
    }
    void write(qint64 at, int bytes, quint32 value) {
        auto* p = reinterpret_cast<uchar*>(record_.data()) + kExifStart.size() + at;
        for (int i = 0; i < bytes; ++i)
            p[little_ ? i : bytes - 1 - i] = uchar(value >> (8 * i));
    }

    QByteArray& record_;
    bool little_ = true;
};

// The bytes a value of each format takes per element (0: no such format).
constexpr std::array<int, 13> kElementBytes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
constexpr quint32 kShort = 3;
constexpr quint32 kLong = 4;

struct Entry {
    qint64 at = 0; // of its 12 bytes
    quint32 tag = 0;
    quint32 format = 0;
    quint32 count = 0;
    // Where its value lies; inside the entry itself when it takes 4 bytes or fewer.
    qint64 valueAt = 0;
    qint64 valueBytes = 0;
    bool knownFormat = false;
};

struct Directory {
    qint64 at = 0;
    std::vector<Entry> entries;
    qint64 linkAt = -1; // the link to the next directory, when the block holds it
};

// A directory whose entries all lie inside the block, or none.
std::optional<Directory> readDirectory(const TiffBlock& tiff, qint64 at) {
    if (!tiff.inside(at, 2))
        return std::nullopt;
    const qint64 count = tiff.u16(at);
    if (!tiff.inside(at + 2, count * 12))
        return std::nullopt;
    Directory directory;
    directory.at = at;
    for (qint64 i = 0; i < count; ++i) {
        Entry entry;
        entry.at = at + 2 + i * 12;
        entry.tag = tiff.u16(entry.at);
        entry.format = tiff.u16(entry.at + 2);
        entry.count = tiff.u32(entry.at + 4);
        entry.knownFormat = entry.format >= 1 && entry.format < kElementBytes.size();
        const qint64 bytes =
            entry.knownFormat ? qint64(entry.count) * kElementBytes[entry.format] : 4;
        entry.valueBytes = bytes;
        entry.valueAt = bytes <= 4 ? entry.at + 8 : qint64(tiff.u32(entry.at + 8));
        directory.entries.push_back(entry);
    }
    const qint64 link = at + 2 + count * 12;
    if (tiff.inside(link, 4))
        directory.linkAt = link;
    return directory;
}

const Entry* find(const Directory& directory, quint32 tag) {
    for (const Entry& entry : directory.entries) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

// Sets a number held in the entry itself; one that no longer fits a short
// becomes a long, which the same four bytes hold.
void setNumber(TiffBlock& tiff, const Entry& entry, quint32 value) {
    if (entry.count != 1 || (entry.format != kShort && entry.format != kLong))
        return;
    if (entry.format == kShort && value <= 0xFFFF) {
        tiff.put16(entry.at + 8, value);
        return;
    }
    tiff.put16(entry.at + 2, kLong);
    tiff.put32(entry.at + 8, value);
}

// Which bytes of the block a set of ranges covers.
class ByteMap {
public:
    explicit ByteMap(qint64 size) : covered_(size_t(size), false) {}
    void mark(const TiffBlock& tiff, qint64 at, qint64 length) {
        if (!tiff.inside(at, length))
            return;
        for (qint64 i = at; i < at + length; ++i)
            covered_[size_t(i)] = true;
        end_ = std::max(end_, at + length);
    }
    void markDirectory(const TiffBlock& tiff, const Directory& directory) {
        mark(tiff, directory.at,
             2 + qint64(directory.entries.size()) * 12 + (directory.linkAt >= 0 ? 4 : 0));
        for (const Entry& entry : directory.entries) {
            if (entry.valueBytes > 4)
                mark(tiff, entry.valueAt, entry.valueBytes);
        }
    }
    bool covers(qint64 at) const { return covered_[size_t(at)]; }
    qint64 end() const { return end_; } // past the last byte covered

private:
    std::vector<bool> covered_;
    qint64 end_ = 0;
};

constexpr quint32 kTagImageWidth = 0x0100;
constexpr quint32 kTagImageLength = 0x0101;
constexpr quint32 kTagStripOffsets = 0x0111;
constexpr quint32 kTagOrientation = 0x0112;
constexpr quint32 kTagStripByteCounts = 0x0117;
constexpr quint32 kTagThumbnailOffset = 0x0201;
constexpr quint32 kTagThumbnailLength = 0x0202;
constexpr quint32 kTagExifDirectory = 0x8769;
constexpr quint32 kTagGpsDirectory = 0x8825;
constexpr quint32 kTagInteroperabilityDirectory = 0xA005;
constexpr quint32 kTagPixelXDimension = 0xA002;
constexpr quint32 kTagPixelYDimension = 0xA003;

// The sub-directory an entry links to; a link that leads nowhere readable
// fails the record, whose values could not all be kept in place.
bool readLinked(const TiffBlock& tiff, const Directory& from, quint32 tag,
                std::optional<Directory>* linked) {
    const Entry* link = find(from, tag);
    if (!link)
        return true;
    if (link->count != 1 || (link->format != kLong && link->format != 13))
        return false;
    *linked = readDirectory(tiff, tiff.u32(link->at + 8));
    return linked->has_value();
}

} // namespace

QByteArray exifRecordForPixels(const QByteArray& original, QSize size) {
    if (!original.startsWith(kExifStart) || size.width() < 1 || size.height() < 1)
        return QByteArray();
    QByteArray record = original;
    TiffBlock tiff(record);
    if (!tiff.readHeader())
        return QByteArray();
    const std::optional<Directory> first = readDirectory(tiff, tiff.u32(4));
    if (!first)
        return QByteArray();
    std::optional<Directory> exif, gps, interoperability;
    if (!readLinked(tiff, *first, kTagExifDirectory, &exif) ||
        !readLinked(tiff, *first, kTagGpsDirectory, &gps) ||
        (exif && !readLinked(tiff, *exif, kTagInteroperabilityDirectory, &interoperability)))
        return QByteArray();

    if (const Entry* orientation = find(*first, kTagOrientation))
        setNumber(tiff, *orientation, 1);
    const std::pair<const std::optional<Directory>*, std::array<quint32, 2>> sizeTags[] = {
        {&first, {kTagImageWidth, kTagImageLength}},
        {&exif, {kTagPixelXDimension, kTagPixelYDimension}},
    };
    for (const auto& [directory, tags] : sizeTags) {
        if (!directory->has_value())
            continue;
        if (const Entry* width = find(**directory, tags[0]))
            setNumber(tiff, *width, quint32(size.width()));
        if (const Entry* height = find(**directory, tags[1]))
            setNumber(tiff, *height, quint32(size.height()));
    }

    // What the record keeps: its header and the four directories with
    // their values. An entry of a format this reader does not know may
    // point anywhere, so then nothing is cleared or cut.
    ByteMap kept(tiff.size());
    kept.mark(tiff, 0, 8);
    bool mayClear = true;
    const std::optional<Directory>* const directories[] = {&first, &exif, &gps, &interoperability};
    for (const std::optional<Directory>* directory : directories) {
        if (!directory->has_value())
            continue;
        kept.markDirectory(tiff, **directory);
        for (const Entry& entry : (*directory)->entries)
            mayClear = mayClear && entry.knownFormat;
    }

    if (first->linkAt < 0)
        return record;
    const qint64 thumbnailDirectory = tiff.u32(first->linkAt);
    tiff.put32(first->linkAt, 0);
    if (thumbnailDirectory == 0 || !mayClear)
        return record;
    // The thumbnail's directory, its values and its picture are cleared
    // wherever nothing kept lies, so the old picture does not linger in the
    // file; bytes past everything kept that hold only what was cleared (or
    // nothing) are cut off.
    ByteMap dropped(tiff.size());
    if (const std::optional<Directory> thumbnail = readDirectory(tiff, thumbnailDirectory)) {
        dropped.markDirectory(tiff, *thumbnail);
        const std::pair<quint32, quint32> pictures[] = {
            {kTagThumbnailOffset, kTagThumbnailLength},
            {kTagStripOffsets, kTagStripByteCounts},
        };
        for (const auto& [offsetTag, lengthTag] : pictures) {
            const Entry* offset = find(*thumbnail, offsetTag);
            const Entry* length = find(*thumbnail, lengthTag);
            if (offset && length && offset->count == 1 && length->count == 1 &&
                offset->valueBytes <= 4 && length->valueBytes <= 4) {
                const auto number = [&tiff](const Entry& e) {
                    return e.format == kShort ? qint64(tiff.u16(e.at + 8))
                                              : qint64(tiff.u32(e.at + 8));
                };
                dropped.mark(tiff, number(*offset), number(*length));
            }
        }
    }
    for (qint64 at = 0; at < tiff.size(); ++at) {
        if (dropped.covers(at) && !kept.covers(at))
            tiff.byte(at) = 0;
    }
    qint64 end = tiff.size();
    while (end > kept.end() && tiff.byte(end - 1) == 0)
        --end;
    record.truncate(qsizetype(kExifStart.size() + end));
    return record;
}

QByteArray withExifRecord(const QByteArray& jpeg, const QByteArray& record) {
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return jpeg;
    QByteArray segment;
    if (!record.isEmpty()) {
        if (record.size() > 0xFFFF - 2)
            return jpeg;
        segment = QByteArray("\xFF\xE1", 2);
        segment += char((record.size() + 2) >> 8);
        segment += char((record.size() + 2) & 0xFF);
        segment += record;
    }
    QByteArray out = jpeg.left(2);
    bool placed = false;
    qsizetype at = 2;
    bool first = true;
    while (true) {
        if (at + 4 > size || bytes[at] != 0xFF)
            return jpeg;
        const int code = bytes[at + 1];
        if (code == 0xFF) { // a fill byte
            ++at;
            continue;
        }
        if (code == 0xDA || code == 0xD9 || code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            break;
        const qsizetype length = (qsizetype(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > size)
            return jpeg;
        const QByteArray data = jpeg.mid(at + 4, length - 2);
        const bool jfif = code == 0xE0 && data.startsWith(QByteArray("JFIF\0", 5));
        if (!placed && !(first && jfif)) {
            out += segment;
            placed = true;
        }
        if (!(code == 0xE1 && data.startsWith(kExifStart)))
            out += jpeg.mid(at, 2 + length);
        first = false;
        at += 2 + length;
    }
    if (!placed)
        out += segment;
    out += jpeg.mid(at);
    return out;
}

} // namespace host::gfx
