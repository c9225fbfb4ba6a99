/*
 * Splits and joins Windows paths by their characters alone, without asking the disk whether a path
 * is a file or a folder.
 */
#include "PathParts.h"

QString GetFileNamePart(const QString& path) {
    if (path.isEmpty())
        return QString();
    const qsizetype n = path.size();
    // "C:\pics" has no dot in these three places, so it gives nothing.
    if (n >= 4 && path[n - 4] != u'.' && path[n - 3] != u'.' && path[n - 2] != u'.')
        return QString();
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString GetFolderPart(const QString& path) {
    if (path.isEmpty())
        return QString();
    const qsizetype n = path.size();
    // "C:\pics" comes back unchanged, with no backslash added, while "C:\pics\a.jpg" gives
    // "C:\pics\".
    if (n >= 4 && path[n - 4] != u'.')
        return path;
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString WithBackslash(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

QString PathInFolder(const QString& folder, const QString& name) {
    // Three characters or fewer count as a drive root, so an empty folder gives the bare name.
    const bool separator = folder.size() > 3 && !folder.endsWith(u'\\');
    return separator ? folder + u'\\' + name : folder + name;
}

// The height comes first: 600 and 800 give about 1.33.
double CalcAspectRatio(int height, int width) {
    return static_cast<double>(width) / static_cast<double>(height);
}
