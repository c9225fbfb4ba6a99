#pragma once

#include "files/Status.h"

#include <QString>

// The last picture folder, album folder and copy destination, kept in the
// work folder's folder.ini. Each user reads the file afresh and writes it
// back when the object ends, so the last writer wins.
class CRecentFolders {
public:
    CRecentFolders();
    ~CRecentFolders();
    CRecentFolders(const CRecentFolders&) = delete;
    CRecentFolders& operator=(const CRecentFolders&) = delete;

    // Writes the three lines; a file that cannot be written, or a folder
    // that cannot be stored in a line, leaves the file as it was.
    host::Status Save();

    QString GetPictureFolder() const { return pictureFolder_; }
    QString GetAlbumFolder() const { return albumFolder_; }
    QString GetCopyFolder() const { return copyFolder_; }
    void SetPictureFolderFromPath(const QString& path) { pictureFolder_ = GetFolderPart(path); }
    void SetAlbumFolderFromPath(const QString& path) { albumFolder_ = GetFolderPart(path); }
    void SetCopyFolderFromPath(const QString& path) { copyFolder_ = GetFolderPart(path); }

    static QString GetFolderPart(const QString& path);

private:
    QString pictureFolder_;
    QString albumFolder_;
    QString copyFolder_;
};
