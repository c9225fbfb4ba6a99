#pragma once

// JPEG files with EXIF blocks built byte by byte, for the reader's tests and
// the fuzzers' seeds: directories of entries laid out as a camera writes
// them, in either byte order, and the raw writes a hostile file needs.

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace exiffixture {

enum class Order { Intel, Motorola };

// One directory entry. Its value is kept big-endian; the layout turns each
// element into the block's order.
struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t format = 0;
    std::uint32_t count = 0;
    QByteArray value;
};

inline QByteArray bigEndian(std::uint64_t v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

inline Entry ascii(std::uint16_t tag, const std::string& text) {
    QByteArray value(text.data(), qsizetype(text.size()));
    value += '\0';
    return {tag, 2, std::uint32_t(value.size()), value};
}
inline Entry shortValue(std::uint16_t tag, std::uint16_t v) {
    return {tag, 3, 1, bigEndian(v, 2)};
}
inline Entry longValue(std::uint16_t tag, std::uint32_t v) {
    return {tag, 4, 1, bigEndian(v, 4)};
}
inline Entry rational(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator) {
    return {tag, 5, 1, bigEndian(numerator, 4) + bigEndian(denominator, 4)};
}
inline Entry signedRational(std::uint16_t tag, std::int32_t numerator, std::int32_t denominator) {
    return {tag, 10, 1,
            bigEndian(std::uint32_t(numerator), 4) + bigEndian(std::uint32_t(denominator), 4)};
}
inline Entry undefined(std::uint16_t tag, const QByteArray& bytes) {
    return {tag, 7, std::uint32_t(bytes.size()), bytes};
}

struct Directory {
    std::vector<Entry> entries;
    // Sub-directories by their link tag (0x8769 EXIF, 0xA005 interoperability).
    std::vector<std::pair<std::uint16_t, Directory>> subdirectories;
    std::shared_ptr<Directory> next;
    QByteArray thumbnail; // written with tags 0x0201 and 0x0202 when not empty
};

// Writes values in the block's order.
class Writer {
public:
    explicit Writer(Order order) : order_(order) {}
    QByteArray bytes;

    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void put(std::uint64_t v, int size) {
        const QByteArray big = bigEndian(v, size);
        if (order_ == Order::Motorola) {
            bytes += big;
        } else {
            for (int i = size - 1; i >= 0; --i)
                bytes += big[i];
        }
    }
    void patch32(qsizetype at, std::uint32_t v) {
        Writer w(order_);
        w.u32(v);
        bytes.replace(at, 4, w.bytes);
    }
    // A value's big-endian elements in the block's order.
    QByteArray ordered(const Entry& e) const {
        static const int elementSizes[13] = {1, 1, 1, 2, 4, 4, 1, 1, 2, 4, 4, 4, 8};
        const int size = e.format <= 12 ? elementSizes[e.format] : 1;
        if (order_ == Order::Motorola || size == 1)
            return e.value;
        QByteArray out = e.value;
        for (qsizetype at = 0; at + size <= out.size(); at += size)
            std::reverse(out.begin() + at, out.begin() + at + size);
        return out;
    }

private:
    Order order_;
};

// Lays a directory out at the writer's end: its entries, the link to the
// next directory, the values that do not fit in an entry, then its
// sub-directories, the thumbnail and the next directory.
inline void layOut(Writer& w, const Directory& directory) {
    std::vector<Entry> entries = directory.entries;
    if (!directory.thumbnail.isEmpty()) {
        entries.push_back(longValue(0x0201, 0));
        entries.push_back(longValue(0x0202, std::uint32_t(directory.thumbnail.size())));
    }
    const int total = int(entries.size() + directory.subdirectories.size());
    w.u16(std::uint32_t(total));
    std::vector<qsizetype> valueSlots;
    for (const Entry& e : entries) {
        w.u16(e.tag);
        w.u16(e.format);
        w.u32(e.count);
        valueSlots.push_back(w.bytes.size());
        QByteArray inline4 = w.ordered(e);
        if (inline4.size() <= 4) {
            inline4.append(QByteArray(4 - inline4.size(), '\0'));
            w.bytes += inline4;
        } else {
            w.u32(0);
        }
    }
    std::vector<qsizetype> linkSlots;
    for (const auto& sub : directory.subdirectories) {
        w.u16(sub.first);
        w.u16(4);
        w.u32(1);
        linkSlots.push_back(w.bytes.size());
        w.u32(0);
    }
    const qsizetype nextSlot = w.bytes.size();
    w.u32(0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QByteArray value = w.ordered(entries[i]);
        if (value.size() > 4) {
            w.patch32(valueSlots[i], std::uint32_t(w.bytes.size()));
            w.bytes += value;
            if (w.bytes.size() % 2)
                w.bytes += '\0';
        }
    }
    for (std::size_t i = 0; i < directory.subdirectories.size(); ++i) {
        w.patch32(linkSlots[i], std::uint32_t(w.bytes.size()));
        layOut(w, directory.subdirectories[i].second);
    }
    if (!directory.thumbnail.isEmpty()) {
        w.patch32(valueSlots[entries.size() - 2], std::uint32_t(w.bytes.size()));
        w.bytes += directory.thumbnail;
    }
    if (directory.next) {
        w.patch32(nextSlot, std::uint32_t(w.bytes.size()));
        layOut(w, *directory.next);
    }
}

// The TIFF header and the first directory at offset 8.
inline QByteArray tiff(Order order, const Directory& first) {
    Writer w(order);
    w.bytes = order == Order::Intel ? QByteArray("II") : QByteArray("MM");
    w.u16(42);
    w.u32(8);
    layOut(w, first);
    return w.bytes;
}

// A marker segment: FF, the code, the length that counts itself, the data.
inline QByteArray segment(int marker, const QByteArray& data) {
    QByteArray out;
    out += char(0xFF);
    out += char(marker);
    out += bigEndian(std::uint32_t(data.size() + 2), 2);
    out += data;
    return out;
}

inline QByteArray exifSegment(const QByteArray& tiffBytes) {
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiffBytes);
}

