#pragma once

#include "files/Status.h"

#include <QList>
#include <QString>
#include <QStringList>

// A folder given a new name on disk. Whatever named the folder or a path
// below it (keywords, collection entries, the search root and the bookmark)
// is carried to the new path, or it would name a folder that is gone.
struct FolderRename {
    QString from;
    QString to;
    friend bool operator==(const FolderRename&, const FolderRename&) = default;
};

// Where a folder goes with a new name: beside itself, in its parent folder.
// Empty for a drive root, which cannot be renamed; a trailing backslash of
// the old path is not part of its name.
QString RenamedFolderPath(const QString& oldPath, const QString& newName);

// Renames the folder on disk; never over an existing folder or file.
host::Status RenameFolderOnDisk(const FolderRename& rename);

// The path a path becomes: the folder itself and every path below it move
// with the folder, others stay. Paths are compared exactly, as stored.
QString CarriedPath(const QString& path, const FolderRename& rename);
QString CarriedPath(const QString& path, const QList<FolderRename>& renames);
// Every path of the list; true when one changed.
bool CarryPaths(QStringList* paths, const QList<FolderRename>& renames);
// True for the folder itself and the paths below it.
bool IsAtOrBelow(const QString& path, const QString& folder);
