/*
 * Scales pictures in two passes, across and then down, with weights worked out beforehand.
 * resizeBicubic brings a whole picture to a supported format and calls resampleBicubic, which
 * rejects empty input and picks the resampleWindow instance for the two channel counts. That one
 * computes a Taps table for each axis and hands bands of output rows to threads. The bands share
 * the tables and the source read-only and write separate destination rows, so they need no locks.
 */
#include "Resampler.h"

#include "Parallel.h"
#include "PixelMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace host::gfx {

namespace {

// Weights are stored as 16-bit integers in units of 1/16384. That leaves room for values from -2
// to just under 2, and a byte times a weight, summed over a pixel's taps, fits an int.
constexpr int precisionBits = 14;
constexpr int one = 1 << precisionBits;
constexpr int half = one / 2;

// The weight at a distance x from the centre: 1 at 0, 0.5625 at 0.5, 0 at 1, -0.0625 at 1.5, and 0
// from 2 on. The negative part keeps edges crisp, but it also lets sums leave the range 0 to 255.
double keysCubic(double x) {
    constexpr double a = -0.5;
    x = std::abs(x);
    if (x < 1.0)
        return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    if (x < 2.0)
        return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
    return 0.0;
}

// For each output index of a window, the first source index and the
// fixed-point weights of the source indices that follow it.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int16_t> weights; // `width` per output index
    int width = 0;
};

// Builds the table for one axis. The window bounds are target indices with the end excluded, while
// the entries are numbered from 0 at windowBegin. Source indices stay within lowest to highest,
// both included.
Taps computeTaps(double sourceStart, double sourceLength, int lowest, int highest, int targetLength,
                 int windowBegin, int windowEnd) {
    Taps taps;
    const double scale = sourceLength / targetLength;
    // When enlarging, the filter keeps its natural reach of 2 source pixels to each side; when
    // shrinking by 4 it reaches 8, so that every source pixel counts towards the result.
    const double filterScale = std::max(1.0, scale);
    const double support = 2.0 * filterScale;
    // Enough for every whole index within the support: 5 when enlarging, 17 when shrinking by 4.
    taps.width = int(std::ceil(support)) * 2 + 1;
    const int outputs = windowEnd - windowBegin;
    taps.first.resize(size_t(outputs));
    taps.count.resize(size_t(outputs));
    taps.weights.assign(size_t(outputs) * size_t(taps.width), 0);
    std::vector<double> weight(size_t(taps.width));
    for (int i = 0; i < outputs; ++i) {
        // Pixel centres lie at half positions, hence the two halves. Shrinking 8 pixels to 4 puts
        // output 0 at source position 0.5, with a support of 4 and so samples -3 to 4.
        const double centre = sourceStart + (windowBegin + i + 0.5) * scale - 0.5;
        const int left = int(std::ceil(centre - support));
        const int right = int(std::floor(centre + support));
        // Samples beyond the edges take the edge pixel's value, so a scaled
        // picture keeps its border colour instead of fading out.
        const int from = std::clamp(left, lowest, highest);
        const int to = std::clamp(right, lowest, highest);
        const int span = std::min(to - from + 1, taps.width);
        std::fill(weight.begin(), weight.end(), 0.0);
        double total = 0.0;
        // Walks the unclamped range and adds each weight to the clamped index. In the example of 8
        // pixels to 4, samples -3 to 0 all add to entry 0, and the span is 5.
        for (int j = left; j <= right; ++j) {
            const double w = keysCubic((j - centre) / filterScale);
            const int at = std::clamp(j, lowest, highest) - from;
            if (at < span)
                weight[size_t(at)] += w;
            total += w;
        }
        std::int16_t* fixed = taps.weights.data() + size_t(i) * size_t(taps.width);
        int sum = 0, largest = 0;
        for (int k = 0; k < span; ++k) {
            fixed[k] = std::int16_t(std::lround(weight[size_t(k)] / total * one));
            sum += fixed[k];
            if (fixed[k] > fixed[largest])
                largest = k;
        }
        // Rounding can leave the sum a few units off 16384. The largest weight takes the
        // difference, where it shows least, so an even area keeps its exact value: 200 stays 200,
        // and an opaque alpha of 255 stays 255.
        fixed[largest] = std::int16_t(fixed[largest] + (one - sum));
        taps.first[size_t(i)] = from;
        taps.count[size_t(i)] = span;
    }
    return taps;
}

