#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QImage;

// Small pictures made by the tests themselves.
namespace testpictures {

// The bytes of a picture of the given size in a format ("JPG", "PNG", "BMP", "GIF").
QByteArray encoded(int width, int height, const char* format, QColor fill = QColor(200, 80, 40));

// The bytes of a picture in a format, at a quality (-1: the format's default).
QByteArray encodedImage(const QImage& image, const char* format, int quality = -1);

// An arithmetic-coded colour JPEG of a few hundred bytes claiming the size:
// a single scan (acScans 0), or a progressive DC scan and that many AC
// scans. Its entropy data is a few bytes, yet every block of every scan is
// decoded, which makes it the slowest small file to decode.
QByteArray arithmeticJpeg(int width, int height, int acScans = 0);

} // namespace testpictures
