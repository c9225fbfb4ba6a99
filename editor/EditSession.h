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

// Copies the editor's result to its target. Over the original or over an
// existing file the copy replaces it in one step, so a failure leaves the
// old file whole. A target whose name asks for another format than the
// working copy's gets the picture re-encoded in that format.
host::Status SaveEditedPicture(const QString& workingCopy, const QString& target);
