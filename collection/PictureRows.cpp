/*
 * Turns a folder listing into display rows, skipping subfolders and whatever the caller's matcher
 * rejects. A folder that lists but holds no match gives an empty vector, unlike one that cannot be
 * listed.
 */
#include "PictureRows.h"

#include "PathParts.h"

QString PictureDateText(const QDateTime& modified) {
    return modified.toString(QStringLiteral("MM/dd/yyyy"));
}

std::optional<std::vector<PictureRow>> ListPictureRows(const QString& folder,
                                                       const PictureMatcher& matcher) {
    const host::files::Listing listing = host::files::listFolder(folder);
    if (!listing.status.ok())
        return std::nullopt;
    std::vector<PictureRow> rows;
    for (const host::files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder)
            continue;
        // The matcher is given the full path as well as the entry, so the path is built before the
        // entry is tested.
        const QString path = PicturePathIn(folder, entry.name);
        if (!matcher(path, entry))
            continue;
        rows.push_back(
            {GetFileNamePart(path), PictureDateText(entry.modified), PictureSizeText(entry.size)});
    }
    return rows;
}

QString PicturePathIn(const QString& folder, const QString& fileName) {
    return WithBackslash(folder) + fileName;
}