// A baseline frame header: 8 bits, the size, three components (or one).
inline QByteArray frameSegment(int width, int height, int components = 3, int marker = 0xC0) {
    QByteArray data;
    data += char(8);
    data += bigEndian(std::uint32_t(height), 2);
    data += bigEndian(std::uint32_t(width), 2);
    data += char(components);
    for (int c = 0; c < components; ++c)
        data += QByteArray::fromHex(c == 0 ? "011100" : "021101");
    return segment(marker, data);
}

// The start of the scan, where the reader stops, and a few bytes after it.
inline QByteArray scanSegment() {
    return segment(0xDA, QByteArray::fromHex("03010002110311003f00")) +
           QByteArray::fromHex("00ffd9");
}

// A whole file: start of image, the segments, the frame and the scan.
inline QByteArray jpeg(const QByteArray& segments, int width = 640, int height = 480) {
    return QByteArray::fromHex("ffd8") + segments + frameSegment(width, height) + scanSegment();
}

// A camera's record as cameras lay it out: make, model, a portrait's
// orientation, the date taken, the pixel size (the height as a short) and
// a maker note, and a thumbnail in the directory after the first, at the
// record's end.
inline const QByteArray kCameraThumbnail =
    QByteArray::fromHex("ffd8ffdb") + QByteArray(60, 'T') + QByteArray::fromHex("ffd9");
inline const QByteArray kCameraMakerNote =
    QByteArray("MakerNote with its own values ") + QByteArray(10, 'M');
