#pragma once

#include "FolderSearch.h"
#include "PictureSizeText.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The rows of the browser's picture list: the matching pictures of one
// folder, in the listing's order.
struct PictureRow {
    QString fileName;
    QString date;
    QString size;
    friend bool operator==(const PictureRow&, const PictureRow&) = default;
};

// The "Date" column: two-digit month, two-digit day, four-digit year.
QString PictureDateText(const QDateTime& modified);

// The rows of a folder's matching pictures; nothing when the folder cannot
// be listed.
std::optional<std::vector<PictureRow>> ListPictureRows(const QString& folder,
                                                       const PictureMatcher& matcher);

// The path of a row's picture: the folder, a backslash unless it ends in one,
// and the file name.
QString PicturePathIn(const QString& folder, const QString& fileName);
