#include "JpegStrips.h"

#include "Parallel.h"

#include <algorithm>
#include <cstring>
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
        // A marker may be preceded by fill bytes of 0xFF.
        if (b[at + 1] == 0xFF) {
            ++at;
            continue;
        }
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

int bigEndian16(const QByteArray& bytes, qsizetype at) {
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// What the cut needs to know of a frame and its scan.
struct Frame {
    int width = 0, height = 0;
    int mcusPerRow = 0, mcuRows = 0, mcuHeight = 0;
    int restartInterval = 0;
    qsizetype heightAt = 0; // of the frame's height in the kept header
    QByteArray header;      // SOI and the segments a strip needs, SOS last
};

// The segments of the header that a strip's decode depends on: the tables,
// the frame, the restart interval, the scan, and the two that say how its
// colours are coded (JFIF's and Adobe's); the rest (EXIF, comments) is
// left out. False for anything but one baseline or extended sequential
// Huffman scan over every component at 8 bits.
bool readFrame(const QByteArray& jpeg, const std::vector<Segment>& segments, Frame* frame) {
    int components = 0, largestH = 1, largestV = 1;
    bool haveFrame = false;
    frame->header = jpeg.left(2);
    for (const Segment& segment : segments) {
        const QByteArray bytes = jpeg.mid(segment.start, segment.length);
        switch (segment.code) {
        case 0xC0:
        case 0xC1: {
            if (haveFrame || bytes.size() < 10 || uchar(bytes[4]) != 8)
                return false;
            frame->height = bigEndian16(bytes, 5);
            frame->width = bigEndian16(bytes, 7);
            components = uchar(bytes[9]);
            if (components < 1 || bytes.size() < 10 + 3 * components || frame->width < 1 ||
                frame->height < 1)
                return false;
            for (int c = 0; c < components; ++c) {
                const int sampling = uchar(bytes[10 + 3 * c + 1]);
                largestH = std::max(largestH, sampling >> 4);
                largestV = std::max(largestV, sampling & 15);
            }
            frame->heightAt = frame->header.size() + 5;
            haveFrame = true;
            break;
        }
        case 0xDD:
            if (bytes.size() < 6)
                return false;
            frame->restartInterval = bigEndian16(bytes, 4);
            break;
        case 0xDA:
            if (!haveFrame || bytes.size() < 5 || uchar(bytes[4]) != components)
                return false;
            break;
        case 0xC4:
        case 0xDB:
        case 0xE0:
        case 0xEE:
            break;
        default:
            // Application data and comments stay out; other frames
            // (progressive, lossless, arithmetic), arithmetic tables and any
            // other marker a decoder might act on leave the picture whole.
            if ((segment.code >= 0xE1 && segment.code <= 0xEF) || segment.code == 0xFE)
                continue;
            return false;
        }
        frame->header += bytes;
    }
    if (!haveFrame || frame->restartInterval < 1)
        return false;
    // One component is coded block by block, several in MCUs of the largest
    // sampling factors' blocks.
    const int mcuWidth = components == 1 ? 8 : 8 * largestH;
    frame->mcuHeight = components == 1 ? 8 : 8 * largestV;
    frame->mcusPerRow = (frame->width + mcuWidth - 1) / mcuWidth;
    frame->mcuRows = (frame->height + frame->mcuHeight - 1) / frame->mcuHeight;
    return true;
}

// Where each restart marker lies in the entropy-coded data (the offset of
// its 0xFF), checked to count 0 to 7 over and over; the data ends at the
// EOI marker. False for any other marker inside the data.
bool findRestarts(const QByteArray& jpeg, qsizetype begin, std::vector<qsizetype>* restarts,
                  qsizetype* end) {
    const auto* b = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype at = begin;
    for (;;) {
        const void* found = std::memchr(b + at, 0xFF, size_t(n - at));
        if (!found)
            return false;
        at = static_cast<const uchar*>(found) - b;
        if (at + 1 >= n)
            return false;
        const uchar code = b[at + 1];
        if (code == 0x00) {
            at += 2;
        } else if (code == 0xFF) {
            at += 1; // fill
        } else if (code >= 0xD0 && code <= 0xD7) {
            if (code != 0xD0 + restarts->size() % 8)
                return false;
            restarts->push_back(at);
            at += 2;
        } else if (code == 0xD9) {
            *end = at;
            return true;
        } else {
            return false;
        }
    }
}

} // namespace

std::vector<Strip> cutIntoStrips(const QByteArray& jpeg, int most) {
    std::vector<Segment> segments;
    Frame frame;
    if (most < 2 || !headerSegments(jpeg, &segments) || !readFrame(jpeg, segments, &frame))
        return {};
    const qsizetype begin = segments.back().start + segments.back().length;
    std::vector<qsizetype> restarts;
    qsizetype end = 0;
    if (!findRestarts(jpeg, begin, &restarts, &end))
        return {};
    const qint64 mcus = qint64(frame.mcusPerRow) * frame.mcuRows;
    const qint64 intervals = qint64(restarts.size()) + 1;
    if (intervals != (mcus + frame.restartInterval - 1) / frame.restartInterval)
        return {};
    // Interval k begins after marker k - 1 and ends at marker k.
    auto intervalStart = [&](qint64 k) { return k == 0 ? begin : restarts[size_t(k - 1)] + 2; };
    auto intervalEnd = [&](qint64 k) { return k + 1 == intervals ? end : restarts[size_t(k)]; };

    // Cuts at intervals that begin an MCU row, a strip about every
    // mcuRows / most rows.
    const int rowsPerStrip = (frame.mcuRows + most - 1) / most;
    std::vector<std::pair<qint64, int>> cuts{{0, 0}}; // interval, MCU row
    for (qint64 k = 1; k < intervals; ++k) {
        const qint64 first = k * frame.restartInterval;
        if (first % frame.mcusPerRow != 0)
            continue;
        const int row = int(first / frame.mcusPerRow);
        if (row - cuts.back().second >= rowsPerStrip)
            cuts.push_back({k, row});
    }
    if (cuts.size() < 2)
        return {};
    cuts.push_back({intervals, frame.mcuRows});

    std::vector<Strip> strips;
    strips.reserve(cuts.size() - 1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const auto [first, row] = cuts[i];
        const auto [last, nextRow] = cuts[i + 1];
        Strip strip;
        strip.top = row * frame.mcuHeight;
        strip.height = std::min(nextRow * frame.mcuHeight, frame.height) - strip.top;
        const qsizetype from = intervalStart(first), to = intervalEnd(last - 1);
        strip.jpeg.reserve(frame.header.size() + (to - from) + 2);
        strip.jpeg += frame.header;
        strip.jpeg[frame.heightAt] = char(strip.height >> 8);
        strip.jpeg[frame.heightAt + 1] = char(strip.height & 0xFF);
        const qsizetype data = strip.jpeg.size();
        strip.jpeg.append(jpeg.constData() + from, to - from);
        for (qint64 k = first; k + 1 < last; ++k)
            strip.jpeg[data + restarts[size_t(k)] - from + 1] = char(0xD0 + (k - first) % 8);
        strip.jpeg.append("\xFF\xD9", 2);
        strips.push_back(std::move(strip));
    }
    return strips;
}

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
