/*
 * Works out where the Edit Picture window shows a picture, which pixel a click means, the caption
 * and the part a crop keeps. These are plain calculations without shared state: the placement from
 * FitIntoBox is what PicturePixelAt needs to turn a click back into a pixel.
 */
#include "EditPictureRules.h"

#include "PathParts.h"
#include "PictureSizeText.h"
#include "ShownNames.h"
#include "gfx/Bitmap.h"

#include <algorithm>

DisplayPlacement FitIntoBox(QSize picture, int box, QPoint corner) {
    DisplayPlacement shown;
    shown.x = corner.x();
    shown.y = corner.y();
    const int width = std::max(0, picture.width());
    const int height = std::max(0, picture.height());
    if (width < 1 || height < 1) {
        shown.width = shown.height = 0;
        return shown;
    }
    // Used below as width per unit of height.
    const double ratio = CalcAspectRatio(height, width);
    int w = width, h = height;
    if (h > box || w > box) {
        // With a box of 640, a 1000 by 500 picture has ratio 2: its height already fits, then
        // drops from 500 to 320, where the width is 640. A very flat one, such as 2000 by 1, ends
        // at 0 by 0, for which PicturePixelAt gives no pixel.
        h = std::min(h, box);
        w = int(h * ratio);
        while (w > box) {
            --h;
            w = int(h * ratio);
        }
    }
    shown.width = w;
    shown.height = h;
    // Added to the corner: 320 high in a box of 640 moves y down by 160, from 46 to 206 in the
    // display box.
    shown.x += w < box ? (box - w) / 2 : 0;
    shown.y += h < box ? (box - h) / 2 : 0;
    return shown;
}

DisplayPlacement FitIntoDisplayBox(QSize picture) {
    return FitIntoBox(picture, kDisplayBox, kDisplayCorner);
}

std::optional<QPoint> PicturePixelAt(QPoint click, const DisplayPlacement& shown, QSize picture) {
    // Also keeps the divisions below from dividing by zero.
    if (shown.width < 1 || shown.height < 1 || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    if (click.x() < shown.x || click.x() > shown.x + shown.width || click.y() < shown.y ||
        click.y() > shown.y + shown.height)
        return std::nullopt;
    const double rx = double(picture.width()) / shown.width;
    const double ry = double(picture.height()) / shown.height;
    const int dx = click.x() - shown.x, dy = click.y() - shown.y;
    QPoint pixel(dx, dy);
    // For 1000 by 500 shown as 640 by 320, both ratios are 1.5625, so an offset of 320, 160 means
    // pixel 500, 250. The right border's offset of 640 gives 1000, which the return brings down to
    // 999.
    if (rx > 1 || ry > 1)
        pixel = QPoint(int(rx * dx), int(dy * ry));
    return QPoint(std::min(pixel.x(), picture.width() - 1),
                  std::min(pixel.y(), picture.height() - 1));
}

QString ShownPictureName(const QString& workingCopyPath) {
    const QString name = GetFileNamePart(workingCopyPath);
    // "_ENHC_cat.jpg" becomes "cat.jpg".
    return ShownName(name.size() <= 5 ? name : name.mid(6));
}

QString EditCaptionText(const QString& workingCopyPath, QSize picture, qint64 bytes) {
    return QStringLiteral("Picture: ") + ShownPictureName(workingCopyPath) +
           QStringLiteral("    Resolution: ") + QString::number(std::max(0, picture.width())) +
           QStringLiteral(" X ") + QString::number(std::max(0, picture.height())) +
           QStringLiteral("    Size: ") + PictureSizeText(bytes) +
           QStringLiteral("    Use F5 key to get JPEG info") +
           QStringLiteral("    Use F6 key to set wallpaper");
}

CropArea CropAreaFor(int side, int pixels, QSize picture) {
    CropArea area;
    int w = std::max(0, picture.width()), h = std::max(0, picture.height());
    const bool vertical = side == CropTop || side == CropBottom;
    // Equality is refused too, as no row would be left: of 600 rows, 599 can go but not 600.
    if (vertical && pixels >= h) {
        area.refusal = CropArea::Refusal::Height;
        return area;
    }
    if (!vertical && pixels >= w) {
        area.refusal = CropArea::Refusal::Width;
        return area;
    }
    int x = 0, y = 0;
    switch (side) {
    case CropTop:
        // Cutting at the top or left also moves the origin: 100 off the top of 800 by 600 keeps
        // 800 by 500 from row 100.
        y = pixels;
        h -= pixels;
        break;
    case CropBottom:
        h -= pixels;
        break;
    case CropLeft:
        x = pixels;
        w -= pixels;
        break;
    // CropRight, and any value outside the enum, cuts from the right.
    default:
        w -= pixels;
        break;
    }
    area.part = QRect(x, y, w, h);
    return area;
}

long TransformationForChoice(int choice) {
    static constexpr long kValues[] = {
        host::gfx::TransformRotate90,     host::gfx::TransformRotate180,
        host::gfx::TransformRotate270,    host::gfx::TransformFlipHorizontal,
        host::gfx::TransformFlipVertical,
    };
    return choice >= 0 && choice < int(std::size(kValues)) ? kValues[choice] : 0;
}
