#include "TestPictures.h"

#include <QBuffer>
#include <QImage>

namespace testpictures {

QByteArray encoded(int width, int height, const char* format, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace testpictures
