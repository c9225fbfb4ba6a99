#include "EditRender.h"

#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"
#include "gfx/PictureHeader.h"

#include <QRect>

using namespace host::gfx;

QString EncoderMimeTypeForPath(const QString& path) {
    const QString last = path.right(4).toLower();
    if (last == QLatin1String(".bmp"))
        return QStringLiteral("image/bmp");
    if (last == QLatin1String(".gif"))
        return QStringLiteral("image/gif");
    if (last == QLatin1String(".png"))
        return QStringLiteral("image/png");
    if (last == QLatin1String(".tif"))
        return QStringLiteral("image/tiff");
    return QStringLiteral("image/jpeg");
}

QString HeldMimeType(const QString& path) {
    const FileSource source(path);
    if (source.status() != GraphicsStatus::Ok)
        return QString();
    return mimeTypeOfFormat(readPictureHeader(source).format);
}

QString EncoderMimeTypeForRewrite(const Bitmap& source, const QString& target) {
    const QString held = mimeTypeOfFormat(source.rawFormat());
    return held.isEmpty() ? EncoderMimeTypeForPath(target) : held;
}

bool FindImageEncoder(const QString& mimeType, QUuid* classId) {
    const ImageCodecInfo* encoder = findImageEncoder(mimeType);
    if (!encoder)
        return false;
    *classId = encoder->clsid;
    return true;
}

namespace {

// The loaded source and a new 24-bit canvas with its resolution, of `size`
// (an invalid size: the source's own); not ready when the source does not
// load.
struct Canvas {
    Bitmap source;
    Bitmap bitmap;
    bool ready = false;
};

Canvas canvasFor(const QString& sourcePath, QSize size) {
    Canvas canvas;
    canvas.source = Bitmap::fromFile(sourcePath);
    if (!size.isValid())
        size = canvas.source.size();
    if (canvas.source.status() != GraphicsStatus::Ok || canvas.source.width() < 1 ||
        canvas.source.height() < 1 || size.width() < 1 || size.height() < 1)
        return canvas;
    canvas.bitmap = Bitmap(size.width(), size.height(), PixelFormat::Rgb24);
    canvas.ready =
        canvas.bitmap.status() == GraphicsStatus::Ok &&
        canvas.bitmap.setResolution(canvas.source.horizontalResolution(),
                                    canvas.source.verticalResolution()) == GraphicsStatus::Ok;
    return canvas;
}

void setQuality(Graphics& surface) {
    surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
    surface.setCompositingQuality(CompositingQuality::HighQuality);
    surface.setSmoothingMode(SmoothingMode::AntiAlias);
}

// How a canvas is made and saved: the operation on its rows after the
// drawing, the JPEG quality, whether the source's record goes with it, and
// whether the target is replaced or only staged beside it.
struct CanvasWork {
    std::function<bool(const PixelView&)> operation;
    int quality = kRenderQuality;
    CameraRecord record = CameraRecord::Kept;
    StagedRender* staged = nullptr;
};

RenderResult saveRendered(const Bitmap& bitmap, const QString& target, const QUuid& encoder,
                          const CanvasWork& work) {
    EncoderParameters parameters;
    parameters.quality = work.quality;
    const GraphicsStatus saved = work.staged
                                     ? bitmap.saveStaged(target, encoder, parameters,
                                                         &work.staged->file, &work.staged->bytes)
                                     : bitmap.save(target, encoder, parameters);
    return saved == GraphicsStatus::Ok ? RenderResult::Rendered : RenderResult::Failed;
}

// The operation on the canvas's rows, then the canvas saved.
RenderResult operateAndSave(Bitmap& canvas, const QString& target, const QUuid& encoder,
                            const CanvasWork& work) {
    if (work.operation) {
        LockedBits locked = canvas.lockBits(LockMode::ReadWrite);
        if (locked.status() != GraphicsStatus::Ok)
            return RenderResult::Failed;
        const bool done = work.operation(viewOf(locked));
        if (locked.unlock() != GraphicsStatus::Ok || !done)
            return RenderResult::Failed;
    }
    return saveRendered(canvas, target, encoder, work);
}

// Draws into a canvas of `size` with `draw`, then saves it.
RenderResult renderDrawn(const QString& source, const QString& target, QSize size,
                         const DrawOnCanvas& draw, const CanvasWork& work = {}) {
    Canvas canvas = canvasFor(source, size);
    if (!canvas.ready)
        return RenderResult::Failed;
    QUuid encoder;
    if (!FindImageEncoder(EncoderMimeTypeForRewrite(canvas.source, target), &encoder))
        return RenderResult::NoEncoder;
    if (work.record == CameraRecord::Kept)
        canvas.bitmap.setExifRecord(canvas.source.exifRecord());
    {
        Graphics surface(canvas.bitmap);
        setQuality(surface);
        if (draw(surface, canvas.source) != GraphicsStatus::Ok)
            return RenderResult::Failed;
    }
    // The decoded source is not needed past the drawing: freed before the
    // operation and the encoder take their own memory.
    canvas.source = Bitmap();
    return operateAndSave(canvas.bitmap, target, encoder, work);
}

} // namespace

