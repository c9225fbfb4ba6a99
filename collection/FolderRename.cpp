/*
 * Computes a renamed folder's new path, moves the folder on disk and carries stored paths along.
 * Apart from the move this is plain text work that never looks at the disk.
 */
#include "FolderRename.h"

#include "files/Files.h"

namespace {

// The length of "C:\", whose backslash belongs to the path and must stay.
constexpr int kDriveRootLength = 3;

QString withoutTrailingBackslash(const QString& path) {
    if (path.size() > kDriveRootLength && path.endsWith(u'\\'))
        return path.chopped(1);
    return path;
}

} // namespace

QString RenamedFolderPath(const QString& oldPath, const QString& newName) {
    const QString folder = withoutTrailingBackslash(oldPath);
    if (folder.size() <= kDriveRootLength)
        return QString();
    const qsizetype lastBackslash = folder.lastIndexOf(u'\\');
    if (lastBackslash < 0)
        return QString();
    // "C:\Pics\Old\" with the name "New" gives "C:\Pics\New".
    return folder.left(lastBackslash + 1) + newName;
}

host::Status RenameFolderOnDisk(const FolderRename& rename) {
    return host::files::moveFile(rename.from, rename.to);
}

bool IsAtOrBelow(const QString& path, const QString& folder) {
    const QString base = withoutTrailingBackslash(folder);
    if (base.isEmpty() || !path.startsWith(base))
        return false;
    // The backslash test keeps "C:\Pics2" from counting as below "C:\Pics". A drive root already
    // ends in its backslash, so anything after it is below.
    return path.size() == base.size() || path[base.size()] == u'\\' ||
           (base.size() == kDriveRootLength && base.endsWith(u'\\'));
}

QString CarriedPath(const QString& path, const FolderRename& rename) {
    if (!IsAtOrBelow(path, rename.from))
        return path;
    const QString from = withoutTrailingBackslash(rename.from);
    return withoutTrailingBackslash(rename.to) + path.mid(from.size());
}

QString CarriedPath(const QString& path, const QList<FolderRename>& renames) {
    QString carried = path;
    // Each rename works on the result of the one before, so A to B followed by B to C carries A to
    // C; the order of the list matters.
    for (const FolderRename& rename : renames)
        carried = CarriedPath(carried, rename);
    return carried;
}

bool CarryPaths(QStringList* paths, const QList<FolderRename>& renames) {
    bool changed = false;
    for (QString& path : *paths) {
        QString carried = CarriedPath(path, renames);
        if (carried != path) {
            path = std::move(carried);
            changed = true;
        }
    }
    return changed;
}
