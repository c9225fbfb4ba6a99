/*
 * Composes the target path, caption and messages for copying and deleting pictures. The target
 * path and the caption both take the file name from copyName, so the name shown is the one the
 * copy gets.
 */
#include "PictureCopy.h"

#include "PathParts.h"
#include "ShownNames.h"

namespace {

QString copyName(const QString& picturePath, const QString& newName) {
    return newName.isEmpty() ? GetFileNamePart(picturePath) : newName + picturePath.right(4);
}

QString pictureCount(int count) {
    return count == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(count);
}

} // namespace

QString CopyTargetPath(const QString& destination, const QString& picturePath,
                       const QString& newName) {
    return PathInFolder(destination, copyName(picturePath, newName));
}

QString CopyCaption(const QString& picturePath, const QString& newName) {
    QString caption = QStringLiteral("Copy ") + GetFileNamePart(picturePath);
    if (!newName.isEmpty())
        caption += QStringLiteral(" To ") + copyName(picturePath, newName);
    return ShownName(caption);
}

// One picture gives "delete 1 picture from", three give "delete all 3 pictures from". The folder
// is appended after arg() has run, so a "%1" in its name stays as it is.
QString DeletePicturesQuestion(const QString& folder, int count, const QString& userFolder) {
    QString where = folder;
    if (!userFolder.isEmpty())
        where += QStringLiteral("\n(") + userFolder + u')';
    return QStringLiteral("Are you sure you want to delete %1 from:    \n")
               .arg(count == 1 ? pictureCount(1) : QStringLiteral("all ") + pictureCount(count)) +
           where + QStringLiteral("?    ");
}

// A count of zero or less gives an empty string, which tells the caller there is nothing to
// report.
QString RemainingPicturesText(int count) {
    if (count <= 0)
        return QString();
    return pictureCount(count) +
           (count == 1 ? QStringLiteral(" remains") : QStringLiteral(" remain")) +
           QStringLiteral(" in the folder.");
}
