/*
 * Runs one picture through the editor on copies and writes a result back only after the dialog
 * ends with OK. The picture is copied to a working copy and an undo copy, the dialog is given both
 * paths, and its answers are gathered into the session result. The save then takes the working
 * copy as its source, so that file has to outlive the dialog and is removed last.
 */
#include "EditSession.h"

#include "CEditPictureDlg.h"
#include "CWidePath.h"
#include "EditFiles.h"
#include "EditRender.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "files/Files.h"

namespace files = host::files;

namespace {

void report(const QString& text) {
    ReportMessage(text, text + QStringLiteral("    "));
}

} // namespace

// Ends in a byte copy unless a chosen name asks for another format: a working copy that holds PNG,
// saved as "x.jpg", wants JPEG and is encoded anew. Content whose format is not recognised also
// goes to the byte copy. A failed encoding comes back as one general error, without its cause.
host::Status SaveEditedPicture(const QString& workingCopy, const QString& target, SaveTarget kind) {
    if (files::exists(target)) {
        // A file that cannot be made writable fails the copy below, which says why.
        files::makeWritable(target).ignore(host::Because::NextStepReports);
    }
    if (kind == SaveTarget::ChosenName) {
        const QString wanted = EncoderMimeTypeForPath(target);
        const QString held = HeldMimeType(workingCopy);
        if (!held.isEmpty() && held != wanted) {
            // The picture is written through the encoder the name asks for,
            // in one replace like every save.
            return saveTwentyFourBitCopy(workingCopy, target, wanted)
                       ? host::Status()
                       : host::Status(host::ERROR_GEN_FAILURE);
        }
    }
    return files::copyFile(workingCopy, target, files::CopyMode::Overwrite);
}

EditSessionResult RunEditSession(const QString& picturePath, const QString& windowsVersion) {
    EditSessionResult session;
    const EditPaths paths = EditPathsFor(picturePath);
    RemoveWorkFile(paths.workingCopy);
    RemoveWorkFile(paths.undoCopy);
    if (!files::copyFile(picturePath, paths.workingCopy, files::CopyMode::Overwrite).ok()) {
        report(QStringLiteral("Unable to create temporary picture."));
        return session;
    }
    files::makeWritable(paths.workingCopy).ignore(host::Because::NextStepReports);
    // Unlike the working copy, the undo copy may fail without ending the session.
    if (files::copyFile(picturePath, paths.undoCopy, files::CopyMode::Overwrite).ok())
        files::makeWritable(paths.undoCopy).ignore(host::Because::NextStepReports);

    // Declared outside the block because the dialog is destroyed at the block's end, before the
    // save reads the working copy.
    bool changed = false;
    {
        CEditPictureDlg editor;
        editor.SetWindowsVersion(windowsVersion);
        editor.SetPicturePath(picturePath);
        editor.SetWorkingCopyPath(paths.workingCopy);
        editor.SetUndoCopyPath(paths.undoCopy);
        editor.SetPictureFolder(GetFolderPart(picturePath));
        session.opened = true;
        session.result = editor.DoModal();
        session.saveAsPath = editor.GetSaveAsPath();
        session.nextPicturePath = editor.GetNextPicturePath();
        session.originalGone = editor.originalGone != 0;
        changed = editor.isModified();
    }

    if (session.result == host::ui::IDOK) {
        // Both conditions are needed: a Save As without any edit still has to write its file.
        if (session.saveAsPath.isEmpty() && !changed) {
            // Nothing was changed, so nothing is written: the picture stays
            // as it was to the byte, on a medium that cannot be written too.
            session.saved = true;
        } else {
            const bool saveAs = !session.saveAsPath.isEmpty();
            session.saved =
                SaveEditedPicture(paths.workingCopy, saveAs ? session.saveAsPath : picturePath,
                                  saveAs ? SaveTarget::ChosenName : SaveTarget::Original)
                    .ok();
            if (!session.saved)
                report(QStringLiteral("Unable to save picture."));
        }
    }
    RemoveWorkFile(paths.workingCopy);
    return session;
}
