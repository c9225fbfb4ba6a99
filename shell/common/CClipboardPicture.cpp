#include "CClipboardPicture.h"

#include "CWidePath.h"
#include "files/Files.h"
#include "gfx/DeviceBits.h"

namespace {

void putLittle16(QByteArray& bytes, qsizetype at, quint32 value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

void putLittle32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

} // namespace

int CClipboardPicture::BitCountForDepth(int screenDepth) {
    if (screenDepth <= 1)
        return 1;
    if (screenDepth <= 4)
        return 4;
    if (screenDepth <= 8)
        return 8;
    if (screenDepth <= 24)
        return 24;
    return 32;
}

bool CClipboardPicture::SaveBitmapFile(const QImage& clipboardBitmap, const QString& path,
                                       int screenDepth) {
    if (clipboardBitmap.isNull())
        return false;
    const int bitCount = BitCountForDepth(screenDepth);
    const host::gfx::DeviceIndependentBits bits =
        host::gfx::deviceIndependentBits(clipboardBitmap, bitCount);
    if (bits.bitCount != bitCount)
        return false;
    const quint32 headers = 14 + 40;
    QByteArray file(headers, '\0');
    file[0] = 'B';
    file[1] = 'M';
    putLittle32(file, 2, quint32(headers + bits.colourTable.size() + bits.rows.size()));
    putLittle32(file, 10, quint32(headers + bits.colourTable.size()));
    putLittle32(file, 14, 40);
    putLittle32(file, 18, quint32(clipboardBitmap.width()));
    putLittle32(file, 22, quint32(clipboardBitmap.height()));
    putLittle16(file, 26, 1);
    putLittle16(file, 28, quint32(bitCount));
    // Compression, image size, resolutions and colour counts stay 0.
    file += bits.colourTable;
    file += bits.rows;
    // Every byte is checked on its way to the disk: a full disk is a
    // failure, not a short file reported as written.
    return host::files::replaceFile(path, file).ok();
}

bool CClipboardPicture::ConvertToJpeg(const QString& source, const QString& destination) {
    return saveTwentyFourBitCopy(source, destination, QStringLiteral("image/jpeg"));
}
