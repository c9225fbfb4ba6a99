// The picture browser's picture area: the picture and the thumbnails it
// draws, and the information page written beside them.

#include "BrowserLayout.h"
#include "CPictureBrowserDlg.h"
#include "MessagePages.h"
#include "PathParts.h"
#include "PictureInfoPage.h"
#include "PictureListWidget.h"

#include <QPainter>
#include <QTimer>
#include <chrono>

namespace layout = browserlayout;

namespace {

// How long a paint waits for the pictures it shows before it goes on
// without those still decoding, and how soon it looks again.
constexpr std::chrono::milliseconds kLongestPaintWait(250);
constexpr std::chrono::milliseconds kRepaintWhileDecoding(40);

} // namespace

void CPictureBrowserDlg::RedrawPictureArea() {
    // The pictures start decoding now, so the paint that follows finds
    // them under way (at start-up, while the window is still being shown).
    if (pictures_.current() >= 0)
        cache_.prepare(PicturesInView(), std::chrono::milliseconds(0));
    update(layout::kPictureArea);
    update(layout::kThumbnailArea);
}

QStringList CPictureBrowserDlg::PicturesInView() const {
    QStringList paths{pictures_.currentPath()};
    for (int row : layout::thumbnailRows(pictures_.count(), pictures_.current()).slotRows) {
        if (row >= 0)
            paths << pictures_.pathOf(row);
    }
    return paths;
}

void CPictureBrowserDlg::WritePreviewPage(const QString& pagePath, const QString& picturePath) {
    PictureInfo info;
    info.fileName = GetFileNamePart(picturePath);
    info.folderName = LastFolderNameOf(FolderOf(picturePath));
    // This also makes the picture the keyword store's current path.
    info.keyword = pictureFilter_.keywordStore.FindKeyword(picturePath);
    if (picturePath.size() > 3 && IsPictureFileName(picturePath)) {
        const QSize size = cache_.pictureSize(picturePath);
        if (size.width() > 0 && size.height() > 0)
            info.resolution = size;
    }
    info.color = settings_.color;
    info.effects = settings_.effects;
    WriteGeneratedPage(pagePath, PictureInfoPageText(info));
}

void CPictureBrowserDlg::paintEvent(QPaintEvent* event) {
    host::ui::Dialog::paintEvent(event);
    if (pictures_.current() < 0)
        return;
    const layout::ThumbnailRows thumbnails =
        layout::thumbnailRows(pictures_.count(), pictures_.current());
    const QStringList wanted = PicturesInView();
    // A picture that takes long to decode is drawn when it is ready; the
    // window goes on answering meanwhile.
    if (!cache_.prepare(wanted, kLongestPaintWait))
        QTimer::singleShot(kRepaintWhileDecoding, this, [this] { RedrawPictureArea(); });

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const layout::Fit fit = layout::fitIntoBox(cache_.pictureSize(wanted.first()));
    drawnWidth_ = fit.size.width();
    drawnHeight_ = fit.size.height();
    pictureX_ = fit.position.x();
    pictureY_ = fit.position.y();
    if (!fit.size.isEmpty()) {
        const QImage picture = cache_.scaledPicture(wanted.first(), fit.size);
        if (!picture.isNull())
            painter.drawImage(fit.position, picture);
    }
    for (size_t slot = 0; slot < thumbnails.slotRows.size(); ++slot) {
        const int row = thumbnails.slotRows[slot];
        if (row >= 0)
            DrawThumbnail(painter, layout::kThumbnailLefts[slot], layout::kThumbnailTop, row,
                          row == thumbnails.selected);
    }
}

void CPictureBrowserDlg::DrawThumbnail(QPainter& painter, int x, int y, int row, bool selected) {
    const QSize side(layout::kThumbnailSide, layout::kThumbnailSide);
    const QImage thumbnail = cache_.scaledPicture(pictures_.pathOf(row), side);
    if (thumbnail.isNull())
        return;
    painter.drawImage(QPoint(x, y), thumbnail);
    QPen frame(selected ? QColor(255, 0, 0) : QColor(0, 0, 0));
    frame.setWidth(layout::kThumbnailFrameWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, y, side.width(), side.height()));
}
