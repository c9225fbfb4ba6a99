#include "PictureDeletion.h"

#include "files/Files.h"

namespace files = host::files;

host::Status DeletePictureFile(const QString& path) {
    files::FileInfo before;
    const bool wasReadOnly = files::fileInfo(path, &before).ok() && before.readOnly;
    files::makeWritable(path);
    host::Status deleted = files::deleteFile(path);
    if (!deleted.ok() && wasReadOnly)
        files::setReadOnly(path, true);
    return deleted;
}
