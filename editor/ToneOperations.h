#pragma once

#include <QtGlobal>
#include <array>

namespace host::gfx {
class LockedBits;
}

// The editor's per-pixel operations, on 24-bit rows (blue, green, red per
// pixel, each row `stride` bytes after the one before), shared among the
// cores by bands of rows. They know nothing of files: the render frame
// loads, draws and saves around them.

struct PixelView {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

PixelView viewOf(host::gfx::LockedBits& locked);

// R, G and B each moved by its offset and clamped to 0..255.
void ApplyColorOffsets(const PixelView& pixels, int red, int green, int blue);
// Every byte moved by the same amount and clamped.
void ApplyBrightness(const PixelView& pixels, int brightness);
// Each byte spread around the middle grey by ((contrast + 100) / 100)²,
// computed in double precision and truncated toward zero, so that contrast
// 0 still lowers a byte that the division lands just below.
void ApplyContrast(const PixelView& pixels, int contrast);
// Every channel becomes trunc(0.587 G + 0.114 B + 0.299 R), summed in that order.
void ApplyGrayscale(const PixelView& pixels);

// Nine weights row by row from the top left, a divisor and an offset.
struct ConvolutionKernel {
    std::array<int, 9> weights{};
    int divisor = 1;
    int offset = 0;
};

ConvolutionKernel SharpenKernel(int strength);
ConvolutionKernel SmoothKernel(int strength);

// Each pixel that has all eight neighbours becomes, channel by channel, the
// weighted sum of its 3 x 3 window divided by the divisor (truncating
// toward zero) plus the offset, clamped. Every window reads the picture as
// it was before the filter: a result never feeds a later window. The
// outermost rows and columns keep their values; a picture narrower or lower
// than 3 pixels is left as it is. False, and nothing changed, for a divisor
// of 0.
bool Convolve3x3(const PixelView& pixels, const ConvolutionKernel& kernel);
