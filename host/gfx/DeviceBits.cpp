/*
 * Turns a QImage into the rows and colour table of a device-independent bitmap, and lays such bits
 * out as a .bmp file. deviceIndependentBits writes 24 and 32 bits straight from the colours; the
 * lower depths go through fixedPalette and mapToPalette to packed indices. Both paths size their
 * rows with deviceRowBytes and store them bottom row first, and bmpFileBytes appends them
 * unchanged behind the headers.
 */
#include "DeviceBits.h"

#include "Palette.h"

#include <cstring>

namespace host::gfx {

namespace {

std::vector<QRgb> fixedPalette(int bitCount) {
    std::vector<QRgb> palette;
    if (bitCount == 1) {
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (bitCount == 4) {
        palette = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    } else if (bitCount == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.push_back(qRgb(r * 51, g * 51, b * 51));
        // Greys between the cube's own six.
        for (int i = 1; palette.size() < 256; ++i) {
            // The 6 x 6 x 6 cube takes 216 entries, which leaves 40. Steps 1 to 40 give greys from
            // 6 to 248, none a multiple of 51, so they fill the table exactly without repeating a
            // cube grey.
            const int level = i * 255 / 41;
            if (level % 51 != 0)
                palette.push_back(qRgb(level, level, level));
        }
        palette.resize(256, qRgb(0, 0, 0));
    }
    return palette;
}

} // namespace

// Rounds the bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
// bytes. The product is taken in 64 bits so that a wide row cannot overflow an int.
qint64 deviceRowBytes(int bitCount, int width) {
    return (qint64(bitCount) * width + 31) / 32 * 4;
}

DeviceIndependentBits deviceIndependentBits(const QImage& source, int bitCount) {
    DeviceIndependentBits bits;
    if (source.isNull() ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
        return bits;
    bits.bitCount = bitCount;
    const int width = source.width(), height = source.height();
    const qint64 rowBytes = deviceRowBytes(bitCount, width);
    // The zeros matter: they are the row padding and the fourth byte at 32 bits, and the packing
    // below ORs indices into them.
    bits.rows = QByteArray(qsizetype(rowBytes * height), '\0');
    if (bitCount >= 24) {
        const QImage image = source.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* out = reinterpret_cast<uchar*>(bits.rows.data()) + rowBytes * (height - 1 - y);
            for (int x = 0; x < width; ++x, out += bitCount / 8) {
                out[0] = uchar(qBlue(in[x]));
                out[1] = uchar(qGreen(in[x]));
                out[2] = uchar(qRed(in[x]));
            }
        }
        return bits;
    }
    const std::vector<QRgb> palette = fixedPalette(bitCount);
    bits.colourTable = QByteArray(qsizetype(palette.size() * 4), '\0');
    for (size_t i = 0; i < palette.size(); ++i) {
        bits.colourTable[qsizetype(i * 4)] = char(qBlue(palette[i]));
        bits.colourTable[qsizetype(i * 4 + 1)] = char(qGreen(palette[i]));
        bits.colourTable[qsizetype(i * 4 + 2)] = char(qRed(palette[i]));
    }
    const std::vector<uchar> indices = mapToPalette(source, palette);
    const int perByte = 8 / bitCount;
    for (int y = 0; y < height; ++y) {
        const uchar* in = indices.data() + size_t(y) * size_t(width);
        uchar* out = reinterpret_cast<uchar*>(bits.rows.data()) + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits: at 4 bits pixel 0 shifts by 4 and pixel 1
            // by 0, at 1 bit pixel 0 shifts by 7.
            const int shift = bitCount * (perByte - 1 - x % perByte);
            out[x / perByte] = uchar(out[x / perByte] | in[x] << shift);
        }
    }
    return bits;
}

QByteArray bmpFileBytes(const DeviceIndependentBits& bits, const BmpHeaderFields& fields) {
    auto put16 = [](QByteArray& bytes, qsizetype at, quint32 value) {
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8 & 0xFF);
    };
    auto put32 = [](QByteArray& bytes, qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i) & 0xFF);
    };
    // The pixel rows start after the 54 header bytes and the table: at 54 for 24 bits, at 1078
    // with 256 entries.
    const quint32 offset = quint32(14 + 40 + bits.colourTable.size());
    QByteArray file(14 + 40, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, quint32(offset + bits.rows.size()));
    put32(file, 10, offset);
    put32(file, 14, 40);
    put32(file, 18, quint32(fields.width));
    put32(file, 22, quint32(fields.height));
    put16(file, 26, 1);
    put16(file, 28, quint32(bits.bitCount));
    put32(file, 34, fields.imageSize);
    put32(file, 38, fields.xPelsPerMetre);
    put32(file, 42, fields.yPelsPerMetre);
    put32(file, 46, fields.coloursUsed);
    file += bits.colourTable;
    file += bits.rows;
    return file;
}

} // namespace host::gfx
