#pragma once

#include <QString>

// Copy Picture's naming rules. A new name takes the picture's extension, its
// last four characters with the dot, in their own case.

// Where a copy of the picture goes: the destination, a backslash unless it is
// a drive root or already ends in one, then the new name with the extension,
// or the picture's own file name when there is no new name.
QString CopyTargetPath(const QString& destination, const QString& picturePath,
                       const QString& newName);

// The dialog's caption: "Copy cat.JPG", or with a new name "Copy cat.JPG To Tom.JPG".
QString CopyCaption(const QString& picturePath, const QString& newName);

// Delete Pictures' question: the folder, where it lies on this machine when
// that is known (the default destination is the user's own picture folder),
// and how many pictures go.
QString DeletePicturesQuestion(const QString& folder, int count, const QString& userFolder);
// "3 pictures remain in the folder."; nothing when none remain.
QString RemainingPicturesText(int count);
