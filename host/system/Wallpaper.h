#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <functional>

// SystemParametersInfo(SPI_SETDESKWALLPAPER) with the profile written and the
// change broadcast: the picture's path is stored where the platform keeps it
// (HKEY_CURRENT_USER\Control Panel\Desktop, "Wallpaper") and handed, best
// effort, to the desktop that runs (GNOME and its relatives through
// gsettings, Xfce through xfconf-query, KDE Plasma through
// plasma-apply-wallpaperimage). Without a known desktop, or when the
// desktop's tool is missing or refuses, the stored setting is all there is
// and the call still succeeds, as it does on a machine without a desktop.
namespace host::system {

// Fails when the picture is not there or the setting cannot be stored.
Status setDesktopWallpaper(const QString& windowsPath);

// The desktop commands, for the desktop named as XDG_CURRENT_DESKTOP names
// it, that hand a Linux picture path to it; empty for an unknown desktop.
// Xfce's properties are known only by asking it, so its command lists them.
QList<QStringList> desktopWallpaperCommands(const QString& currentDesktop,
                                            const QString& linuxPicture);

// Tests see each desktop command instead of it being run; its answer is
// what the command would print.
void setDesktopCommandRunnerForTests(std::function<QString(const QStringList&)> runner);

} // namespace host::system
