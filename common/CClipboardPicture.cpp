#include "CClipboardPicture.h"

#include "CWidePath.h"
#include "files/Files.h"
#include "gfx/DeviceBits.h"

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
    host::gfx::BmpHeaderFields fields; // compression, image size, resolutions and colour counts 0
    fields.width = clipboardBitmap.width();
    fields.height = clipboardBitmap.height();
    const QByteArray file = host::gfx::bmpFileBytes(bits, fields);
    // Every byte is checked on its way to the disk: a full disk is a
    // failure, not a short file reported as written.
    return host::files::replaceFile(path, file).ok();
}

bool CClipboardPicture::ConvertToJpeg(const QString& source, const QString& destination) {
    return saveTwentyFourBitCopy(source, destination, QStringLiteral("image/jpeg"));
}
