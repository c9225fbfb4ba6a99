#pragma once

#include "FolderSearch.h"
#include "PictureRows.h"

#include <QString>
#include <QStringList>
#include <vector>

// The pictures the browser shows: the rows of one folder's matching
// pictures and the current row, the picture every command acts on. The
// count is the rows' own, so it can never disagree with what the list
// holds; the window's list shows these rows.
class BrowserPictures {
public:
    // The folder's matching pictures, none current yet; false (and no rows)
    // when the folder cannot be listed.
    bool list(const QString& folder, const PictureMatcher& matcher);
    void clear();

    const std::vector<PictureRow>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // The current row: -1 for none. It may be set to any row the window
    // shows; stepping keeps within the rows as the browser always did.
    int current() const { return current_; }
    void setCurrent(int row) { current_ = row; }
    bool hasCurrent() const { return current_ >= 0 && current_ < count(); }

    // The picture of a row, nothing outside the rows: the folder listed and
    // the row's file name.
    QString pathOf(int row) const;
    QString currentPath() const { return pathOf(current_); }
    QStringList paths() const;

    // One row on (two when the thumbnail two along was clicked), as long as
    // a row follows the current one; false when nothing moved.
    bool stepForward(int rows);
    bool stepBack(int rows);

    // The current row taken away (its picture was deleted): the row before
    // it becomes current, the first when it was the first, none when no row
    // is left.
    void removeCurrent();
    // A row whose picture changed on disk (saved by the editor).
    void update(int row, const PictureRow& changed);

private:
    QString folder_;
    std::vector<PictureRow> rows_;
    int current_ = -1;
};
