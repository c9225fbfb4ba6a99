#pragma once

#include <QString>

// The fixed system folder of a Windows version name: "C:\WINDOWS\system\" on
// 95, 98, ME and NT, "C:\WINNT\system32\" on 2000, "C:\WINDOWS\system32\" on
// XP, and "C:\" for any other name.
QString SystemFolderFor(const QString& windowsVersion);