inline QByteArray cameraTiff(Order order, std::uint32_t width = 2272, std::uint16_t height = 1704) {
    Directory exif;
    exif.entries = {
        ascii(0x9003, "2005:07:14 10:30:00"),
        undefined(0x927C, kCameraMakerNote),
        longValue(0xA002, width),
        shortValue(0xA003, height),
    };
    Directory first;
    first.entries = {
        ascii(0x010F, "Canon"),
        ascii(0x0110, "Canon PowerShot A80"),
        shortValue(0x0112, 6),
        rational(0x011A, 180, 1),
    };
    first.subdirectories = {{0x8769, exif}};
    first.next = std::make_shared<Directory>();
    first.next->entries = {shortValue(0x0103, 6)};
    first.next->thumbnail = kCameraThumbnail;
    return tiff(order, first);
}

// A real JPEG's bytes with an EXIF segment holding `tiffBytes` put right
// after its start of image.
inline QByteArray withExifSegment(const QByteArray& jpegFile, const QByteArray& tiffBytes) {
    return jpegFile.left(2) + exifSegment(tiffBytes) + jpegFile.mid(2);
}

// The data of a JPEG file's first EXIF segment ("Exif", two zero bytes, the
// TIFF structure), or empty.
inline QByteArray exifRecordOfFile(const QByteArray& file) {
    qsizetype at = 2;
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF && uchar(file[at + 1]) != 0xDA) {
        const qsizetype length = (qsizetype(uchar(file[at + 2])) << 8) | uchar(file[at + 3]);
        const QByteArray data = file.mid(at + 4, length - 2);
        if (uchar(file[at + 1]) == 0xE1 && data.startsWith(QByteArray("Exif\0\0", 6)))
            return data;
        at += 2 + length;
    }
    return QByteArray();
}

// What a record says, read back for the checks: the first number (or the
// text) of each entry of the first directory and of the EXIF
// sub-directory, each entry's format, and the link to a next directory.
struct ReadBack {
    bool ok = false;
    std::map<int, std::uint32_t> first, exif;             // tag: first element
    std::map<int, std::uint32_t> firstFormat, exifFormat; // tag: format
    std::map<int, QByteArray> texts;                      // ASCII entries of both
    std::uint32_t nextLink = 0;
};

inline ReadBack readBack(const QByteArray& record) {
    ReadBack out;
    if (!record.startsWith(QByteArray("Exif\0\0", 6)) || record.size() < 14)
        return out;
    const QByteArray t = record.mid(6);
    const bool little = t.startsWith("II");
    auto number = [&](qsizetype at, int bytes) -> std::uint32_t {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint32_t(uchar(t[at + (little ? i : bytes - 1 - i)])) << (8 * i);
        return v;
    };
    auto walk = [&](qsizetype at, std::map<int, std::uint32_t>& numbers,
                    std::map<int, std::uint32_t>& formats, std::uint32_t* next) {
        const int count = int(number(at, 2));
        std::uint32_t exifAt = 0;
        for (int i = 0; i < count; ++i) {
            const qsizetype e = at + 2 + 12 * i;
            const int tag = int(number(e, 2));
            const std::uint32_t format = number(e + 2, 2), n = number(e + 4, 4);
            formats[tag] = format;
            if (format == 3)
                numbers[tag] = number(e + 8, 2);
            else if (format == 4)
                numbers[tag] = number(e + 8, 4);
            else if (format == 2)
                out.texts[tag] = n <= 4 ? t.mid(e + 8, n) : t.mid(number(e + 8, 4), n);
            if (tag == 0x8769)
                exifAt = number(e + 8, 4);
        }
        if (next)
            *next = number(at + 2 + 12 * count, 4);
        return exifAt;
    };
    const std::uint32_t exifAt = walk(number(4, 4), out.first, out.firstFormat, &out.nextLink);
    if (exifAt)
        walk(exifAt, out.exif, out.exifFormat, nullptr);
    for (auto& [tag, text] : out.texts)
        text = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    out.ok = true;
    return out;
}

} // namespace exiffixture
