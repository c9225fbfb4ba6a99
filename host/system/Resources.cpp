/*
 * Reads compiled-in Qt resources and finds the running program's path through /proc.
 */
#include "Resources.h"

#include "files/Files.h"

#include <QFile>
#include <QFileInfo>

namespace host::system {

Result<QByteArray> loadResource(const QString& type, int id) {
    // Only the low 16 bits of the id count, so 65669 finds the same resource as 133.
    QFile resource(QStringLiteral(":/%1/%2").arg(type).arg(id & 0xFFFF));
    if (!resource.open(QIODevice::ReadOnly))
        return Status(ERROR_FILE_NOT_FOUND);
    return resource.readAll();
}

QString moduleFileName() {
    return files::windowsPath(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

} // namespace host::system
