#include "ToneOperations.h"

#include "gfx/Bitmap.h"
#include "gfx/Parallel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

using ByteTable = std::array<uchar, 256>;

// Rows per band: a few hundred kilobytes of a wide picture, enough to keep
// every core busy without a thread start per handful of rows.
constexpr int kBandRows = 32;

uchar clampByte(int value) {
    return uchar(std::clamp(value, 0, 255));
}

ByteTable offsetTable(int offset) {
    ByteTable table;
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = clampByte(v + offset);
    return table;
}

// Every pixel's blue, green and red looked up in their own tables.
void applyTables(const PixelView& pixels, const ByteTable& blue, const ByteTable& green,
                 const ByteTable& red) {
    host::gfx::forEachBand(pixels.height, kBandRows, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uchar* p = pixels.bits + qsizetype(y) * pixels.stride;
            uchar* const last = p + qsizetype(pixels.width) * 3;
            for (; p < last; p += 3) {
                p[0] = blue[p[0]];
                p[1] = green[p[1]];
                p[2] = red[p[2]];
            }
        }
    });
}

} // namespace

PixelView viewOf(host::gfx::LockedBits& locked) {
    return {locked.scan0(), locked.stride(), locked.width(), locked.height()};
}

void ApplyColorOffsets(const PixelView& pixels, int red, int green, int blue) {
    applyTables(pixels, offsetTable(blue), offsetTable(green), offsetTable(red));
}

void ApplyBrightness(const PixelView& pixels, int brightness) {
    const ByteTable table = offsetTable(brightness);
    applyTables(pixels, table, table, table);
}

void ApplyContrast(const PixelView& pixels, int contrast) {
    const double factor = (contrast + 100) * 0.01;
    const double k = factor * factor;
    ByteTable table;
    for (int v = 0; v < 256; ++v) {
        const double x = ((v * 0.00392156862745098 - 0.5) * k + 0.5) * 255;
        table[size_t(v)] = x < 0 ? 0 : x > 255 ? 255 : uchar(int(x));
    }
    applyTables(pixels, table, table, table);
}

void ApplyGrayscale(const PixelView& pixels) {
    // The three products, tabled: the sum of the same doubles in the same
    // order gives the same grey as multiplying each pixel out.
    std::array<double, 256> green, blue, red;
    for (int v = 0; v < 256; ++v) {
        green[size_t(v)] = 0.587 * v;
        blue[size_t(v)] = 0.114 * v;
        red[size_t(v)] = 0.299 * v;
    }
    host::gfx::forEachBand(pixels.height, kBandRows, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uchar* p = pixels.bits + qsizetype(y) * pixels.stride;
            uchar* const last = p + qsizetype(pixels.width) * 3;
            for (; p < last; p += 3) {
                const uchar g = uchar(int(green[p[1]] + blue[p[0]] + red[p[2]]));
                p[0] = p[1] = p[2] = g;
            }
        }
    });
}

ConvolutionKernel SharpenKernel(int strength) {
    return {{0, -2, 0, -2, strength, -2, 0, -2, 0}, strength - 8, 0};
}

ConvolutionKernel SmoothKernel(int strength) {
    return {{1, 1, 1, 1, strength, 1, 1, 1, 1}, strength + 8, 0};
}

namespace {

// Sum to result, clamped, for every sum a window can give: a table lookup
// in place of a division per channel. Kernels whose sums span too much for a
// table divide instead.
class ConvolutionResults {
public:
    explicit ConvolutionResults(const ConvolutionKernel& kernel) : kernel_(kernel) {
        qint64 low = 0, high = 0;
        for (int w : kernel.weights) {
            low += qint64(std::min(w, 0)) * 255;
            high += qint64(std::max(w, 0)) * 255;
        }
        if (high - low < kLargestTable) {
            lowest_ = int(low);
            table_.resize(size_t(high - low + 1));
            for (qint64 sum = low; sum <= high; ++sum)
                table_[size_t(sum - low)] = clampByte(int(sum / kernel.divisor) + kernel.offset);
        }
    }

