#pragma once

#include <QString>
#include <optional>

// The fixed system folder of a Windows version name: "C:\WINDOWS\system\" on
// 95, 98, ME and NT, "C:\WINNT\system32\" on 2000, "C:\WINDOWS\system32\" on
// XP; nothing for any other name.
std::optional<QString> KnownSystemFolderFor(const QString& windowsVersion);
// The same, with "C:\" for a name that is not recognised.
QString SystemFolderFor(const QString& windowsVersion);
