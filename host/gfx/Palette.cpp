/*
 * Turns a picture into at most 256 palette entries and one index byte per pixel. An indexed source
 * keeps its own table; otherwise a single pass gathers both the exact colours and a coarse
 * histogram. If the exact colours fit they become the palette, and if not the histogram is cut
 * into boxes whose averages form it, with the pixels then dithered onto them. Pixels with alpha
 * below 128 share one transparent index. The nearest-entry search, which is also used to map a
 * picture onto a given palette, works out its candidates per coarse cell on first use.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace host::gfx {

namespace {

// Keeps the top five bits of each channel, so a cell is 8 levels wide per channel and the result
// lies in 0..32767 for channels in 0..255. For (200, 100, 50) the parts are 25, 12 and 6, giving
// 25600 + 384 + 6 = 25990.
int cellOf(int red, int green, int blue) {
    return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
}

// A box of histogram cells, split at its median along its longest side.
struct Box {
    int low[3];
    int high[3]; // inclusive, in 5-bit cell coordinates
    qint64 population = 0;
};

// Pixel counts per cell, plus the sums of the full 8-bit channels. The cells decide where boxes
// are cut, while the sums let a box's colour be averaged without the loss of the three dropped
// bits.
struct Histogram {
    std::vector<quint32> count = std::vector<quint32>(32768, 0);
    std::vector<std::array<quint64, 3>> sum = std::vector<std::array<quint64, 3>>(32768);

    quint32 at(int r, int g, int b) const { return count[size_t(r << 10 | g << 5 | b)]; }
};

// Tightens a box to its occupied cells and recounts its pixels. An empty box keeps its bounds and
// gets population 0, which callers test for. Once shrunk, a populated box has pixels in its first
// and last plane along each axis, and medianCut relies on this.
void shrink(const Histogram& histogram, Box& box) {
    int low[3] = {31, 31, 31}, high[3] = {0, 0, 0};
    qint64 population = 0;
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b) {
                const quint32 n = histogram.at(r, g, b);
                if (!n)
                    continue;
                population += n;
                const int c[3] = {r, g, b};
                for (int i = 0; i < 3; ++i) {
                    low[i] = std::min(low[i], c[i]);
                    high[i] = std::max(high[i], c[i]);
                }
            }
    box.population = population;
    if (population) {
        std::copy(low, low + 3, box.low);
        std::copy(high, high + 3, box.high);
    }
}

// Returns at most `colours` entries, and fewer when the occupied cells run out, since a box of one
// cell cannot be cut. An empty histogram gives an empty palette.
std::vector<QRgb> medianCut(const Histogram& histogram, int colours) {
    std::vector<Box> boxes(1, Box{{0, 0, 0}, {31, 31, 31}, 0});
    shrink(histogram, boxes[0]);
    while (int(boxes.size()) < colours) {
        // The most populous box that still spans more than one cell.
        int chosen = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const Box& box = boxes[size_t(i)];
            const bool splittable =
                box.high[0] > box.low[0] || box.high[1] > box.low[1] || box.high[2] > box.low[2];
            if (splittable && (chosen < 0 || box.population > boxes[size_t(chosen)].population))
                chosen = i;
        }
        if (chosen < 0)
            break;
        Box box = boxes[size_t(chosen)];
        int axis = 0;
        // The strict comparison leaves ties with the earlier axis: red before green before blue.
        for (int i = 1; i < 3; ++i)
            if (box.high[i] - box.low[i] > box.high[axis] - box.low[axis])
                axis = i;
        // Pixels per plane across the chosen axis, to find the median in one walk.
        std::vector<qint64> slice(size_t(box.high[axis] - box.low[axis] + 1), 0);
        for (int r = box.low[0]; r <= box.high[0]; ++r)
            for (int g = box.low[1]; g <= box.high[1]; ++g)
                for (int b = box.low[2]; b <= box.high[2]; ++b) {
                    const int c[3] = {r, g, b};
                    slice[size_t(c[axis] - box.low[axis])] += histogram.at(r, g, b);
                }
        qint64 running = 0;
        int cut = box.low[axis];
        // Stops one plane short of the end, so `cut` stays below the box's high bound and the
        // upper half keeps at least one plane.
        for (int i = 0; i < int(slice.size()) - 1; ++i) {
            running += slice[size_t(i)];
            cut = box.low[axis] + i;
            // With planes of 10, 50 and 40 pixels the total is 100: 10 * 2 falls short, 60 * 2
            // reaches it, so the cut follows the second plane and the halves hold 60 and 40.
            if (running * 2 >= box.population)
                break;
        }
        Box lower = box, upper = box;
        lower.high[axis] = cut;
        upper.low[axis] = cut + 1;
        // The halves must be shrunk before they rejoin the list: their populations are still the
        // parent's, and the next choice and cut depend on tight bounds.
        shrink(histogram, lower);
        shrink(histogram, upper);
        boxes[size_t(chosen)] = lower;
        if (upper.population)
            boxes.push_back(upper);
        // A populated box leaves pixels in both halves, so this removes a box just when the whole
        // histogram is empty; the next round then finds nothing to split and ends.
        if (!lower.population)
            boxes.erase(boxes.begin() + chosen);
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        quint64 total[3] = {0, 0, 0};
        quint64 n = 0;
        for (int r = box.low[0]; r <= box.high[0]; ++r)
            for (int g = box.low[1]; g <= box.high[1]; ++g)
                for (int b = box.low[2]; b <= box.high[2]; ++b) {
                    const size_t cell = size_t(r << 10 | g << 5 | b);
                    n += histogram.count[cell];
                    for (int i = 0; i < 3; ++i)
                        total[i] += histogram.sum[cell][size_t(i)];
                }
        // Adding n / 2 rounds the mean to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        if (n)
            palette.push_back(qRgb(int((total[0] + n / 2) / n), int((total[1] + n / 2) / n),
                                   int((total[2] + n / 2) / n)));
    }
    return palette;
}

// Gives 32-bit pixels that the callers can read as QRgb rows. The resulting format also carries
// meaning: reduceToPalette looks at alpha just when it is ARGB32.
QImage asArgb(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
               ? image
               : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                               : QImage::Format_RGB32);
}

} // namespace

NearestColour::NearestColour(const std::vector<QRgb>& palette) : palette_(palette), cells_(32768) {}

// Lists the palette entries that could be nearest to some colour of the cell, filling the list on
// the first request. An empty list means not yet computed, which is unambiguous because a palette
// with entries yields at least the one nearest the centre. Indices are stored as bytes, so the
// palette may hold at most 256 entries.
const std::vector<uchar>& NearestColour::candidatesOf(int cell) {
    std::vector<uchar>& candidates = cells_[size_t(cell)];
    if (!candidates.empty() || palette_.empty())
        return candidates;
    // Every colour of the cell lies within `reach` of its centre, so its
    // nearest entry lies within the centre's nearest distance plus twice that.
    const double r = ((cell >> 10) << 3) + 3.5, g = (((cell >> 5) & 31) << 3) + 3.5,
                 b = ((cell & 31) << 3) + 3.5;
    // Distance from the centre to a corner of the cell, about 6.06. If the closest entry is 10
    // from the centre, entries up to about 22.12 away are kept.
    const double reach = 3.5 * std::sqrt(3.0);
    std::vector<double> distance(palette_.size());
    double nearest = std::numeric_limits<double>::max();
    for (size_t i = 0; i < palette_.size(); ++i) {
        const double dr = qRed(palette_[i]) - r, dg = qGreen(palette_[i]) - g,
                     db = qBlue(palette_[i]) - b;
        distance[i] = std::sqrt(dr * dr + dg * dg + db * db);
        nearest = std::min(nearest, distance[i]);
    }
    for (size_t i = 0; i < palette_.size(); ++i) {
        // The tiny margin keeps an entry lying exactly on the bound from being lost to
        // floating-point rounding.
        if (distance[i] <= nearest + 2 * reach + 1e-9)
            candidates.push_back(uchar(i));
    }
    return candidates;
}

// Compares exact squared distances among the cell's candidates, so the coarse cell speeds the
// search without changing its answer. Candidates are in ascending order and the comparison is
// strict, so equal distances go to the lowest index. Channels must be in 0..255; an empty palette
// gives 0.
int NearestColour::indexOf(int red, int green, int blue) {
    const std::vector<uchar>& candidates = candidatesOf(cellOf(red, green, blue));
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (uchar i : candidates) {
        const int dr = qRed(palette_[i]) - red, dg = qGreen(palette_[i]) - green,
                  db = qBlue(palette_[i]) - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

PalettePicture reduceToPalette(const QImage& source) {
    PalettePicture result;
    result.width = source.width();
    result.height = source.height();
    result.indices.resize(size_t(result.width) * size_t(result.height));
    // An indexed picture keeps its entries and their order, so nothing is requantised or dithered.
    if (source.format() == QImage::Format_Indexed8 && source.colorCount() <= 256) {
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < int(table.size()); ++i) {
            if (qAlpha(table[i]) < 128 && result.transparentIndex < 0)
                result.transparentIndex = i;
            result.palette.push_back(table[i] | 0xFF000000u);
        }
        for (int y = 0; y < result.height; ++y) {
            const uchar* row = source.constScanLine(y);
            uchar* out = result.indices.data() + size_t(y) * size_t(result.width);
            for (int x = 0; x < result.width; ++x) {
                const int index = row[x] < table.size() ? row[x] : 0;
                // Entries below half alpha collapse onto the first of them, because the result has
                // room for a single transparent index.
                out[x] = qAlpha(table[index]) < 128 && result.transparentIndex >= 0
                             ? uchar(result.transparentIndex)
                             : uchar(index);
            }
        }
        return result;
    }
    const QImage image = asArgb(source);
    const bool alpha = image.format() == QImage::Format_ARGB32;
    bool transparent = false;
    std::unordered_map<QRgb, int> exact;
    Histogram histogram;
    for (int y = 0; y < result.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < result.width; ++x) {
            const QRgb pixel = row[x];
            if (alpha && qAlpha(pixel) < 128) {
                transparent = true;
                continue;
            }
            // Forcing the alpha byte makes pixels that differ just in alpha count as one colour,
            // and the lookup further down must build its key the same way.
            const QRgb colour = pixel | 0xFF000000u;
            // Indices follow first appearance, and a repeated colour keeps the one it has. Growth
            // stops at 257 entries, enough to show that the colours do not fit; the incomplete map
            // is then not used for lookups.
            if (exact.size() <= 256)
                exact.emplace(colour, int(exact.size()));
            const size_t cell = size_t(cellOf(qRed(colour), qGreen(colour), qBlue(colour)));
            ++histogram.count[cell];
            histogram.sum[cell][0] += quint64(qRed(colour));
            histogram.sum[cell][1] += quint64(qGreen(colour));
            histogram.sum[cell][2] += quint64(qBlue(colour));
        }
    }
    // The transparent entry takes one of the 256 places, so a picture with 256 opaque colours and
    // a transparent pixel goes on to the median cut.
    const int room = transparent ? 255 : 256;
    if (int(exact.size()) <= room) {
        result.palette.resize(exact.size());
        for (const auto& [colour, index] : exact)
            result.palette[size_t(index)] = colour;
        if (transparent) {
            result.transparentIndex = int(result.palette.size());
            result.palette.push_back(0xFF000000u);
        }
        for (int y = 0; y < result.height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* out = result.indices.data() + size_t(y) * size_t(result.width);
            for (int x = 0; x < result.width; ++x) {
                out[x] = alpha && qAlpha(row[x]) < 128 ? uchar(result.transparentIndex)
                                                       : uchar(exact.at(row[x] | 0xFF000000u));
            }
        }
        return result;
    }
    result.palette = medianCut(histogram, room);
    NearestColour nearest(result.palette);
    if (transparent) {
        result.transparentIndex = int(result.palette.size());
        result.palette.push_back(0xFF000000u);
    }
    // Floyd-Steinberg: each pixel's error goes 7/16 ahead, 3/16, 5/16 and
    // 1/16 to the row below; rows alternate direction.
    const int width = result.width;
    // Errors are held in sixteenths, three channels per pixel, with a spare pixel at both ends so
    // that the neighbours of the first and last column need no bounds check. What lands in the
    // spares is dropped.
    std::vector<int> current(size_t(width + 2) * 3, 0), next(size_t(width + 2) * 3, 0);
    for (int y = 0; y < result.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = result.indices.data() + size_t(y) * size_t(width);
        // After the swap this buffer still holds the errors of the row just finished, which must
        // not leak into the row below.
        std::fill(next.begin(), next.end(), 0);
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const QRgb pixel = row[x];
            if (alpha && qAlpha(pixel) < 128) {
                out[x] = uchar(result.transparentIndex);
                // A transparent pixel passes no error on, and what its neighbours sent to it is
                // discarded, so hidden colours do not affect visible ones.
                continue;
            }
            int* error = current.data() + size_t(x + 1) * 3;
            // An error of 40 raises a channel of 100 to 103, as 48 / 16 = 3. The clamp keeps the
            // channels in the range the cell lookup needs, and stops error from building up where
            // the palette cannot reach a colour.
            const int wanted[3] = {std::clamp(qRed(pixel) + (error[0] + 8) / 16, 0, 255),
                                   std::clamp(qGreen(pixel) + (error[1] + 8) / 16, 0, 255),
                                   std::clamp(qBlue(pixel) + (error[2] + 8) / 16, 0, 255)};
            const int index = nearest.indexOf(wanted[0], wanted[1], wanted[2]);
            out[x] = uchar(index);
            const QRgb chosen = result.palette[size_t(index)];
            const int got[3] = {qRed(chosen), qGreen(chosen), qBlue(chosen)};
            // For e = 4 the shares are 28, 12, 20 and 4, together 64 sixteenths, so the whole
            // error is handed on. `step` mirrors the pattern on the rows that run right to left.
            for (int c = 0; c < 3; ++c) {
                const int e = wanted[c] - got[c];
                current[size_t(x + 1 + step) * 3 + size_t(c)] += e * 7;
                next[size_t(x + 1 - step) * 3 + size_t(c)] += e * 3;
                next[size_t(x + 1) * 3 + size_t(c)] += e * 5;
                next[size_t(x + 1 + step) * 3 + size_t(c)] += e;
            }
        }
        std::swap(current, next);
    }
    return result;
}

// Gives each pixel its nearest entry with no dithering, so equal colours get equal indices
// wherever they stand. Alpha is ignored: a transparent pixel is matched by the colour stored in
// it. Row padding is left out, so the result is exactly width times height bytes.
std::vector<uchar> mapToPalette(const QImage& source, const std::vector<QRgb>& palette) {
    const QImage image = asArgb(source);
    std::vector<uchar> indices(size_t(image.width()) * size_t(image.height()));
    NearestColour nearest(palette);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indices.data() + size_t(y) * size_t(image.width());
        for (int x = 0; x < image.width(); ++x)
            out[x] = uchar(nearest.indexOf(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return indices;
}

} // namespace host::gfx
