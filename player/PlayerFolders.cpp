/*
 * Picks the folder a run writes its pages into, and keeps the screensaver's seconds as one text
 * line in the system folder.
 */
#include "PlayerFolders.h"

#include "CAppFolders.h"
#include "SystemFolder.h"
#include "files/Files.h"
#include "files/TextFile.h"

QString PageFolder(bool screensaver, const QString& versionName) {
    if (screensaver)
        return SystemFolderFor(versionName);
    return CAppFolders().GetWorkFolder();
}

int ReadScreensaverSeconds(const QString& versionName) {
    const auto lines = host::files::readTextLines(SystemFolderFor(versionName) +
                                                  QStringLiteral("screensaver.ini"));
    int seconds = 3;
    if (!lines)
        return seconds;
    for (const QString& line : *lines) {
        if (!line.startsWith(QStringLiteral("Seconds:")))
            continue;
        bool ok = false;
        // The prefix is eight characters long, and trimming allows blanks around the number.
        const int n = line.mid(8).trimmed().toInt(&ok);
        // The last matching line wins, and a bad one sets 3 again: 10 followed by 99 gives 3.
        seconds = ok && n >= 3 && n <= 60 ? n : 3;
    }
    return seconds;
}

// The prefix must match the one ReadScreensaverSeconds looks for, letter case included, or the
// value reads back as 3.
host::Status WriteScreensaverSeconds(const QString& versionName, int seconds) {
    host::files::TextFileWriter file(SystemFolderFor(versionName) +
                                     QStringLiteral("screensaver.ini"));
    file.write(QStringLiteral("Seconds:%1").arg(seconds));
    return file.close();
}
