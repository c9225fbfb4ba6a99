#pragma once

#include "files/Result.h"

#include <QString>

// What making a screensaver the active one asks of the platform: the short
// form of its path, the profile entry that names it, and the switch that
// turns the screensaver on.
namespace host::system {

// GetShortPathName: Linux file systems keep no 8.3 names, so the short form
// of an existing path is the path itself, as on a Windows volume without
// short names. Fails when the path does not exist.
Result<QString> shortPathName(const QString& path);

// WritePrivateProfileString: sets KEY=VALUE in [SECTION] of an INI file
// (a bare file name lies in C:\WINDOWS), creating the section or the file
// as needed; section and key names ignore case. The file is replaced whole.
Status writeProfileString(const QString& section, const QString& key, const QString& value,
                          const QString& fileName);

// SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, on, SPIF_UPDATEINIFILE): the
// setting is stored where the platform keeps it (HKEY_CURRENT_USER\Control
// Panel\Desktop, "ScreenSaveActive") and, best effort, handed to a GNOME-style
// desktop as its idle activation. No desktop is no error.
Status setScreenSaverActive(bool on);

} // namespace host::system
