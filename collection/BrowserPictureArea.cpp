/*
 * Paints the selected picture and its strip of thumbnails from a cache of decoded images. prepare
 * asks for the images ahead of time, and paint asks again for the same list, waits briefly and
 * draws what is there. Both build that list with PicturesInView, and the positions come from
 * browserlayout.
 */
#include "BrowserPictureArea.h"

#include "BrowserPictures.h"

#include <QPainter>
#include <chrono>

namespace layout = browserlayout;

namespace {

// How long a paint waits for the pictures it shows before it goes on
// without those still decoding.
constexpr std::chrono::milliseconds kLongestPaintWait(250);

} // namespace

BrowserPictureArea::BrowserPictureArea()
    : cache_(layout::kPictureBoxSide, layout::kThumbnailSide) {}

QStringList BrowserPictureArea::PicturesInView(const BrowserPictures& pictures) {
    // The current picture must stay first: paint takes the large picture from wanted.first(). It
    // is listed again among the thumbnails, and empty slots are left out.
    QStringList paths{pictures.currentPath()};
    for (int row : layout::thumbnailRows(pictures.count(), pictures.current()).slotRows) {
        if (row >= 0)
            paths << pictures.pathOf(row);
    }
    return paths;
}

void BrowserPictureArea::prepare(const BrowserPictures& pictures) {
    // With no current row there is no path to ask for. The wait of zero keeps the caller from
    // being held up.
    if (pictures.current() >= 0)
        cache_.prepare(PicturesInView(pictures), std::chrono::milliseconds(0));
}

bool BrowserPictureArea::paint(QPainter& painter, const BrowserPictures& pictures) {
    const layout::ThumbnailRows thumbnails =
        layout::thumbnailRows(pictures.count(), pictures.current());
    const QStringList wanted = PicturesInView(pictures);
    // A picture that takes long to decode is drawn when it is ready; the
    // window goes on answering meanwhile.
    const bool complete = cache_.prepare(wanted, kLongestPaintWait);

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // An unmeasured picture gives an empty fit, so the large picture is skipped while the
    // thumbnails are still drawn.
    drawn_ = layout::fitIntoBox(cache_.pictureSize(wanted.first()));
    if (!drawn_.size.isEmpty()) {
        const QImage picture = cache_.scaledPicture(wanted.first(), drawn_.size);
        if (!picture.isNull())
            painter.drawImage(drawn_.position, picture);
    }
    for (size_t slot = 0; slot < thumbnails.slotRows.size(); ++slot) {
        const int row = thumbnails.slotRows[slot];
        if (row >= 0)
            drawThumbnail(painter, layout::kThumbnailLefts[slot], layout::kThumbnailTop,
                          pictures.pathOf(row), row == thumbnails.selected);
    }
    // Passes on the cache's answer, so the caller can tell whether another paint is needed.
    return complete;
}

void BrowserPictureArea::drawThumbnail(QPainter& painter, int x, int y, const QString& path,
                                       bool selected) {
    const QSize side(layout::kThumbnailSide, layout::kThumbnailSide);
    const QImage thumbnail = cache_.scaledPicture(path, side);
    if (thumbnail.isNull())
        return;
    painter.drawImage(QPoint(x, y), thumbnail);
    QPen frame(selected ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // The pen is centred on the rectangle's edge, so half of its 3 pixels fall outside the
    // thumbnail; the 6 pixels between slots leave room for both neighbours.
    frame.setWidth(layout::kThumbnailFrameWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    // A brush left set on the painter would fill the rectangle over the thumbnail just drawn.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, y, side.width(), side.height()));
}
