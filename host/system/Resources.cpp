#include "Resources.h"

#include "files/Files.h"

#include <QFile>
#include <QFileInfo>

namespace host::system {

Status loadResource(const QString& type, int id, QByteArray* bytes) {
    QFile resource(QStringLiteral(":/%1/%2").arg(type).arg(id & 0xFFFF));
    if (!resource.open(QIODevice::ReadOnly))
        return Status(ERROR_FILE_NOT_FOUND);
    *bytes = resource.readAll();
    return Status();
}

QString moduleFileName() {
    return files::windowsPath(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

} // namespace host::system
