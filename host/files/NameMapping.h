#pragma once

#include <QString>

// Linux names may hold characters that a Windows name cannot: < > : " | ? *,
// the backslash and the control characters. Each of them stands in the
// Windows form of a name as the private-use character U+F000 + its code (the
// convention Linux users know from Windows compatibility layers), so every
// Linux name is a valid Windows name, a backslash in it is never read as a
// separator, and the name comes back unchanged on the way out.
namespace host::files {

// The Windows form of one Linux name component.
QString windowsNameFromLinux(const QString& linuxName);
// The Linux name behind one component of a Windows path.
QString linuxNameFromWindows(const QString& windowsName);
// A Windows name or path as the user knows it: the real characters in place
// of their stand-ins. For showing only (pages, lists, captions, messages);
// never hand the result back to the file layer.
QString displayName(const QString& windowsText);

} // namespace host::files
