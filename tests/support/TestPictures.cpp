/*
 * Makes picture bytes in memory: Qt encodes the ordinary formats from a QImage, while the
 * arithmetic-coded JPEG is put together by hand from its segments.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>

namespace testpictures {

QByteArray encoded(int width, int height, const char* format, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return encodedImage(image, format);
}

QByteArray encodedImage(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray arithmeticJpeg(int width, int height, int acScans) {
    auto bigEndian16 = [](int value) {
        // High byte first, as JPEG stores its sizes: 640 becomes 0x02 0x80.
        return QByteArray(1, char(value >> 8 & 0xFF)) + QByteArray(1, char(value & 0xFF));
    };
    const bool progressive = acScans > 0;
    QByteArray jpeg("\xFF\xD8", 2);
    // The lengths are given throughout because the literals hold zero bytes, at which QByteArray
    // would otherwise stop.
    jpeg += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    // The frame header takes the height before the width.
    jpeg += QByteArray(progressive ? "\xFF\xCA\x00\x11\x08" : "\xFF\xC9\x00\x11\x08", 5) +
            bigEndian16(height) + bigEndian16(width) +
            QByteArray("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    jpeg += QByteArray("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00", 12) +
            QByteArray(progressive ? "\x00\x00" : "\x3F\x00", 2) + QByteArray(8, '\x5A');
    for (int i = 0; i < acScans; ++i)
        jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + QByteArray(8, '\x5A');
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace testpictures
