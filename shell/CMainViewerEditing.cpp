// The main window's edit sessions and its Resize command, both of which
// open windows of the editor.

#include "Busy.h"
#include "CMainViewerDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "EditSession.h"

namespace {

// The session a window runs: its own stand-in when it has one, else the editor's.
EditSessionResult runSession(const std::function<EditSessionResult(const QString&)>& session,
                             const QString& picturePath, const QString& windowsVersion) {
    // A caller's own session replaces the editor's completely, so the Windows version reaches only
    // RunEditSession.
    return session ? session(picturePath) : RunEditSession(picturePath, windowsVersion);
}

} // namespace

void CMainViewerDlg::EditCurrentPicture() {
    // The index is -1 after the last picture was deleted, and pages_.current() needs a valid one.
    if (pages_.index() < 0 || pages_.index() >= pages_.count())
        return;
    SetRowHidden(true);
    // While editing_ is set, OnVolumeRemoved still resets the window but does not queue the
    // browser to open over the session.
    const Busy editing(editing_);
    const EditSessionResult session = runSession(onEditPicture, pages_.current(), windowsVersion_);
    if (session.opened) {
        // OK without a save leaves the view as it is.
        if (session.result == host::ui::IDOK && session.saved) {
            if (session.originalGone) {
                ResetMainWindow();
                OpenPictureBrowser();
            } else {
                ResetZoom();
                ShowCurrentPicture();
            }
        } else if (session.result != host::ui::IDOK && session.originalGone) {
            ResetMainWindow();
            // A picture chosen with Open takes the browser's place: its session starts below.
            if (session.nextPicturePath.isEmpty())
                OpenPictureBrowser();
        }
        if (!session.nextPicturePath.isEmpty())
            EditPicture(session.nextPicturePath);
    }
    SetRowHidden(false);
}

// Each picture chosen with Open gets a session nested in the one before, until a session names no
// next picture. The page list changes only if that last session lost its original.
void CMainViewerDlg::EditPicture(const QString& picturePath) {
    const Busy editing(editing_);
    const EditSessionResult session = runSession(onEditPicture, picturePath, windowsVersion_);
    if (!session.nextPicturePath.isEmpty()) {
        EditPicture(session.nextPicturePath);
    } else if (session.originalGone) {
        ResetMainWindow();
        OpenPictureBrowser();
    }
}

void CMainViewerDlg::OnResize() {
    {
        const Busy busy(resizeOpen_);
        CResizePictureOptionsDlg options(this);
        options.percent = zoom_.percent();
        options.customSize = zoom_.customSizeOn() ? 1 : 0;
        if (zoom_.customSizeOn()) {
            options.width = zoom_.customWidth();
            options.height = zoom_.customHeight();
        } else if (pages_.hasCurrent()) {
            options.SetPicturePath(pages_.current());
        }
        if (options.DoModal() == host::ui::IDOK) {
            // The choice is stored even with no picture to redraw, and must come before
            // customSizeOn() is asked again below.
            zoom_.choose(options.percent, options.customSize != 0);
            if (pages_.count() != 0 && pages_.hasCurrent()) {
                if (zoom_.customSizeOn()) {
                    zoom_.showAtCustomSize(options.width, options.height);
                    ShowPictureAtSize(pages_.current(), zoom_.customWidth(), zoom_.customHeight());
                } else {
                    ShowPicture(pages_.current());
                }
            }
        }
    }
    // This runs after Cancel too, and gives the page view the focus back if the row is showing.
    if (pages_.count() != 0)
        UpdateButtons();
}
