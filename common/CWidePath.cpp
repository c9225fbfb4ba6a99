/*
 * Re-encodes a picture by drawing it into a fresh 24-bit bitmap and saving that; SaveAsBitmap is
 * this with the BMP encoder. Each failing step returns false at once, and the destination is not
 * touched before the final save.
 */
#include "CWidePath.h"

#include "gfx/Encoders.h"
#include "gfx/Graphics.h"

using namespace host::gfx;

bool saveTwentyFourBitCopy(const QString& source, const QString& destination,
                           const QString& mimeType) {
    // Looked up first, so an unknown MIME type costs no loading of the picture.
    const ImageCodecInfo* encoder = findImageEncoder(mimeType);
    if (!encoder)
        return false;
    const Bitmap picture = Bitmap::fromFile(source);
    if (picture.status() != GraphicsStatus::Ok || picture.width() < 1 || picture.height() < 1)
        return false;
    Bitmap copy(picture.width(), picture.height(), PixelFormat::Rgb24);
    // Carries the dots per inch over, so the copy keeps the source's physical size when printed.
    if (copy.setResolution(picture.horizontalResolution(), picture.verticalResolution()) !=
        GraphicsStatus::Ok)
        return false;
    {
        // The surface lives in a block of its own so that it is destroyed, and done with the
        // bitmap, before the copy is saved.
        Graphics surface(copy);
        surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
        surface.setCompositingQuality(CompositingQuality::HighQuality);
        surface.setSmoothingMode(SmoothingMode::AntiAlias);
        // A picture whose header reads but whose pixels do not decode would
        // otherwise be saved as a black copy and reported written.
        if (surface.drawImage(picture, QRectF(0, 0, picture.width(), picture.height())) !=
            GraphicsStatus::Ok)
            return false;
    }
    EncoderParameters parameters;
    // Matters to lossy formats such as JPEG; a BMP has no quality to set.
    parameters.quality = 100;
    return copy.save(destination, encoder->clsid, parameters) == GraphicsStatus::Ok;
}

bool CWidePath::SaveAsBitmap(const QString& source, const QString& destination) {
    return saveTwentyFourBitCopy(source, destination, QStringLiteral("image/bmp"));
}
