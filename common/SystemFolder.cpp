/*
 * Looks up a Windows version name's system folder in the version table; a row whose folder text is
 * empty counts as no match.
 */
#include "SystemFolder.h"

#include "WindowsVersionName.h"

std::optional<QString> KnownSystemFolderFor(const QString& windowsVersion) {
    const host::system::WindowsVersionRow* row = WindowsVersionRowOf(windowsVersion);
    if (!row || !*row->systemFolder)
        return std::nullopt;
    return QString::fromLatin1(row->systemFolder);
}

QString SystemFolderFor(const QString& windowsVersion) {
    return KnownSystemFolderFor(windowsVersion).value_or(QStringLiteral("C:\\"));
}
