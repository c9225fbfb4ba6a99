#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// Reading pictures by their Windows paths. Measuring reads the header only;
// a picture that cannot be read measures 0 x 0.
namespace host::gfx {

QSize pictureSize(const QString& windowsPath);

// The picture decoded at a size that covers `box` without enlarging it
// (libjpeg's scaled decoding where it applies), for pictures that are only shown.
// A null image when it cannot be read.
QImage loadPictureForDisplay(const QString& windowsPath, QSize box);

// Tests hold a decode for display here: the hold runs on the decoding
// thread with the picture's path, once the picture is decoded and before
// it is handed back, so a test can look at a window while a picture is
// still on its way however fast the machine decodes. An empty hold takes
// it away; the program sets none.
void setDisplayDecodeHoldForTests(std::function<void(const QString& windowsPath)> hold);

} // namespace host::gfx
