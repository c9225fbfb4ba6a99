/*
 * Asks Qt's clipboard whether it holds a picture and fetches that picture as a QImage.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace host::ui {

bool clipboardHasBitmap() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage clipboardBitmap() {
    return QGuiApplication::clipboard()->image();
}

} // namespace host::ui
