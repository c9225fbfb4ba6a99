#include "PictureFile.h"

#include "Decoding.h"
#include "JpegCodec.h"
#include "PictureHeader.h"

namespace host::gfx {

QSize pictureSize(const QString& windowsPath) {
    FileSource source(windowsPath);
    if (source.status() != GraphicsStatus::Ok)
        return QSize(0, 0);
    const PictureHeader header = readPictureHeader(source);
    return header.ok() ? QSize(header.width, header.height) : QSize(0, 0);
}

QImage loadPictureForDisplay(const QString& windowsPath, QSize box) {
    const PictureFile file = readPictureFile(windowsPath);
    if (file.status != GraphicsStatus::Ok)
        return QImage();
    int eighths = 8;
    if (file.header.format == PictureFormat::Jpeg && box.width() > 0 && box.height() > 0)
        eighths = jpeg::scaleToCover(QSize(file.header.width, file.header.height), box);
    DecodedPicture decoded = decodePicture(file, DecodeShape::Display, eighths);
    return decoded.status == GraphicsStatus::Ok ? decoded.image : QImage();
}

} // namespace host::gfx
