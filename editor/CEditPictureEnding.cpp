// The Edit Picture window's undo and restore, and the ways it ends: Save,
// Save As, Cancel with the question to save, and Open of another picture.

#include "CAppFolders.h"
#include "CEditPictureDlg.h"
#include "CRecentFolders.h"
#include "HtmlMessage.h"
#include "StorableNames.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "ui/MessageBox.h"
#include "ui/UpDownControl.h"

namespace files = host::files;

namespace {

// Takes the working copy back to an earlier state, and ends the window with a result its caller
// can act on. Undo and Restore share one replace of the working copy followed by one reset of the
// bookkeeping, so the picture, the value boxes and modified_ stay in step. Save, Save As and
// Cancel meet in EndEditor, which releases the display, then removes the temp and undo files and
// leaves the working copy, since that is the result. Open is a Cancel with the next picture's path
// set beforehand, so a cancel that is called off has to clear that path.
const QString kPictureFilter =
    QStringLiteral("Picture (*.jpg)|*.jpg|Picture (*.gif)|*.gif|Picture (*.bmp)|*.bmp|"
                   "Picture (*.png)|*.png|Picture (*.tif)|*.tif||");
// The same five extensions as in kPictureFilter, in the form the save picker takes beside it; the
// two lists have to change together.
const QString kPictureNames = QStringLiteral("*.jpg,*.gif,*.bmp,*.png,*.tif");

void report(const QString& text) {
    ReportMessage(text, text + QStringLiteral("    "));
}

// Windows names ignore case; two spellings of one file are one file.
bool samePath(const QString& a, const QString& b) {
    // Settles paths that differ at most in case without translating them. An empty translation
    // below counts as no match, or two paths that both fail to translate would pass for one file.
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const QString linux = files::linuxPath(a);
    return !linux.isEmpty() && linux == files::linuxPath(b);
}

// Run after a file picker whether or not a file was chosen, so the current directory does not
// depend on where the user browsed. A failure is ignored, as the choice itself still stands.
void returnToWorkFolder() {
    files::setCurrentDirectory(CAppFolders().GetWorkFolder()).ignore(host::Because::BestEffort);
}

} // namespace

void CEditPictureDlg::OnUndo() {
    ReadBoxes();
    CUndoRestoreDlg options(this);
    options.SetPicturePath(paths_.picture);
    options.undoAvailable = undoAvailable_ ? 1 : 0;
    if (options.DoModal() != host::ui::IDOK)
        return;
    WaitCursor wait;
    // The undo copy holds the picture from before the last edit, where a whole run in one value
    // box is one edit; the original holds it from before all of them.
    if (options.choice == CUndoRestoreDlg::UndoLastEdit)
        RestoreWorkingCopy(paths_.undoCopy, options.choice);
    else if (options.choice == CUndoRestoreDlg::RestorePicture)
        RestoreWorkingCopy(paths_.picture, options.choice);
    ShowValues();
}

void CEditPictureDlg::RestoreWorkingCopy(const QString& from, int choice) {
    // Copied over the working copy in one replace, never removed first: a
    // failed copy leaves the picture as it was.
    if (!ReplaceWorkingCopy(paths_, from).ok()) {
        // A failed copy alone disables nothing, as the picture can still be edited. The buttons go
        // when the working copy itself can no longer be opened.
        if (!files::opensForReading(paths_.workingCopy)) {
            for (int id : {IDC_CROP, IDC_ROTATE, IDC_RESIZE, IDC_BLACK_AND_WHITE, IDC_ADD_TEXT,
                           IDC_SAVE, IDC_PRINT, IDC_VIEW_OPTIONS})
                control(id)->setEnabled(false);
        }
        report(QStringLiteral("Unable to restore temporary picture."));
        // Leaving here keeps undoAvailable_, the values and the change count as they were, so the
        // same undo can be tried again.
        return;
    }
    // Undo is one step deep: it stays unavailable until the next commit writes a new undo copy.
    undoAvailable_ = false;
    if (choice == CUndoRestoreDlg::UndoLastEdit) {
        // Puts back just the boxes the undone run moved. With contrast at 20 and brightness then
        // taken from 0 to 40, undo returns brightness to 0 and leaves contrast at 20. After a
        // button's operation no box is marked, so none moves.
        for (size_t box = 0; box < values_.size(); ++box) {
            if (stepped_[box])
                values_[box] = oldValues_[box];
        }
        // Rotate and then crop count 2; undoing the crop leaves 1, so the rotation still counts as
        // unsaved.
        committedChanges_ = std::max(0, committedChanges_ - 1);
    } else {
        values_.fill(0);
        for (host::ui::UpDownControl* spin : spins_)
            spin->SetPos(0);
        committedChanges_ = 0;
    }
    // Has to follow the loop above, because it clears the stepped_ marks the loop reads.
    EndValueRun();
    RedrawPictureArea();
    UpdateCaptionInfo();
    modified_ = committedChanges_ > 0;
}

