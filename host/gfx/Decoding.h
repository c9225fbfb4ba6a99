#pragma once

#include "GraphicsStatus.h"
#include "PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reading picture files whole and decoding them, inside the limits the
// header check sets.
namespace host::gfx {

struct PictureFile {
    GraphicsStatus status = GraphicsStatus::GenericError;
    PictureHeader header;
    QByteArray bytes;
};

// The header and the whole file, or the reason it is not read: a file far
// larger than its pixels could need is refused before it is read.
PictureFile readPictureFile(const QString& windowsPath);

struct DecodedPicture {
    GraphicsStatus status = GraphicsStatus::GenericError;
    QImage image;
};

enum class DecodeShape {
    Stored,  // the formats Bitmap keeps: Format_BGR888 for JPEG, RGB32, ARGB32, Indexed8
    Display, // Format_RGB32 or ARGB32_Premultiplied, the fastest to draw
};

// A picture in one of the formats Bitmap keeps (BGR888, RGB32, ARGB32,
// Indexed8), converted when it is in another.
QImage toStoredFormat(const QImage& image);

// Decodes a checked file. JPEGs may be decoded at a scale of eighths; the
// other formats always decode whole.
DecodedPicture decodePicture(const PictureFile& file, DecodeShape shape, int jpegScaleEighths = 8);

// True when freshly encoded bytes read back as a whole picture of the
// expected size, with nothing damaged or missing: the check every save
// makes before it replaces a file.
bool readsBackAs(const QByteArray& bytes, QSize expected);
// Its check of the header alone (a picture, of the expected size), for
// bytes whose every coefficient was read back as they were written.
bool headerReadsAs(const QByteArray& bytes, QSize expected);

} // namespace host::gfx