    bool tabled() const { return !table_.empty(); }
    uchar fromTable(int sum) const { return table_[size_t(sum - lowest_)]; }
    uchar divided(qint64 sum) const {
        return uchar(std::clamp<qint64>(sum / kernel_.divisor + kernel_.offset, 0, 255));
    }

private:
    static constexpr qint64 kLargestTable = 1 << 20;
    ConvolutionKernel kernel_;
    int lowest_ = 0;
    std::vector<uchar> table_;
};

// One output row from the three source rows around it, byte by byte: a
// byte's neighbours to the left and right are three bytes away.
void convolveRow(const uchar* above, const uchar* centre, const uchar* below, uchar* out, int width,
                 const ConvolutionKernel& kernel, const ConvolutionResults& results,
                 std::vector<int>& sums) {
    const int* w = kernel.weights.data();
    const int first = 3, last = (width - 1) * 3;
    if (results.tabled()) {
        int* s = sums.data();
        for (int j = first; j < last; ++j) {
            s[j] = w[0] * above[j - 3] + w[1] * above[j] + w[2] * above[j + 3] +
                   w[3] * centre[j - 3] + w[4] * centre[j] + w[5] * centre[j + 3] +
                   w[6] * below[j - 3] + w[7] * below[j] + w[8] * below[j + 3];
        }
        for (int j = first; j < last; ++j)
            out[j] = results.fromTable(s[j]);
        return;
    }
    for (int j = first; j < last; ++j) {
        const qint64 sum =
            qint64(w[0]) * above[j - 3] + qint64(w[1]) * above[j] + qint64(w[2]) * above[j + 3] +
            qint64(w[3]) * centre[j - 3] + qint64(w[4]) * centre[j] + qint64(w[5]) * centre[j + 3] +
            qint64(w[6]) * below[j - 3] + qint64(w[7]) * below[j] + qint64(w[8]) * below[j + 3];
        out[j] = results.divided(sum);
    }
}

} // namespace

bool Convolve3x3(const PixelView& pixels, const ConvolutionKernel& kernel) {
    if (kernel.divisor == 0)
        return false;
    const int width = pixels.width, height = pixels.height;
    if (width < 3 || height < 3)
        return true;
    const size_t rowBytes = size_t(width) * 3;
    auto row = [&](int y) { return pixels.bits + qsizetype(y) * pixels.stride; };

    // Rows 1 .. height - 2 are written, in bands of kBandRows. A band reads
    // the row above its first and the row below its last, which the
    // neighbouring bands write, so those are kept as they were before any
    // band starts; inside a band each row is kept just before it is written.
    const int count = height - 2;
    std::map<int, std::vector<uchar>> edges;
    for (int start = kBandRows; start < count; start += kBandRows) {
        for (int y : {start, start + 1})
            edges[y].assign(row(y), row(y) + rowBytes);
    }
    auto original = [&](int y, int begin, int end) -> const uchar* {
        if (y > begin && y <= end)
            return row(y); // this band's own, not yet written
        const auto kept = edges.find(y);
        return kept != edges.end() ? kept->second.data() : row(y);
    };

    const ConvolutionResults results(kernel);
    host::gfx::forEachBand(count, kBandRows, [&](int begin, int end) {
        // Output rows begin + 1 .. end; the band's rows in the picture.
        std::vector<uchar> above(rowBytes), centre(rowBytes);
        std::vector<int> sums(rowBytes);
        std::memcpy(above.data(), original(begin, begin, end), rowBytes);
        for (int y = begin + 1; y <= end; ++y) {
            std::memcpy(centre.data(), row(y), rowBytes);
            const uchar* below = original(y + 1, begin, end);
            convolveRow(above.data(), centre.data(), below, row(y), width, kernel, results, sums);
            above.swap(centre);
        }
    });
    return true;
}
