#include "PictureCopy.h"

#include "PathParts.h"

namespace {

QString copyName(const QString& picturePath, const QString& newName) {
    return newName.isEmpty() ? GetFileNamePart(picturePath) : newName + picturePath.right(4);
}

} // namespace

QString CopyTargetPath(const QString& destination, const QString& picturePath,
                       const QString& newName) {
    // A folder given with its backslash gets no second one.
    const bool separator = destination.size() > 3 && !destination.endsWith(u'\\');
    return destination + (separator ? QStringLiteral("\\") : QString()) +
           copyName(picturePath, newName);
}

QString CopyCaption(const QString& picturePath, const QString& newName) {
    QString caption = QStringLiteral("Copy ") + GetFileNamePart(picturePath);
    if (!newName.isEmpty())
        caption += QStringLiteral(" To ") + copyName(picturePath, newName);
    return caption;
}
