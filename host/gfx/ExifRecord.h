#pragma once

#include <QByteArray>
#include <QSize>

// The EXIF record of a JPEG: the data of its EXIF segment ("Exif", two zero
// bytes, then a TIFF structure of directories holding the camera, the date
// taken, the exposure and the like). A picture written anew from pixels
// keeps its original's record, made true of what is written.
namespace host::gfx {

// The record made to describe pixels of `size` written as they lie in
// memory: Orientation 1, the pixel-size fields (ImageWidth, ImageLength,
// PixelXDimension, PixelYDimension, where present) set to `size`, and the
// embedded thumbnail, which shows the picture as it was, gone: the link to
// its directory cut, its bytes cleared, and the record shortened where they
// ended it. Every other byte keeps its place, so values that point into the
// record (a maker note's) still hold. Empty when the record's directories
// cannot be read.
QByteArray exifRecordForPixels(const QByteArray& record, QSize size);

// A JPEG file's bytes with its EXIF segments replaced by one holding
// `record` (by none when it is empty), placed where the encoder writes it:
// after the start of image and a JFIF segment. Bytes that are no JPEG, or
// whose segments run past their end, come back as they are.
QByteArray withExifRecord(const QByteArray& jpeg, const QByteArray& record);

} // namespace host::gfx
