#pragma once

#include "BrowserLayout.h"
#include "PictureCache.h"

#include <QPoint>
#include <QSize>
#include <QStringList>

class BrowserPictures;
class QPainter;

// The browser's picture area: the current picture fitted into its box and
// the strip of thumbnails around it, decoded on the thread pool through a
// cache of its own, and where the picture was last drawn (Magnify opens at
// that size).
class BrowserPictureArea {
public:
    BrowserPictureArea();

    // The current picture first, then the rows of the thumbnail strip.
    static QStringList PicturesInView(const BrowserPictures& pictures);
    // Has the pictures in view start decoding, so that the paint that
    // follows finds them under way.
    void prepare(const BrowserPictures& pictures);
    // Draws what is in view; false when a picture was still decoding and
    // was left out, to be drawn by a paint a moment later.
    bool paint(QPainter& painter, const BrowserPictures& pictures);

    // A picture's size from its header (0 x 0 when it does not read).
    QSize pictureSize(const QString& path) { return cache_.pictureSize(path); }
    QSize drawnSize() const { return drawn_.size; }
    QPoint drawnPosition() const { return drawn_.position; }
    const PictureCache& cache() const { return cache_; }
    void clear() { cache_.clear(); }

private:
    void drawThumbnail(QPainter& painter, int x, int y, const QString& path, bool selected);

    PictureCache cache_;
    browserlayout::Fit drawn_;
};
