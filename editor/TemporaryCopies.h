#pragma once

#include <QSet>
#include <QString>

// The "_T_" copies that the resizers write into the work folder, and the
// copies of pictures that the mail program is handed in their place. A file is
// the program's own copy only when it lies in the work folder and this run
// made it: its name says nothing, since a user's picture may well be called
// "_T_beach.jpg", and such a picture is never replaced, moved or removed on
// the strength of its name.
namespace TemporaryCopies {

// Whether the path is a copy this run made in the work folder.
bool IsOurs(const QString& path);

// Where a copy of the picture goes: the work folder + "_T_" + its file name.
// When that file exists and is not our copy of this same picture, or is one
// of `taken` (the copies of one Resize All), a free name is chosen by a
// number before the ending: "_T_beach (2).jpg". The last four characters
// stay the picture's, so the copy is encoded as the picture is.
QString PathFor(const QString& picturePath, const QSet<QString>& taken = {});

// Where a copy goes that another program is handed by its path when it could
// not take the picture's own (a name that is no UTF-8): the work folder +
// the file name as the user sees it, which that program and whoever it
// shows the file to see too, made free with a number in the same way.
QString HandedOnPathFor(const QString& picturePath);

// Remembers a copy made of a picture, or forgets one that was moved away.
void Record(const QString& copyPath, const QString& picturePath);
void Forget(const QString& copyPath);

// The key a path is compared by: the file behind it, whatever the case of its name.
QString KeyOf(const QString& path);

} // namespace TemporaryCopies
