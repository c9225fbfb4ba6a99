/*
 * Stores a picture's path in the user's registry settings, then offers the picture to the running
 * desktop by starting that desktop's own tool. setDesktopWallpaper checks the picture, writes the
 * setting, asks desktopWallpaperCommands for the matching commands and passes each to
 * runDesktopCommand. Only the steps before the commands can make the call fail. What a command
 * prints matters for Xfce alone, where the listing decides which further commands run.
 */
#include "Wallpaper.h"

#include "files/Files.h"
#include "registry/Registry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace host::system {

namespace {

// An empty function here means real processes are started. The static is made on first use, and
// the reference lets the test setter replace it.
std::function<QString(const QStringList&)>& commandRunner() {
    static std::function<QString(const QStringList&)> runner;
    return runner;
}

// Runs a desktop tool and returns what it printed. A tool that hangs must
// not hold the window that asked for the wallpaper, so it gets a few seconds.
QString runDesktopCommand(const QStringList& command) {
    if (commandRunner())
        return commandRunner()(command);
    // A tool that is not on the PATH counts as having printed nothing, and no process is started.
    if (QStandardPaths::findExecutable(command.first()).isEmpty())
        return QString();
    QProcess process;
    process.start(command.first(), command.mid(1));
    // This is false on a timeout and also when the process could not start. The second wait gives
    // a killed process up to a second to end before QProcess is destroyed.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The variable may hold several names: "ubuntu:GNOME" is split at the colon and each part is
// compared whole, ignoring case.
bool desktopIs(const QString& currentDesktop, std::initializer_list<const char*> names) {
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        for (const char* name : names) {
            if (part.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

const QStringList kXfceListing = {QStringLiteral("xfconf-query"), QStringLiteral("-c"),
                                  QStringLiteral("xfce4-desktop"), QStringLiteral("-l")};

} // namespace

QList<QStringList> desktopWallpaperCommands(const QString& currentDesktop,
                                            const QString& linuxPicture) {
    const QString uri = QUrl::fromLocalFile(linuxPicture).toString();
    const auto gsettings = [](const char* schema, const char* key, const QString& value) {
        return QStringList{QStringLiteral("gsettings"), QStringLiteral("set"),
                           QLatin1String(schema), QLatin1String(key), value};
    };
    // The first matching group wins when the variable names several desktops.
    if (desktopIs(currentDesktop, {"GNOME", "Unity", "Budgie", "Pantheon", "ubuntu"}))
        return {gsettings("org.gnome.desktop.background", "picture-uri", uri),
                gsettings("org.gnome.desktop.background", "picture-uri-dark", uri)};
    if (desktopIs(currentDesktop, {"X-Cinnamon", "Cinnamon"}))
        return {gsettings("org.cinnamon.desktop.background", "picture-uri", uri)};
    if (desktopIs(currentDesktop, {"MATE"}))
        return {gsettings("org.mate.background", "picture-filename", linuxPicture)};
    if (desktopIs(currentDesktop, {"XFCE"}))
        return {kXfceListing};
    if (desktopIs(currentDesktop, {"KDE"}))
        return {{QStringLiteral("plasma-apply-wallpaperimage"), linuxPicture}};
    return {};
}

void setDesktopCommandRunnerForTests(std::function<QString(const QStringList&)> runner) {
    commandRunner() = std::move(runner);
}

Status setDesktopWallpaper(const QString& windowsPath) {
    // Checked before anything is written, so a missing picture leaves the old setting in place.
    if (!files::opensForReading(windowsPath))
        return Status(ERROR_FILE_NOT_FOUND);
    const QString key = QStringLiteral("Control Panel\\Desktop");
    if (Status s = registry::createKey(registry::Hive::CurrentUser, key); !s.ok())
        return s;
    if (Status s = registry::setString(registry::Hive::CurrentUser, key,
                                       QStringLiteral("Wallpaper"), windowsPath);
        !s.ok())
        return s;
    const QString linux = files::linuxPath(windowsPath);
    for (const QStringList& command :
         desktopWallpaperCommands(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), linux)) {
        const QString printed = runDesktopCommand(command);
        if (command != kXfceListing)
            continue;
        // Every monitor and workspace of Xfce has a property of its own.
        for (const QString& property : printed.split(u'\n', Qt::SkipEmptyParts)) {
            // A line ending in "/last-image" names a picture property and gets the new path; other
            // properties are left alone.
            if (property.trimmed().endsWith(QLatin1String("/last-image")))
                runDesktopCommand({QStringLiteral("xfconf-query"), QStringLiteral("-c"),
                                   QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                   property.trimmed(), QStringLiteral("-s"), linux});
        }
    }
    return Status();
}

} // namespace host::system
