#pragma once

#include "files/Status.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CPictureFilter;

// The copying and the deleting of Transfer Pictures, without the window.

// The pictures of a source folder, one level, in the order the folder lists
// them: files whose last three characters, lower-cased, occur in the types
// (the filter's own type list when the types are empty). Nothing when the
// folder cannot be listed.
QStringList ListSourcePictures(const QString& source, const QString& pictureTypes,
                               const CPictureFilter& filter);

// Where picture `number` (counted from 1) of a transfer goes: the destination,
// "\" unless it is a drive root, then the prefix, the number and the
// picture's last four characters, or without a prefix the picture's own name.
QString TransferTargetPath(const QString& destination, const QString& picture,
                           const QString& prefix, int number);
// The name alone.
QString TransferTargetName(const QString& picture, const QString& prefix, int number);

// "Successfully transfered: 3 pictures." with the hint when a copy failed.
QString TransferCountText(int succeeded, bool anyFailed);

// A full disk stops a run: what was not copied from then on.
bool IsDiskFull(const host::Status& status);
struct FullStop {
    int notCopied = 0;      // the picture that met the full disk and those after it
    QString firstNotCopied; // its path
};
// "D:\ is full.<p>4 pictures were not copied, from D:\a\c.jpg on.   ", the
// picture's path as the message's form shows it (escaped for the HTML box).
QString FullStopText(const QString& destination, int notCopied, const QString& firstShown,
                     const QString& copiedWhat);

class PictureTransfer {
public:
    struct Outcome {
        int succeeded = 0;
        int failed = 0;
        std::optional<FullStop> full;
    };
    // Copies the pictures in order, never over an existing file; `row` hears
    // of each picture (its index and whether it was copied), also of those a
    // full destination left uncopied.
    Outcome Run(const QStringList& pictures, const QString& destination, const QString& prefix,
                const std::function<void(int index, bool copied)>& row);

    // The source's pictures (those Delete Pictures removes) that a run of
    // this object copied and whose copy still holds the same bytes, and the
    // others.
    struct SourcePictures {
        QStringList copied;
        QStringList withoutCopy;
    };
    SourcePictures SortSourcePictures(const QString& source) const;

private:
    QHash<QString, QString> copies_; // source picture -> its copy, made by this object
};
