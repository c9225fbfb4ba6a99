/*
 * Decides which files of a folder become pages, and words the page label. ListFolderPictures tests
 * each name with HasListedExtension before asking the filter, and gives both the same type list.
 */
#include "PictureList.h"

#include "CPictureFilter.h"
#include "PathParts.h"
#include "files/Files.h"

bool HasListedExtension(const QString& fileName, const QString& typeList) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A backslash after the last dot means the dot belongs to a folder, as in C:\my.pics\photo.
    if (dot < 0 || fileName.indexOf(u'\\', dot) >= 0)
        return false;
    const QStringView extension = QStringView(fileName).mid(dot + 1);
    if (extension.isEmpty())
        return false;
    // Types are compared whole and untrimmed, so a space after a comma in the list would prevent a
    // match.
    for (QStringView type : QStringView(typeList).split(u',')) {
        if (type.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QStringList> ListFolderPictures(const QString& folder, const QString& typeFilter,
                                              CPictureFilter& filter) {
    const host::files::Listing listing = host::files::listFolder(folder);
    // Keeps an unreadable folder apart from one without pictures, which gives an empty list.
    if (!listing.status.ok())
        return std::nullopt;
    const QString typeList = typeFilter.isEmpty() ? filter.GetTypeList() : typeFilter;
    const QString prefix = WithBackslash(folder);
    QStringList pictures;
    for (const host::files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder || !HasListedExtension(entry.name, typeList))
            continue;
        const QString path = prefix + entry.name;
        if (filter.Matches(path, typeList, entry))
            pictures.append(path);
    }
    return pictures;
}

QString PageLabelText(int pageCount, int pageIndex) {
    if (pageCount <= 0)
        return QString();
    return QStringLiteral("page %1 of %2").arg(pageIndex + 1).arg(pageCount);
}
