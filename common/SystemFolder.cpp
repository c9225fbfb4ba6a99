#include "SystemFolder.h"

namespace {

struct VersionFolder {
    const char* version;
    const char* folder;
};

constexpr VersionFolder kSystemFolders[] = {
    {"95", "C:\\WINDOWS\\system\\"},   {"98", "C:\\WINDOWS\\system\\"},
    {"ME", "C:\\WINDOWS\\system\\"},   {"NT", "C:\\WINDOWS\\system\\"},
    {"2000", "C:\\WINNT\\system32\\"}, {"XP", "C:\\WINDOWS\\system32\\"},
};

} // namespace

std::optional<QString> KnownSystemFolderFor(const QString& windowsVersion) {
    for (const VersionFolder& row : kSystemFolders) {
        if (windowsVersion == QLatin1String(row.version))
            return QString(QLatin1String(row.folder));
    }
    return std::nullopt;
}

QString SystemFolderFor(const QString& windowsVersion) {
    return KnownSystemFolderFor(windowsVersion).value_or(QStringLiteral("C:\\"));
}
