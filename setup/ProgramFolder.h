#pragma once

#include <QString>

// Where an installation lies: both setup programs name its places as fixed
// paths on drive C:, never through the program's folder helpers, which
// would create what the uninstaller removes.
inline QString ProgramFolder() {
    return QStringLiteral("C:\\Program Files\\Orvane");
}
// A file or folder directly in the program folder.
inline QString ProgramFolderPath(const QString& name) {
    return ProgramFolder() + u'\\' + name;
}
