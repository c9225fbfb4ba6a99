#include "PlayerFolders.h"

#include "CAppFolders.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "system/System.h"

namespace {

struct VersionRow {
    int platform;
    int majorLow, majorHigh; // inclusive
    int minor;               // -1: any; -2: anything but 0
    const char* name;
};

constexpr VersionRow versionNames[] = {
    {0, 0, 1 << 30, -1, "32"}, {1, 4, 4, 0, "95"},   {1, 4, 4, 10, "98"}, {1, 4, 4, 90, "ME"},
    {2, 0, 4, -1, "NT"},       {2, 5, 5, 0, "2000"}, {2, 5, 5, -2, "XP"},
};

struct FolderRow {
    const char* version;
    const char* folder;
};

constexpr FolderRow systemFolders[] = {
    {"95", "C:\\WINDOWS\\system\\"},   {"98", "C:\\WINDOWS\\system\\"},
    {"ME", "C:\\WINDOWS\\system\\"},   {"NT", "C:\\WINDOWS\\system\\"},
    {"2000", "C:\\WINNT\\system32\\"}, {"XP", "C:\\WINDOWS\\system32\\"},
};

} // namespace

QString WindowsVersionName() {
    const host::system::WindowsVersion v = host::system::windowsVersion();
    if (!v.ok)
        return QString();
    for (const VersionRow& row : versionNames) {
        const bool minor =
            row.minor == -1 || (row.minor == -2 && v.minor != 0) || row.minor == v.minor;
        if (row.platform == v.platformId && v.major >= row.majorLow && v.major <= row.majorHigh &&
            minor)
            return QString::fromLatin1(row.name);
    }
    return QString();
}

QString SystemFolder(const QString& versionName) {
    for (const FolderRow& row : systemFolders)
        if (versionName == QLatin1String(row.version))
            return QString::fromLatin1(row.folder);
    return QStringLiteral("C:\\");
}

QString PageFolder(bool screensaver, const QString& versionName) {
    if (screensaver)
        return SystemFolder(versionName);
    return CAppFolders().GetWorkFolder();
}

int ReadScreensaverSeconds(const QString& versionName) {
    const auto lines =
        host::files::readTextLines(SystemFolder(versionName) + QStringLiteral("screensaver.ini"));
    int seconds = 3;
    if (!lines)
        return seconds;
    for (const QString& line : *lines) {
        if (!line.startsWith(QStringLiteral("Seconds:")))
            continue;
        bool ok = false;
        const int n = line.mid(8).trimmed().toInt(&ok);
        seconds = ok && n >= 3 && n <= 60 ? n : 3;
    }
    return seconds;
}

bool WriteScreensaverSeconds(const QString& versionName, int seconds) {
    host::files::TextFileWriter file(SystemFolder(versionName) + QStringLiteral("screensaver.ini"));
    file.write(QStringLiteral("Seconds:%1").arg(seconds));
    return file.close().ok();
}
