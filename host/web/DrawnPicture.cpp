#include "DrawnPicture.h"

#include <cstdlib>

namespace host::web {

namespace {

// Points looked at across and down the picture: enough to find a picture
// that is not one flat colour, few enough to look at every frame.
constexpr int kPointsAcross = 16;
// A JPEG of a flat colour comes back a few steps off it.
constexpr int kColourTolerance = 12;

bool differs(QRgb seen, const QColor& behind) {
    return std::abs(qRed(seen) - behind.red()) > kColourTolerance ||
           std::abs(qGreen(seen) - behind.green()) > kColourTolerance ||
           std::abs(qBlue(seen) - behind.blue()) > kColourTolerance;
}

} // namespace

bool pictureDrawn(const QImage& frame, const QRect& picture, const QColor& behind) {
    // The frame may have more pixels than the view has points.
    const qreal scale = frame.devicePixelRatio();
    const QRect area =
        QRect(QPoint(qRound(picture.left() * scale), qRound(picture.top() * scale)),
              QSize(qRound(picture.width() * scale), qRound(picture.height() * scale)))
            .intersected(frame.rect());
    if (area.isEmpty())
        return true; // nothing of it in sight to wait for
    // Points inside the edges: an edge can blend into the colour behind.
    for (int row = 0; row < kPointsAcross; ++row) {
        const int y = area.top() + (2 * row + 1) * area.height() / (2 * kPointsAcross);
        for (int column = 0; column < kPointsAcross; ++column) {
            const int x = area.left() + (2 * column + 1) * area.width() / (2 * kPointsAcross);
            if (differs(frame.pixel(x, y), behind))
                return true;
        }
    }
    return false;
}

} // namespace host::web
