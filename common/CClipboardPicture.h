#pragma once

#include <QImage>
#include <QString>

// The main window's Insert command: the clipboard's bitmap written as a .bmp
// at the display's depth, and that picture converted to JPEG.
class CClipboardPicture {
public:
    // Bits per pixel of the file for a display of this depth: 1, 4, 8, 24 or 32.
    static int BitCountForDepth(int screenDepth);

    // An uncompressed .bmp with bottom-up rows at the bit count of the
    // display's depth; 8 bits and fewer carry the display's palette. False
    // when there is no bitmap or the file is not written in full.
    static bool SaveBitmapFile(const QImage& clipboardBitmap, const QString& path, int screenDepth);

    // The picture at `source` written to `destination` as a 24-bit JPEG at
    // quality 100.
    static bool ConvertToJpeg(const QString& source, const QString& destination);
};
