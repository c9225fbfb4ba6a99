#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Small pictures made by the tests themselves.
namespace testpictures {

// The bytes of a picture of the given size in a format ("JPG", "PNG", "BMP", "GIF").
QByteArray encoded(int width, int height, const char* format, QColor fill = QColor(200, 80, 40));

} // namespace testpictures
