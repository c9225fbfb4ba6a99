/*
 * Three independent calls: a path check, an INI edit and a switch. The INI edit reads the file
 * into lines, changes or adds one entry in memory and writes everything back, so the other lines
 * keep their order. The switch writes the registry first and then tells a GNOME desktop.
 */
#include "Screensaver.h"

#include "files/Files.h"
#include "files/TextFile.h"
#include "registry/Registry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace host::system {

Result<QString> shortPathName(const QString& path) {
    if (!files::exists(path))
        return Status(ERROR_FILE_NOT_FOUND);
    return path;
}

Status writeProfileString(const QString& section, const QString& key, const QString& value,
                          const QString& fileName) {
    const QString path =
        fileName.contains(u'\\') ? fileName : QStringLiteral("C:\\WINDOWS\\") + fileName;
    QStringList lines;
    // A file that does not open for reading counts as empty, so the code below builds it from a
    // header and one entry.
    if (files::opensForReading(path)) {
        const auto read = files::readTextLines(path);
        if (!read)
            return Status(ERROR_ACCESS_DENIED);
        lines = *read;
    }
    const QString header = u'[' + section + u']';
    qsizetype sectionLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(header, Qt::CaseInsensitive) == 0) {
            sectionLine = i;
            break;
        }
    }
    const QString entry = key + u'=' + value;
    if (sectionLine < 0) {
        lines.append(header);
        lines.append(entry);
    } else {
        qsizetype end = sectionLine + 1;
        bool replaced = false;
        for (; end < lines.size() && !lines[end].trimmed().startsWith(u'['); ++end) {
            const QString name = lines[end].section(u'=', 0, 0).trimmed();
            // section() returns the whole line when it has no equals sign, so contains() keeps a
            // bare line that matches the key from being overwritten.
            if (lines[end].contains(u'=') && name.compare(key, Qt::CaseInsensitive) == 0) {
                lines[end] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // After the section's last entry, before any blank lines that end it.
            while (end > sectionLine + 1 && lines[end - 1].trimmed().isEmpty())
                --end;
            // With [a], x=1, a blank line and [b], the scan stops at 3 and steps back to 2, so the
            // entry lands above the blank line.
            lines.insert(end, entry);
        }
    }
    return files::writeTextFile(path, lines.join(u'\n') + u'\n');
}

Status setScreenSaverActive(bool on) {
    const QString key = QStringLiteral("Control Panel\\Desktop");
    if (Status s = registry::createKey(registry::Hive::CurrentUser, key); !s.ok())
        return s;
    if (Status s = registry::setString(registry::Hive::CurrentUser, key,
                                       QStringLiteral("ScreenSaveActive"),
                                       on ? QStringLiteral("1") : QStringLiteral("0"));
        !s.ok())
        return s;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    // execute() waits for gsettings to finish, and its result is dropped, so a failure there
    // leaves the status good.
    if (desktop.contains(QLatin1String("GNOME"), Qt::CaseInsensitive) && !gsettings.isEmpty()) {
        QProcess::execute(gsettings,
                          {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.screensaver"),
                           QStringLiteral("idle-activation-enabled"),
                           on ? QStringLiteral("true") : QStringLiteral("false")});
    }
    return Status();
}

} // namespace host::system
