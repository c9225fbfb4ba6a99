#pragma once

#include "GraphicsStatus.h"
#include "PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUuid>
#include <vector>

// The installed picture encoders, found by MIME type.
namespace host::gfx {

struct ImageCodecInfo {
    QUuid clsid;
    QString codecName;
    QString formatDescription;
    QString filenameExtension;
    QString mimeType;
};

// BMP, JPEG, GIF, TIFF and PNG, in that order.
const std::vector<ImageCodecInfo>& imageEncoders();

// The first encoder whose MIME type equals `mimeType` exactly (case
// matters), or none.
const ImageCodecInfo* findImageEncoder(const QString& mimeType);

// The MIME type of the encoder that writes pictures of this format; empty
// for Unknown.
QString mimeTypeOfFormat(PictureFormat format);

namespace encoders {

enum class Kind { Bmp, Jpeg, Gif, Tiff, Png };

bool kindOf(const QUuid& clsid, Kind* kind);

// The encoders other than JPEG's, on pictures in the formats Bitmap keeps.
GraphicsStatus encodeBmp(const QImage& image, double dpiX, double dpiY, QByteArray* out);
GraphicsStatus encodeGif(const QImage& image, QByteArray* out);
GraphicsStatus encodePng(const QImage& image, double dpiX, double dpiY, QByteArray* out);
GraphicsStatus encodeTiff(const QImage& image, double dpiX, double dpiY, QByteArray* out);

} // namespace encoders

} // namespace host::gfx