RenderResult RenderDrawing(const QString& source, const QString& target, QSize size,
                           const DrawOnCanvas& draw) {
    return renderDrawn(source, target, size, draw);
}

RenderResult RenderPixels(const QString& source, const QString& target,
                          const std::function<bool(const PixelView&)>& operation) {
    // A picture decoded to 24-bit rows (every JPEG) is its own canvas:
    // drawn whole onto a new one, each of its pixels would be copied
    // unchanged, with the resolution and the record it already has.
    Bitmap picture = Bitmap::fromFile(source);
    if (picture.status() == GraphicsStatus::Ok && picture.width() >= 1 && picture.height() >= 1 &&
        picture.pixelFormat() == PixelFormat::Rgb24) {
        QUuid encoder;
        if (!FindImageEncoder(EncoderMimeTypeForRewrite(picture, target), &encoder))
            return RenderResult::NoEncoder;
        return operateAndSave(picture, target, encoder, {operation});
    }
    return renderDrawn(source, target, QSize(),
                       [](Graphics& surface, const Bitmap& picture) {
                           return surface.drawImage(
                               picture, QRectF(0, 0, picture.width(), picture.height()));
                       },
                       {operation});
}

RenderResult RenderPart(const QString& source, const QString& target, const QRect& part) {
    return renderDrawn(source, target, part.size(),
                       [part](Graphics& surface, const Bitmap& picture) {
                           // Fails only with the surface, which the drawing reports.
                           ignore(surface.setPageUnit(Unit::Pixel), host::Because::NextStepReports);
                           return surface.drawImage(picture, QPointF(0, 0), QRectF(part));
                       });
}

RenderResult RenderScaled(const QString& source, const QString& target, QSize size,
                          CameraRecord record, int quality) {
    StagedRender staged;
    const RenderResult result = RenderScaledStaged(source, target, size, record, quality, &staged);
    if (result != RenderResult::Rendered)
        return result;
    return staged.file.commit().ok() ? RenderResult::Rendered : RenderResult::Failed;
}

RenderResult RenderScaledStaged(const QString& source, const QString& target, QSize size,
                                CameraRecord record, int quality, StagedRender* staged) {
    return renderDrawn(source, target, size,
                       [size](Graphics& surface, const Bitmap& picture) {
                           return surface.drawImage(picture, QRectF(QPointF(0, 0), QSizeF(size)));
                       },
                       {{}, quality, record, staged});
}

RenderResult RenderTransformed(const QString& source, const QString& target, long transformation) {
    Bitmap picture = Bitmap::fromFile(source);
    if (picture.status() != GraphicsStatus::Ok || picture.width() < 1 || picture.height() < 1)
        return RenderResult::Failed;
    const QString mimeType = EncoderMimeTypeForRewrite(picture, target);
    QUuid encoder;
    if (!FindImageEncoder(mimeType, &encoder))
        return RenderResult::NoEncoder;
    EncoderParameters parameters;
    if (mimeType == QLatin1String("image/jpeg")) {
        parameters.transformation = transformation;
    } else {
        // Only a JPEG is turned by its encoder; a picture of another format
        // (a PNG named ".jpg", say) is turned as pixels and stays in it.
        if (picture.rotateFlip(transformation) != GraphicsStatus::Ok)
            return RenderResult::Failed;
        parameters.quality = kRenderQuality;
    }
    return picture.save(target, encoder, parameters) == GraphicsStatus::Ok ? RenderResult::Rendered
                                                                           : RenderResult::Failed;
}
