/*
 * Measures a picture from its header alone, or decodes it for showing, and turns each failure into
 * a plain value: a 0 x 0 size or a null image. A display load reads the file, chooses a JPEG scale
 * from the box, decodes, then passes through an optional hold before the image goes back. The hold
 * is the shared state here, kept behind a mutex because it may be set on one thread and run on
 * another.
 */
#include "PictureFile.h"

#include "Decoding.h"
#include "JpegCodec.h"
#include "PictureHeader.h"

#include <mutex>
#include <utility>

namespace host::gfx {

namespace {

struct DisplayDecodeHold {
    std::mutex mutex;
    std::function<void(const QString&)> hold;
};

DisplayDecodeHold& displayDecodeHold() {
    static DisplayDecodeHold held;
    return held;
}

// Taken out under the lock and run outside it, so that a held decode never
// keeps another from reaching its own hold.
void holdForTests(const QString& windowsPath) {
    DisplayDecodeHold& held = displayDecodeHold();
    std::function<void(const QString&)> hold;
    {
        const std::lock_guard<std::mutex> lock(held.mutex);
        hold = held.hold;
    }
    if (hold)
        hold(windowsPath);
}

QImage decodeForDisplay(const QString& windowsPath, QSize box) {
    const PictureFile file = readPictureFile(windowsPath);
    if (file.status != GraphicsStatus::Ok)
        return QImage();
    // In eighths of full size; other formats, and a box with an empty side, keep all eight.
    int eighths = 8;
    if (file.header.format == PictureFormat::Jpeg && box.width() > 0 && box.height() > 0)
        eighths = jpeg::scaleToCover(QSize(file.header.width, file.header.height), box);
    DecodedPicture decoded = decodePicture(file, DecodeShape::Display, eighths);
    return decoded.status == GraphicsStatus::Ok ? decoded.image : QImage();
}

} // namespace

QSize pictureSize(const QString& windowsPath) {
    FileSource source(windowsPath);
    if (source.status() != GraphicsStatus::Ok)
        return QSize(0, 0);
    const PictureHeader header = readPictureHeader(source);
    return header.ok() ? QSize(header.width, header.height) : QSize(0, 0);
}

QImage loadPictureForDisplay(const QString& windowsPath, QSize box) {
    QImage shown = decodeForDisplay(windowsPath, box);
    holdForTests(windowsPath);
    return shown;
}

void setDisplayDecodeHoldForTests(std::function<void(const QString& windowsPath)> hold) {
    DisplayDecodeHold& held = displayDecodeHold();
    const std::lock_guard<std::mutex> lock(held.mutex);
    // A decode that has already copied the previous hold still runs it after this returns.
    held.hold = std::move(hold);
}

} // namespace host::gfx
