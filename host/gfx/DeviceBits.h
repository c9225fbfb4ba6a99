#pragma once

#include <QByteArray>
#include <QImage>

// A picture read out as a device-independent bitmap at a bit depth: what a
// display driver hands back for a screen bitmap, and what .bmp files hold.
namespace host::gfx {

struct DeviceIndependentBits {
    int bitCount = 0;       // 1, 4, 8, 24 or 32
    QByteArray colourTable; // 4 bytes an entry (blue, green, red, 0): 2, 16 or 256 entries; none
                            // above 8 bits
    QByteArray rows;        // bottom row first, each padded to a multiple of 4 bytes
};

// Bytes in one row of `width` pixels at `bitCount` bits, padded to 4 bytes.
qint64 deviceRowBytes(int bitCount, int width);

// The picture at the depth: 32 bits as blue, green, red and a zero byte; 24
// bits as blue, green, red; 8, 4 and 1 bits through the display's fixed
// palettes (a colour cube with a grey ramp, the 16 standard colours, black
// and white), each pixel the nearest entry. Any other depth gives no rows.
DeviceIndependentBits deviceIndependentBits(const QImage& image, int bitCount);

// The header fields of a .bmp file that vary from writer to writer.
struct BmpHeaderFields {
    int width = 0;
    int height = 0;        // positive: bottom-up rows
    quint32 imageSize = 0; // 0 is allowed for uncompressed rows
    quint32 xPelsPerMetre = 0;
    quint32 yPelsPerMetre = 0;
    quint32 coloursUsed = 0;
};

// A whole uncompressed .bmp file: the 14-byte file header, the 40-byte info
// header, the colour table and the rows.
QByteArray bmpFileBytes(const DeviceIndependentBits& bits, const BmpHeaderFields& fields);

} // namespace host::gfx
