#pragma once

#include "EditSessionResult.h"
#include "files/Status.h"

#include <QString>

// One edit session on a picture: stale copies of an earlier session
// removed, the picture copied into the work folder as the working copy and
// the undo copy, the Edit Picture window run on them, and after a save the
// working copy copied to the original or to the file chosen in Save As. The
// working copy is removed at the end; the editor removes its own files.
// "Unable to create temporary picture." and "Unable to save picture." are
// reported here.
EditSessionResult RunEditSession(const QString& picturePath, const QString& windowsVersion);

// Where the editor's result goes: over the original picture, or to the
// name chosen in Save As.
enum class SaveTarget { Original, ChosenName };

// Copies the editor's result to its target in one replace, so a failure
// leaves the old file whole. Over the original the working copy's bytes go
// as they are: every edit keeps the picture's own format, so the picture
// stays the kind of file it was, whatever its name says. A chosen name that
// asks for another format than the one the working copy holds gets the
// picture encoded in that format.
host::Status SaveEditedPicture(const QString& workingCopy, const QString& target, SaveTarget kind);
