#include "AlbumZip.h"

#include "PathParts.h"
#include "ShownNames.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "zip/ZipWriter.h"

#include <QSet>

namespace {

// The .zip files this run wrote, by the file behind each name: the next
// album of the same name replaces its own .zip without a question.
QSet<QString>& writtenZips() {
    static QSet<QString> written;
    return written;
}

QString keyOf(const QString& path) {
    const QString linux = host::files::linuxPath(path);
    return linux.isEmpty() ? path.toCaseFolded() : linux;
}

} // namespace

QString AlbumZipPath(const QString& albumPath) {
    if (albumPath.size() <= 4)
        return QString();
    return albumPath.chopped(4) + QStringLiteral(".zip");
}

ZipResult ZipAlbumFile(const QString& albumPath,
                       const std::function<bool(const QString& zipPath)>& mayReplace) {
    const QString zipPath = AlbumZipPath(albumPath);
    if (zipPath.isEmpty())
        return ZipResult::Failed;
    if (host::files::exists(zipPath) && !writtenZips().contains(keyOf(zipPath)) &&
        !(mayReplace && mayReplace(zipPath)))
        return ZipResult::Declined;
    const WaitCursor wait;
    host::zip::ZipWriter zip;
    if (!zip.create(zipPath).ok())
        return ZipResult::Failed;
    // The name the recipient unpacks the album under: its real name, as a
    // disc holds it, not the program's stand-ins for what Windows forbids.
    const QString entryName = ShownName(GetFileNamePart(albumPath));
    if (entryName.isEmpty())
        return ZipResult::Failed;
    const bool added = zip.addFile(albumPath, entryName).ok();
    const bool closed = zip.close().ok();
    if (!added || !closed)
        return ZipResult::Failed;
    writtenZips().insert(keyOf(zipPath));
    return ZipResult::Written;
}
