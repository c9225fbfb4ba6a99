/*
 * Copies a list of pictures into a folder, optionally renaming them to a prefix and a number, and
 * words the result for the user. Run remembers in copies_ where each picture went, and
 * SortSourcePictures later uses that record to separate source pictures that have an identical
 * copy from those that do not. The record belongs to the object, so both calls must be made on the
 * same one.
 */
#include "PictureTransfer.h"

#include "CPictureFilter.h"
#include "PathParts.h"
#include "files/Files.h"
#include "files/StreamFiles.h"

namespace files = host::files;

namespace {

QString pictures(int count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" picture") : QStringLiteral(" pictures"));
}

} // namespace

bool IsDiskFull(const host::Status& status) {
    return status.code() == host::ERROR_DISK_FULL || status.code() == host::ERROR_HANDLE_DISK_FULL;
}

// A folder that cannot be listed gives the same empty list as one without pictures.
QStringList ListSourcePictures(const QString& source, const QString& pictureTypes,
                               const CPictureFilter& filter) {
    QStringList found;
    const files::Listing listing = files::listFolder(source);
    if (!listing.status.ok())
        return found;
    const QString prefix = WithBackslash(source);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder)
            continue;
        const QString path = prefix + entry.name;
        // An explicit type list takes precedence; without one, the filter judges the last three
        // characters of the path, such as "jpg".
        if (pictureTypes.isEmpty() ? filter.MatchesType(path.right(3))
                                   : IsListedPictureType(path, pictureTypes))
            found << path;
    }
    return found;
}

// With the prefix "Tom" and number 3, a path ending in "cat.JPG" becomes "Tom3.JPG"; without a
// prefix it stays "cat.JPG" and the number is ignored.
QString TransferTargetName(const QString& picture, const QString& prefix, int number) {
    // The name after the last backslash: the picture came from a listing,
    // so it always has one, whatever its extension.
    return prefix.isEmpty() ? picture.section(u'\\', -1)
                            : prefix + QString::number(number) + picture.right(4);
}

QString TransferTargetPath(const QString& destination, const QString& picture,
                           const QString& prefix, int number) {
    return PathInFolder(destination, TransferTargetName(picture, prefix, number));
}

QString TransferCountText(int succeeded, bool anyFailed) {
    QString text = QStringLiteral("Successfully transfered: %1 ").arg(succeeded) +
                   (succeeded == 1 ? QStringLiteral("picture.") : QStringLiteral("pictures."));
    if (anyFailed)
        text += QStringLiteral("<p>Please try the Delete Pictures button first.");
    return text;
}

QString FullStopText(const QString& destination, int notCopied, const QString& firstShown,
                     const QString& copiedWhat) {
    return destination.left(3) + QStringLiteral(" is full.<p>") + pictures(notCopied) +
           (notCopied == 1 ? QStringLiteral(" was not ") : QStringLiteral(" were not ")) +
           copiedWhat + QStringLiteral(", from ") + firstShown + QStringLiteral(" on.   ");
}

// Calls row once for each picture, in order, with its index and whether it was copied. Any failure
// other than a full disk counts against that picture alone, and the loop goes on to the next.
PictureTransfer::Outcome PictureTransfer::Run(const QStringList& pictures,
                                              const QString& destination, const QString& prefix,
                                              const std::function<void(int, bool)>& row) {
    Outcome outcome;
    const files::CopyFolder into(destination);
    for (int i = 0; i < pictures.size(); ++i) {
        // Once the disk is full, the remaining pictures are still counted as failed and reported,
        // so that succeeded and failed add up to the size of the list.
        if (outcome.full) {
            ++outcome.failed;
            row(i, false);
            continue;
        }
        // The number follows the position in the list, not the copies made: if the second of three
        // fails, the results are numbered 1 and 3.
        const QString name = TransferTargetName(pictures[i], prefix, i + 1);
        const host::Status copied = into.copyIn(pictures[i], name);
        if (copied.ok()) {
            ++outcome.succeeded;
            // Stored under the source path, which SortSourcePictures rebuilds in the same form to
            // look it up.
            copies_.insert(pictures[i], PathInFolder(destination, name));
        } else {
            // On a full disk the count recorded below includes the current picture: with 10
            // pictures and a stop at index 6, it is 4, and the picture at index 6 is named as the
            // first one missing.
            ++outcome.failed;
            // Nothing more fits: the rest are not tried, and the user is told
            // what is missing.
            if (IsDiskFull(copied))
                outcome.full = FullStop{int(pictures.size()) - i, pictures[i]};
        }
        row(i, copied.ok());
    }
    return outcome;
}

// Sorts the pictures now in the source folder, not the list given to Run, so a picture added since
// the transfer ends up in withoutCopy. Both lists are empty when the folder cannot be listed.
PictureTransfer::SourcePictures PictureTransfer::SortSourcePictures(const QString& source) const {
    SourcePictures sorted;
    const files::Listing listing = files::listFolder(source);
    if (!listing.status.ok())
        return sorted;
    const QString prefix = WithBackslash(source);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder || !IsPictureFileName(entry.name))
            continue;
        const QString path = prefix + entry.name;
        const auto copy = copies_.constFind(path);
        // A record alone is not enough: source or copy may have changed since the transfer, so the
        // contents are compared again. The lookup comes first, which spares reading files that
        // were never copied.
        if (copy != copies_.constEnd() && files::haveSameContents(path, *copy))
            sorted.copied << path;
        else
            sorted.withoutCopy << path;
    }
    return sorted;
}
