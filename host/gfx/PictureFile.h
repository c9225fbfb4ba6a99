#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reading pictures by their Windows paths. Measuring reads the header only;
// a picture that cannot be read measures 0 x 0.
namespace host::gfx {

QSize pictureSize(const QString& windowsPath);

// The picture decoded at a size that covers `box` without enlarging it
// (libjpeg's scaled decoding where it applies), for pictures that are only shown.
// A null image when it cannot be read.
QImage loadPictureForDisplay(const QString& windowsPath, QSize box);

} // namespace host::gfx
