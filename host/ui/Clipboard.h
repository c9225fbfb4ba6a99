#pragma once

#include <QImage>

// The clipboard's bitmap (CF_BITMAP), as the program's Insert command reads it.
namespace host::ui {

// Whether the clipboard offers a picture.
bool clipboardHasBitmap();
// The clipboard's picture; a null image when it has none any more.
QImage clipboardBitmap();

} // namespace host::ui