// With the original gone, a plain Save does nothing and the editor stays open, leaving Save As as
// the way to keep the work. A plain Save leaves saveAsPath_ empty, which tells the caller to write
// over the original.
void CEditPictureDlg::OnOK() {
    CSavePictureOptionsDlg options(this);
    options.SetPicturePath(paths_.picture);
    options.pictureGone = originalGone;
    if (options.DoModal() != host::ui::IDOK)
        return;
    if (options.choice == CSavePictureOptionsDlg::SaveAs)
        SaveAs();
    else if (options.choice == CSavePictureOptionsDlg::Save && !originalGone)
        EndEditor(host::ui::IDOK);
}

// Picks a name and ends the window; the picture is not written here.
bool CEditPictureDlg::SaveAs() {
    if (pictureFolder_.isEmpty())
        pictureFolder_ = QStringLiteral("C:\\My Documents\\");
    const QString chosen = host::ui::pickSaveFile(QStringLiteral("Save Picture"), kPictureFilter,
                                                  pictureFolder_, kPictureNames);
    returnToWorkFolder();
    saveAsChosen_ = false;
    if (chosen.isEmpty())
        return false;
    // The editor's own files go when it ends: a save onto one of them
    // would leave nothing behind.
    for (const QString& own : {paths_.workingCopy, paths_.undoCopy, paths_.temp}) {
        if (samePath(chosen, own)) {
            ReportMessage(QStringLiteral("This filename is used by the editor while it works.<p>"
                                         "Please choose another filename."),
                          QStringLiteral("This filename is used by the editor while it works.\n"
                                         "Please choose another filename.    "));
            return false;
        }
    }
    saveAsPath_ = chosen;
    saveAsChosen_ = true;
    EndEditor(host::ui::IDOK);
    return true;
}

void CEditPictureDlg::OnCancel() {
    // Answering no drops the changes and ends with IDCANCEL; an unmodified picture is not asked
    // about.
    if (modified_ && AskQuestion(QStringLiteral("Do you want to save your changes?   "))) {
        if (SaveAs())
            return;
        // The changes were to be kept: a cancelled Save As returns to the
        // editor instead of dropping them, and no other picture is opened.
        nextPicturePath_.clear();
        return;
    }
    EndEditor(host::ui::IDCANCEL);
}

void CEditPictureDlg::OnOpen() {
    const QString chosen = ChoosePictureFile(this);
    if (chosen.isEmpty())
        return;
    // Set before OnCancel, which may end the window. The path is then there for the caller whether
    // the changes were dropped (IDCANCEL) or saved under another name (IDOK).
    nextPicturePath_ = chosen;
    OnCancel();
}

QString CEditPictureDlg::ChoosePictureFile(QWidget*) {
    CRecentFolders recent;
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Picture"), kPictureFilter, recent.GetPictureFolder(), false);
    QString path = chosen.isEmpty() ? QString() : chosen.first();
    if (!path.isEmpty() && !AcceptChosenPath(path))
        path.clear();
    // The folder is remembered for an accepted path alone, so a cancelled or refused choice leaves
    // the next start folder unchanged.
    if (!path.isEmpty())
        recent.SetPictureFolderFromPath(path);
    returnToWorkFolder();
    return path;
}

void CEditPictureDlg::RemoveEditorFiles() {
    RemoveWorkFile(paths_.temp);
    RemoveWorkFile(paths_.undoCopy);
    // Goes with the file: the flag also lets a value run render from the undo copy.
    undoAvailable_ = false;
}

void CEditPictureDlg::EndEditor(int result) {
    ReleaseDisplay();
    RemoveEditorFiles();
    EndDialog(result);
}