inline uchar clampToByte(int value) {
    // Adding half before the shift rounds to nearest. The limits are needed because the cubic's
    // negative weights can overshoot at sharp edges.
    value = (value + half) >> precisionBits;
    return uchar(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Resamples one source row across into packed pixels, one for each entry of the table. The source
// pointer must be the start of the full row, since the table holds absolute column indices.
template <int Channels> void resampleRow(const uchar* source, uchar* out, const Taps& taps) {
    const int outputs = int(taps.first.size());
    for (int i = 0; i < outputs; ++i) {
        const uchar* pixel = source + size_t(taps.first[size_t(i)]) * Channels;
        const std::int16_t* w = taps.weights.data() + size_t(i) * size_t(taps.width);
        const int n = taps.count[size_t(i)];
        int sum[Channels] = {};
        for (int k = 0; k < n; ++k, pixel += Channels) {
            for (int c = 0; c < Channels; ++c)
                sum[c] += pixel[c] * w[k];
        }
        for (int c = 0; c < Channels; ++c)
            out[c] = clampToByte(sum[c]);
        out += Channels;
    }
}

// Turns one row's weighted sums into output pixels. With differing channel counts the three
// colours are copied; a fourth channel is set opaque when added and dropped without blending when
// removed.
template <int In, int Out> void storeColumnSums(const int* sums, uchar* out, int width) {
    if constexpr (In == Out) {
        for (int i = 0; i < width * In; ++i)
            out[i] = clampToByte(sums[i]);
    } else {
        for (int x = 0; x < width; ++x, sums += In, out += Out) {
            out[0] = clampToByte(sums[0]);
            out[1] = clampToByte(sums[1]);
            out[2] = clampToByte(sums[2]);
            if constexpr (Out == 4)
                out[3] = 255;
        }
    }
}

template <int In, int Out>
void resampleWindow(const PixelRows& source, const QRectF& sourceRect, QSize targetSize,
                    const QRect& window, const MutablePixelRows& destination) {
    // Only pixels the source rectangle touches may contribute, so what lies just outside a crop
    // does not bleed into its edge. A rectangle from 10.3 to 20.7 allows columns 10 to 20. The
    // upper bound is clamped to no less than the lower, so the range is never empty.
    const int lowestX = std::clamp(int(std::floor(sourceRect.left())), 0, source.width - 1);
    const int highestX =
        std::clamp(int(std::ceil(sourceRect.right())) - 1, lowestX, source.width - 1);
    const int lowestY = std::clamp(int(std::floor(sourceRect.top())), 0, source.height - 1);
    const int highestY =
        std::clamp(int(std::ceil(sourceRect.bottom())) - 1, lowestY, source.height - 1);
    const Taps across = computeTaps(sourceRect.left(), sourceRect.width(), lowestX, highestX,
                                    targetSize.width(), window.left(), window.right() + 1);
    const Taps down = computeTaps(sourceRect.top(), sourceRect.height(), lowestY, highestY,
                                  targetSize.height(), window.top(), window.bottom() + 1);
    const int width = window.width();
    const int height = window.height();
    // Bands of output rows; each resamples the source rows it needs across
    // into a private buffer, then down into the destination.
    const int cores = usableCores();
    // About four bands for each core, but none planned below 8 rows: 1600 rows on 8 cores give
    // bands of 50.
    const int bandRows = std::max(8, height / (cores * 4));
    // Threads cost more than they save on thumbnails.
    const bool small = qint64(width) * height < 256 * 256;
    auto band = [&](int begin, int end) {
        // Centres grow with the output row, so the band's first row also has the lowest source
        // row.
        const int firstRow = down.first[size_t(begin)];
        int lastRow = firstRow;
        for (int y = begin; y < end; ++y)
            lastRow = std::max(lastRow, down.first[size_t(y)] + down.count[size_t(y)] - 1);
        const size_t rowBytes = size_t(width) * In;
        // Holds the rows after the pass across, already rounded to bytes. Rows that two
        // neighbouring bands need are computed by both, which spares the threads any waiting on
        // each other.
        std::vector<uchar> acrossRows(rowBytes * size_t(lastRow - firstRow + 1));
        for (int row = firstRow; row <= lastRow; ++row)
            resampleRow<In>(source.bits + qsizetype(row) * source.stride,
                            acrossRows.data() + rowBytes * size_t(row - firstRow), across);
        std::vector<int> sums(rowBytes);
        for (int y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            const std::int16_t* w = down.weights.data() + size_t(y) * size_t(down.width);
            const int n = down.count[size_t(y)];
            // Adds up whole rows, one weight at a time, so memory is read in sequence instead of
            // column by column.
            for (int k = 0; k < n; ++k) {
                const uchar* row =
                    acrossRows.data() + rowBytes * size_t(down.first[size_t(y)] + k - firstRow);
                const int weight = w[k];
                int* sum = sums.data();
                for (size_t i = 0; i < rowBytes; ++i)
                    sum[i] += row[i] * weight;
            }
            storeColumnSums<In, Out>(sums.data(),
                                     destination.bits + qsizetype(y) * destination.stride, width);
        }
    };
    if (small)
        band(0, height);
    else
        forEachBand(height, bandRows, band);
}

} // namespace

void resampleBicubic(const PixelRows& source, const QRectF& sourceRect, QSize targetSize,
                     const QRect& window, const MutablePixelRows& destination) {
    // Nothing is written to the destination on empty input.
    if (!source.bits || source.width <= 0 || source.height <= 0 || targetSize.isEmpty() ||
        window.isEmpty() || sourceRect.width() <= 0 || sourceRect.height() <= 0)
        return;
    if (source.channels == 3 && destination.channels == 3)
        resampleWindow<3, 3>(source, sourceRect, targetSize, window, destination);
    else if (source.channels == 3)
        resampleWindow<3, 4>(source, sourceRect, targetSize, window, destination);
    else if (destination.channels == 3)
        resampleWindow<4, 3>(source, sourceRect, targetSize, window, destination);
    else
        resampleWindow<4, 4>(source, sourceRect, targetSize, window, destination);
}

QImage resizeBicubic(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return QImage();
    QImage source = image;
    // Other formats are converted because the passes need 8-bit channels of 3 or 4 per pixel.
    // Alpha has to be premultiplied, or the colour of transparent pixels would leak into their
    // neighbours.
    switch (source.format()) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        source = source.convertToFormat(
            source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    // Needs no zeroing, since the window below covers the whole result and every pixel gets
    // written.
    QImage result = allocatePicture(size.width(), size.height(), source.format(), false);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(source.dotsPerMeterX());
    result.setDotsPerMeterY(source.dotsPerMeterY());
    const int channels = source.format() == QImage::Format_BGR888 ? 3 : 4;
    resampleBicubic(
        {source.constBits(), source.bytesPerLine(), channels, source.width(), source.height()},
        QRectF(0, 0, source.width(), source.height()), size, QRect(QPoint(0, 0), size),
        {result.bits(), result.bytesPerLine(), channels});
    return result;
}

} // namespace host::gfx
