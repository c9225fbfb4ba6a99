#include "AlbumCreation.h"

#include "PathParts.h"

QStringList AlbumFileOrder(const QStringList& picturePaths, const QString& albumIniPath,
                           const QString& projectPath, const QString& passwordIniPath,
                           const QString& musicPath) {
    QStringList order = picturePaths;
    for (const QString& path : {albumIniPath, projectPath, passwordIniPath, musicPath}) {
        if (!path.isEmpty())
            order.append(path);
    }
    return order;
}

bool IsActiveScreensaverPath(const QString& path) {
    if (path.size() <= 20)
        return false;
    const QString lower = path.toLower();
    return lower.startsWith(QLatin1String("c:\\windows\\system")) ||
           lower.startsWith(QLatin1String("c:\\winnt\\system32"));
}

QString ScreensaverName(const QString& path) {
    return GetFileNamePart(path).chopped(std::min<qsizetype>(4, GetFileNamePart(path).size()));
}
