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
    return session ? session(picturePath) : RunEditSession(picturePath, windowsVersion);
}

} // namespace

void CMainViewerDlg::EditCurrentPicture() {
    if (pageIndex_ < 0 || pageIndex_ >= pageList_.size())
        return;
    SetRowHidden(true);
    const Busy editing(editing_);
    const EditSessionResult session =
        runSession(onEditPicture, pageList_.at(pageIndex_), windowsVersion_);
    if (session.opened) {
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
            if (session.nextPicturePath.isEmpty())
                OpenPictureBrowser();
        }
        if (!session.nextPicturePath.isEmpty())
            EditPicture(session.nextPicturePath);
    }
    SetRowHidden(false);
}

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
        options.percent = zoomPercent_;
        options.customSize = customSizeOn_ ? 1 : 0;
        if (customSizeOn_) {
            options.width = customWidth_;
            options.height = customHeight_;
        } else if (pageIndex_ >= 0 && pageIndex_ < pageList_.size()) {
            options.SetPicturePath(pageList_.at(pageIndex_));
        }
        if (options.DoModal() == host::ui::IDOK) {
            zoomPercent_ = options.percent;
            customSizeOn_ = options.customSize != 0;
            if (pageCount_ != 0 && pageIndex_ >= 0 && pageIndex_ < pageList_.size()) {
                if (customSizeOn_) {
                    customHeight_ = options.height;
                    customWidth_ = options.width;
                    zoomPercent_ = 100;
                    ShowPictureAtSize(pageList_.at(pageIndex_), customWidth_, customHeight_);
                } else {
                    ShowPicture(pageList_.at(pageIndex_));
                }
            }
        }
    }
    if (pageCount_ != 0)
        UpdateButtons();
}
