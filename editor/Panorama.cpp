#include "Panorama.h"

#include "EditRender.h"
#include "PathParts.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "gfx/PictureHeader.h"

using namespace host::gfx;

namespace {

constexpr int kPreviewBox = 300;
constexpr QPoint kPreviewCorner(340, 50);
// The longest side a JPEG file can describe.
constexpr qint64 kLongestJpegSide = 65500;

bool listedAlready(const QString& path, const QStringList& listed) {
    for (const QString& row : listed) {
        if (row.compare(path, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name the message shows: also that of a file whose extension is not
// one of three letters, which the file-name rule leaves empty.
QString shownName(const QString& path) {
    const QString name = GetFileNamePart(path);
    return name.isEmpty() ? path.mid(path.lastIndexOf(u'\\') + 1) : name;
}

} // namespace

QString PanoramaSizeText(QSize size) {
    if (size.width() < 1 || size.height() < 1)
        return QString();
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
}

QString PanoramaAddRefusal(const QString& path, const QStringList& listed, QSize size,
                           QSize panoramaSize, PanoramaSource source) {
    if (listedAlready(path, listed))
        return path + QStringLiteral(" is already in this panorama view.");
    if (source == PanoramaSource::Dropped && path.right(4).toLower() != QLatin1String(".jpg"))
        return shownName(path) + QStringLiteral(" - file format is not supported.");
    if (size != panoramaSize)
        return QStringLiteral("All pictures must have resolution: ") +
               PanoramaSizeText(panoramaSize);
    return QString();
}

PanoramaButtons PanoramaButtonRule(int count, int selected, bool selectedIsWorkingCopy) {
    PanoramaButtons buttons;
    buttons.add = count < kPanoramaMostPictures;
    if (count < 1)
        return buttons;
    buttons.deleteButton = selected >= 0 && !selectedIsWorkingCopy;
    buttons.moveUp = selected > 0;
    buttons.moveDown = selected >= 0 && selected < count - 1;
    return buttons;
}

DisplayPlacement PanoramaPreviewPlacement(QSize picture) {
    return FitIntoBox(picture, kPreviewBox, kPreviewCorner);
}

QRect PanoramaSlot(int index, QSize each) {
    return QRect(QPoint(index * each.width(), 0), each);
}

QString PanoramaCountRefusal(int count) {
    if (count < 2)
        return QStringLiteral("You need at least two pictures.");
    if (count > kPanoramaMostPictures)
        return QStringLiteral("For Panorama View 50 pictures is the max number.");
    return QString();
}

bool PanoramaFitsOnePicture(int count, QSize each) {
    const qint64 width = qint64(count) * each.width();
    const qint64 height = each.height();
    return width <= kLongestJpegSide && height <= kLongestJpegSide &&
           width * height <= largestPicturePixels;
}

PanoramaResult RenderPanorama(const QStringList& pictures, QSize each,
                              const QString& resolutionSource, const QString& target, int quality) {
    const int count = int(pictures.size());
    if (!PanoramaFitsOnePicture(count, each))
        return PanoramaResult::TooLarge;
    // The panorama is an edit of the first picture: it keeps its format and
    // its record.
    const Bitmap first = Bitmap::fromFile(resolutionSource);
    QUuid encoder;
    if (!FindImageEncoder(EncoderMimeTypeForRewrite(first, target), &encoder))
        return PanoramaResult::NoEncoder;
    Bitmap canvas(count * each.width(), each.height(), PixelFormat::Rgb24);
    if (canvas.status() != GraphicsStatus::Ok)
        return PanoramaResult::Failed;
    if (first.status() == GraphicsStatus::Ok) {
        // A resolution the picture does not give leaves the canvas at its own.
        ignore(canvas.setResolution(first.horizontalResolution(), first.verticalResolution()),
               host::Because::BestEffort);
        canvas.setExifRecord(first.exifRecord());
    }
    {
        Graphics surface(canvas);
        surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
        surface.setCompositingQuality(CompositingQuality::HighQuality);
        surface.setSmoothingMode(SmoothingMode::AntiAlias);
        for (int index = 0; index < count; ++index) {
            // One picture decoded at a time: fifty of them need not fit in
            // memory beside the canvas. A picture that cannot be read (gone,
            // or damaged since it was added) would leave its slot black in
            // a panorama saved as if whole.
            const Bitmap picture = Bitmap::fromFile(pictures[index]);
            if (surface.drawImage(picture, QRectF(PanoramaSlot(index, each))) != GraphicsStatus::Ok)
                return PanoramaResult::Failed;
        }
    }
    EncoderParameters parameters;
    parameters.quality = quality;
    return canvas.save(target, encoder, parameters) == GraphicsStatus::Ok ? PanoramaResult::Rendered
                                                                          : PanoramaResult::Failed;
}
