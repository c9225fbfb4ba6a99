#pragma once

#include "system/System.h"

#include <QString>

// The program's name for the Windows it runs on, from the numbers that
// GetVersionEx reports: "32" for Win32s of any version, "95", "98" and "ME"
// for exactly 4.0, 4.10 and 4.90 of Windows 9x, "NT" for NT 4 and older,
// "2000" for 5.0 and "XP" for every later 5.x; empty for anything else (NT 6
// and later among them) and when the version could not be read.
QString WindowsVersionName(const host::system::WindowsVersion& version);
// The name for the Windows the program runs on.
QString WindowsVersionName();

// The host's row of a name the program gives (exactly as it gives it), or
// null for any other name: the folders the program knows for each version.
const host::system::WindowsVersionRow* WindowsVersionRowOf(const QString& name);
