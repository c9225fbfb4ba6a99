#include "JpegStrips.h"

#include "Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

// A large picture is encoded as strips of whole MCU rows, each strip on a
// core of its own as a JPEG of its own, and the strips' entropy-coded data
// is joined with restart markers into one baseline picture. A restart resets
// the DC predictions and starts on a byte boundary, which is exactly where
// each strip's own encoding began and ended, so the joined file is a valid
// JPEG that decodes to the same pixels as one encoded in a single pass.
namespace host::gfx::jpeg {

namespace {

// Pictures below this many pixels gain too little from the cores to be
// worth the strips.
constexpr qint64 kSmallestStripped = 1'000'000;

struct Segment {
    int code = 0;
    qsizetype start = 0;  // of its 0xFF
    qsizetype length = 0; // the whole segment, marker included
};

// The marker segments before the entropy-coded data, up to and including SOS.
bool headerSegments(const QByteArray& jpeg, std::vector<Segment>* segments) {
    const auto* b = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF)
            return false;
        const int code = b[at + 1];
        const qsizetype length = 2 + ((b[at + 2] << 8) | b[at + 3]);
        if (at + length > n)
            return false;
        segments->push_back({code, at, length});
        at += length;
        if (code == 0xDA)
            return true;
    }
    return false;
}

// The entropy-coded data of a JPEG this encoder wrote: after SOS, before EOI.
bool entropyData(const QByteArray& jpeg, QByteArray* header, qsizetype* begin, qsizetype* end) {
    std::vector<Segment> segments;
    if (!headerSegments(jpeg, &segments) || jpeg.size() < 2 ||
        uchar(jpeg[jpeg.size() - 2]) != 0xFF || uchar(jpeg[jpeg.size() - 1]) != 0xD9)
        return false;
    *begin = segments.back().start + segments.back().length;
    *end = jpeg.size() - 2;
    if (header)
        *header = jpeg.left(*begin);
    return *begin <= *end;
}

} // namespace

GraphicsStatus encodeInStrips(const QImage& image, const EncodeOptions& options, QByteArray* out,
                              const SingleScanEncoder& encodeOne) {
    const int mcuHeight = options.quality >= 90 ? 8 : 16;
    const int mcuWidth = mcuHeight;
    const int mcusPerRow = (image.width() + mcuWidth - 1) / mcuWidth;
    const int cores = usableCores();
    // About two strips a core, each a whole number of MCU rows, and no more
    // MCUs between restarts than the marker's 16 bits can count.
    const int mcuRows = (image.height() + mcuHeight - 1) / mcuHeight;
    const int largestStrip = std::max(1, 65535 / std::max(1, mcusPerRow));
    const int stripRows = std::clamp((mcuRows + 2 * cores - 1) / (2 * cores), 1, largestStrip);
    const int strips = (mcuRows + stripRows - 1) / stripRows;
    if (qint64(image.width()) * image.height() < kSmallestStripped || strips < 2 || cores < 2)
        return encodeOne(image, options, out);

    std::vector<QByteArray> encoded(static_cast<size_t>(strips));
    std::vector<GraphicsStatus> results(size_t(strips), GraphicsStatus::GenericError);
    forEachBand(strips, 1, [&](int begin, int end) {
        for (int strip = begin; strip < end; ++strip) {
            const int top = strip * stripRows * mcuHeight;
            const int height = std::min(stripRows * mcuHeight, image.height() - top);
            // The strip's rows where they lie, not a copy.
            const QImage rows(image.constScanLine(top), image.width(), height, image.bytesPerLine(),
                              image.format());
            EncodeOptions stripOptions = options;
            if (strip > 0)
                stripOptions.markers.clear();
            results[size_t(strip)] = encodeOne(rows, stripOptions, &encoded[size_t(strip)]);
        }
    });
    for (GraphicsStatus result : results) {
        if (result != GraphicsStatus::Ok)
            return result;
    }

    QByteArray header;
    qsizetype begin = 0, end = 0;
    if (!entropyData(encoded[0], &header, &begin, &end))
        return GraphicsStatus::GenericError;
    // The first strip's header, for the whole height, with the restart
    // interval before the scan.
    std::vector<Segment> segments;
    headerSegments(header, &segments);
    QByteArray joined;
    qsizetype size = header.size() + 8;
    for (const QByteArray& strip : encoded)
        size += strip.size() + 2;
    joined.reserve(size);
    for (const Segment& segment : segments) {
        QByteArray bytes = header.mid(segment.start, segment.length);
        if (segment.code == 0xC0 || segment.code == 0xC1) {
            bytes[5] = char(image.height() >> 8);
            bytes[6] = char(image.height() & 0xFF);
        }
        if (segment.code == 0xDA) {
            const int interval = stripRows * mcusPerRow;
            const char restart[] = {char(0xFF), char(0xDD),          0,
                                    4,          char(interval >> 8), char(interval & 0xFF)};
            joined.append(restart, sizeof restart);
        }
        if (segment.start == 2)
            joined.append(header.left(2)); // SOI
        joined.append(bytes);
    }
    joined.append(encoded[0].constData() + begin, end - begin);
    for (int strip = 1; strip < strips; ++strip) {
        if (!entropyData(encoded[size_t(strip)], nullptr, &begin, &end))
            return GraphicsStatus::GenericError;
        const char restart[] = {char(0xFF), char(0xD0 + (strip - 1) % 8)};
        joined.append(restart, sizeof restart);
        joined.append(encoded[size_t(strip)].constData() + begin, end - begin);
        encoded[size_t(strip)] = QByteArray();
    }
    joined.append("\xFF\xD9", 2);
    *out = std::move(joined);
    return GraphicsStatus::Ok;
}

} // namespace host::gfx::jpeg
