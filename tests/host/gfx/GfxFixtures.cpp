/*
 * Builds repeatable test pictures and JPEG streams, and takes JPEG bytes apart at marker level
 * without decoding any pixels. One segment walk serves both header readers, which filter its
 * result by marker code and index straight into the payload, so they expect complete, well-formed
 * segments. Nothing is kept between calls: equal arguments give equal pictures and bytes from the
 * hand-written builders.
 */
#include "GfxFixtures.h"

#include "gfx/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gfxfixtures {

QImage photoLike(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_BGR888);
    // Unsigned arithmetic wraps by definition, so a seed gives the same noise sequence on every
    // run.
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, shifted to -8 to 7. One value serves all three
            // channels of a pixel, so the noise changes brightness rather than hue.
            const int noise = int(state >> 28) - 8;
            const double u = double(x) / width, v = double(y) / height;
            const int r = int(128 + 90 * std::sin(6.0 * u + seed) + 20 * std::cos(17.0 * v));
            const int g = int(120 + 80 * std::cos(5.0 * v + u * 3.0));
            const int b = int(100 + 70 * std::sin(9.0 * (u + v)));
            // BGR888 stores blue first. Each row comes from scanLine because Qt pads rows to four
            // bytes, so they need not be 3 * width apart.
            row[3 * x] = uchar(std::clamp(b + noise, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(g + noise, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(r + noise, 0, 255));
        }
    }
    return image;
}

QByteArray jpegOf(const QImage& image, int quality, double dpi) {
    host::gfx::jpeg::EncodeOptions options;
    options.quality = quality;
    options.dpiX = options.dpiY = dpi;
    QByteArray bytes;
    // A failed encode is recorded against the running test but does not stop it; the caller still
    // receives whatever the encoder left in the array.
    EXPECT_EQ(host::gfx::jpeg::encode(image, options, &bytes), host::gfx::GraphicsStatus::Ok);
    return bytes;
}

std::vector<Segment> jpegSegments(const QByteArray& jpeg) {
    std::vector<Segment> segments;
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    // Skips the two-byte start marker, which has no length field.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && bytes[at] == 0xFF) {
        const int code = bytes[at + 1];
        // The length counts its own two bytes but not the marker. A length of 67 means 65 payload
        // bytes and a next marker 69 bytes further on.
        const int length = bytes[at + 2] << 8 | bytes[at + 3];
        segments.push_back({code, at, jpeg.mid(at + 4, length - 2)});
        // Entropy-coded data follows the scan header, so lengths can no longer be followed.
        if (code == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

std::vector<std::vector<int>> quantisationTables(const QByteArray& jpeg) {
    std::vector<std::vector<int>> tables;
    for (const Segment& segment : jpegSegments(jpeg)) {
        if (segment.code != 0xDB)
            continue;
        const auto* p = reinterpret_cast<const uchar*>(segment.data.constData());
        qsizetype at = 0;
        while (at < segment.data.size()) {
            // One segment may hold several tables, each led by a byte whose high half selects
            // 16-bit values. The table number in the low half is dropped, and values stay in
            // stored order.
            const bool sixteen = p[at] >> 4;
            ++at;
            std::vector<int> table;
            for (int i = 0; i < 64; ++i, at += sixteen ? 2 : 1)
                table.push_back(sixteen ? p[at] << 8 | p[at + 1] : p[at]);
            tables.push_back(table);
        }
    }
    return tables;
}

std::vector<std::pair<int, int>> samplingFactors(const QByteArray& jpeg) {
    std::vector<std::pair<int, int>> factors;
    for (const Segment& segment : jpegSegments(jpeg)) {
        if (segment.code < 0xC0 || segment.code > 0xC2)
            continue;
        const auto* p = reinterpret_cast<const uchar*>(segment.data.constData());
        // Byte 5 is the component count; three bytes per component follow, with the factors in the
        // second. 0x21 gives {2, 1}.
        for (int c = 0; c < p[5]; ++c)
            factors.push_back({p[7 + 3 * c] >> 4, p[7 + 3 * c] & 15});
    }
    return factors;
}

int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return 256;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            largest = std::max(
                {largest, std::abs(qRed(p[i]) - qRed(q[i])), std::abs(qGreen(p[i]) - qGreen(q[i])),
                 std::abs(qBlue(p[i]) - qBlue(q[i])), std::abs(qAlpha(p[i]) - qAlpha(q[i]))});
        }
    }
    return largest;
}

QByteArray progressiveGreyJpeg(const ProgressiveGrey& shape) {
    auto bigEndian16 = [](int value) {
        return QByteArray(1, char(value >> 8 & 0xFF)) + QByteArray(1, char(value & 0xFF));
    };
    QByteArray jpeg("\xFF\xD8", 2);
    // A segment length has only 16 bits, so a long comment is split: 130000 bytes become 60000,
    // 60000 and 10000.
    for (int left = shape.commentBytes; left > 0; left -= 60000)
        jpeg += QByteArray("\xFF\xFE", 2) + bigEndian16(std::min(left, 60000) + 2) +
                QByteArray(std::min(left, 60000), 'c');
    jpeg += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    jpeg += QByteArray("\xFF\xC2\x00\x0B\x08", 5) + bigEndian16(shape.side) +
            bigEndian16(shape.side) + QByteArray("\x01\x01\x11\x00", 4);
    jpeg += shape.beforeTables;
    // DC table 0 and AC table 0, each a single one-bit code for symbol 0.
    jpeg += QByteArray("\xFF\xC4\x00\x14\x00", 5) + QByteArray("\x01", 1) + QByteArray(15, '\0') +
            QByteArray("\x00", 1);
    jpeg += QByteArray("\xFF\xC4\x00\x14\x10", 5) + QByteArray("\x01", 1) + QByteArray(15, '\0') +
            QByteArray("\x00", 1);
    // The leading 0 bit of 0x7F is the single code; the 1 bits after it are padding.
    jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10) + QByteArray("\x7F", 1);
    jpeg += shape.afterFirstScan;
    for (int i = 0; i < shape.acScans; ++i)
        jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + QByteArray("\x7F", 1);
    jpeg += QByteArray("\xFF\xD9", 2);
    return jpeg;
}

} // namespace gfxfixtures
