/*
 * Names the work-folder files of an edit session and moves a rendered result into the working
 * copy. An operation renders into the temp path, then CommitRenderedFile replaces the working
 * copy, refreshes the undo copy if asked and removes the temp file, in that order.
 */
#include "EditFiles.h"

#include "CAppFolders.h"
#include "PathParts.h"
#include "files/Files.h"

namespace files = host::files;

EditPaths EditPathsFor(const QString& picturePath) {
    const QString work = CAppFolders().GetWorkFolder();
    const QString name = GetFileNamePart(picturePath);
    EditPaths paths;
    paths.picture = picturePath;
    paths.workingCopy = work + QStringLiteral("_ENHC_") + name;
    paths.undoCopy = work + QStringLiteral("_UNDO_") + name;
    paths.temp = TempPathFor(paths.workingCopy);
    return paths;
}

QString TempPathFor(const QString& path) {
    return CAppFolders().GetWorkFolder() + QStringLiteral("_T_") + GetFileNamePart(path);
}

void RemoveWorkFile(const QString& path) {
    // A file that is there but cannot be opened for reading is left alone as well.
    if (!files::opensForReading(path))
        return;
    files::makeWritable(path).ignore(host::Because::NextStepReports);
    files::deleteFile(path).ignore(host::Because::CleanUp);
}

CommitResult CommitRenderedFile(const EditPaths& paths, UndoRefresh refresh) {
    CommitResult result;
    // Nothing to keep when the undo copy stays as it is.
    const host::Result<QByteArray> before = refresh == UndoRefresh::Refresh
                                                ? files::readFile(paths.workingCopy)
                                                : host::Status(host::ERROR_INVALID_PARAMETER);
    // If the old bytes cannot be read the commit still goes on; the undo copy then keeps its older
    // state and undoRefreshed stays false.
    const bool keptBefore = before.ok();
    result.replaced = ReplaceWorkingCopy(paths, paths.temp);
    // Returns before the clean-up, so the temp file stays.
    if (!result.replaced.ok())
        return result;
    if (keptBefore) {
        files::makeWritable(paths.undoCopy).ignore(host::Because::NextStepReports);
        // A failure here does not take back the new working copy; the caller learns of it from the
        // flag.
        result.undoRefreshed = files::replaceFile(paths.undoCopy, *before).ok();
    }
    files::makeWritable(paths.temp).ignore(host::Because::NextStepReports);
    result.tempRemoved = files::deleteFile(paths.temp).ok();
    return result;
}

host::Status ReplaceWorkingCopy(const EditPaths& paths, const QString& from) {
    files::makeWritable(paths.workingCopy).ignore(host::Because::NextStepReports);
    return files::copyFile(from, paths.workingCopy, files::CopyMode::Overwrite);
}
