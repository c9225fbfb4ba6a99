#pragma once

#include <QImage>
#include <QRgb>
#include <vector>

// Pictures reduced to a palette: for GIF files and for device bitmaps of 8
// bits or fewer.
namespace host::gfx {

// Finds the palette entry nearest to a colour (plain RGB distance). The
// colour space is cut into 32768 cells; each cell, when first met, keeps the
// few entries that can be nearest to any colour inside it, and only those
// are searched.
class NearestColour {
public:
    explicit NearestColour(const std::vector<QRgb>& palette);
    int indexOf(int red, int green, int blue);

private:
    const std::vector<uchar>& candidatesOf(int cell);

    std::vector<QRgb> palette_;
    std::vector<std::vector<uchar>> cells_;
};

struct PalettePicture {
    std::vector<QRgb> palette;  // opaque colours, at most 256 with the transparent one
    std::vector<uchar> indices; // width x height, row by row
    int width = 0;
    int height = 0;
    int transparentIndex = -1; // pixels with alpha below one half
};

// A picture of at most 256 colours keeps them exactly. Any other is reduced
// by median cut over a 15-bit histogram and mapped with Floyd-Steinberg
// error diffusion in serpentine order, so gradients do not band.
PalettePicture reduceToPalette(const QImage& image);

// Maps a picture to a fixed palette, nearest colour, without dithering (as a
// device does when it reads a bitmap out at a lower depth).
std::vector<uchar> mapToPalette(const QImage& image, const std::vector<QRgb>& palette);

} // namespace host::gfx
