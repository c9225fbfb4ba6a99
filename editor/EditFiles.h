#pragma once

#include "files/Status.h"

#include <QString>

// The files of one edit session in the work folder: the working copy the
// editor shows and changes, the undo copy holding the state before the last
// committed change, and the temp file each operation renders into. The
// original picture is only ever read here.
struct EditPaths {
    QString picture;     // the original
    QString workingCopy; // work folder + "_ENHC_" + name
    QString undoCopy;    // work folder + "_UNDO_" + name
    QString temp;        // work folder + "_T_" + "_ENHC_" + name
};

// The paths of a session on this picture (the work folder is created when missing).
EditPaths EditPathsFor(const QString& picturePath);

// Work folder + "_T_" + the file-name part of the path: where an operation on
// this picture renders before its result is committed.
QString TempPathFor(const QString& path);

// Makes the file writable and removes it, when it is there; failures are ignored.
void RemoveWorkFile(const QString& path);

// What a commit achieved, step by step.
struct CommitResult {
    host::Status replaced;      // the temp file over the working copy
    bool undoRefreshed = false; // the undo copy now holds the state before this change
    bool tempRemoved = false;
};

// Whether a commit makes the working copy as it was the new undo state, or
// leaves the undo copy alone (the later steps of one value box's run, whose
// undo state is the picture before the run began).
enum class UndoRefresh { Refresh, Keep };

// Puts the rendered temp file in the working copy's place. The working copy's
// bytes are read first and written to the undo copy only once the working
// copy was replaced, so a failed commit leaves both as they were.
CommitResult CommitRenderedFile(const EditPaths& paths, UndoRefresh refresh);

// Copies `from` over the working copy in one replace: the working copy stays
// whole when the copy fails.
host::Status ReplaceWorkingCopy(const EditPaths& paths, const QString& from);
