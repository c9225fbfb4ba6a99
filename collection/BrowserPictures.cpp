/*
 * Keeps the rows found in one folder and an index to the current one. Full paths are not stored:
 * pathOf builds each from folder_ and the row's file name when asked. Stepping and removing move
 * only the index or the rows, so list has to come first.
 */
#include "BrowserPictures.h"

bool BrowserPictures::list(const QString& folder, const PictureMatcher& matcher) {
    clear();
    folder_ = folder;
    auto listed = ListPictureRows(folder, matcher);
    if (!listed)
        return false;
    rows_ = std::move(*listed);
    return true;
}

void BrowserPictures::clear() {
    rows_.clear();
    current_ = -1;
}

QString BrowserPictures::pathOf(int row) const {
    if (row < 0 || row >= count())
        return QString();
    return PicturePathIn(folder_, rows_[size_t(row)].fileName);
}

QStringList BrowserPictures::paths() const {
    QStringList paths;
    for (int row = 0; row < count(); ++row)
        paths << pathOf(row);
    return paths;
}

bool BrowserPictures::stepForward(int rows) {
    if (current_ + 1 >= count())
        return false;
    current_ += rows;
    return true;
}

bool BrowserPictures::stepBack(int rows) {
    if (current_ - 1 < 0)
        return false;
    current_ -= rows;
    return true;
}

void BrowserPictures::removeCurrent() {
    if (!hasCurrent())
        return;
    rows_.erase(rows_.begin() + current_);
    // With three rows, removing row 2 makes row 1 current and removing row 0 leaves 0 current.
    current_ = rows_.empty() ? -1 : std::max(current_ - 1, 0);
}

void BrowserPictures::update(int row, const PictureRow& changed) {
    if (row >= 0 && row < count())
        rows_[size_t(row)] = changed;
}
