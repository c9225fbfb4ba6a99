#pragma once

#include <QSize>
#include <QString>
#include <optional>

// picture.htm, the browser's information page about the picture it shows.
struct PictureInfo {
    QString fileName;
    QString folderName;
    QString keyword;
    std::optional<QSize> resolution; // only when the picture could be measured
    QString color;
    QString effects;
};

// The page text. Every value comes from outside the page's own markup (file
// and folder names, a keyword, names read from varn.ini), so each is escaped.
QString PictureInfoPageText(const PictureInfo& info);

// The last folder name of a folder path ("Photos" of "D:\Pics\Photos\"); a
// drive root stands for itself.
QString LastFolderNameOf(const QString& path);
