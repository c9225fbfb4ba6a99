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

std::optional<QString> ScreensaverFolderFor(const QString& windowsVersion) {
    for (const char* name : {"95", "98", "ME", "NT"}) {
        if (windowsVersion == QLatin1String(name))
            return QStringLiteral("C:\\WINDOWS\\system\\");
    }
    if (windowsVersion == QLatin1String("2000"))
        return QStringLiteral("C:\\WINNT\\system32\\");
    if (windowsVersion == QLatin1String("XP"))
        return QStringLiteral("C:\\WINDOWS\\system32\\");
    return std::nullopt;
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
