// The main window's side of the picture browser: the hand-off before and
// after the browser's modal run, the mosaic list, and the removable drives
// the window follows while the browser is closed.

#include "BrowserTools.h"
#include "Busy.h"
#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureFilter.h"
#include "EditSession.h"
#include "HtmlMessage.h"
#include "MosaicFile.h"
#include "RemovableMedia.h"
#include "ViewList.h"
#include "ui/QueuedCalls.h"

void CMainViewerDlg::OpenPictureBrowser() {
    exitRequested_ = false;
    SetRowHidden(true);
    CloseShortcuts();

    if (settings_.view == QStringLiteral("Yes")) {
        if (const std::optional<QStringList> saved = viewlist::read()) {
            displayFolders_.clear();
            displayFolders_.append(*saved);
        }
    }

    // A folder chosen with View All is listed once the browser is gone, when
    // keywords.ini holds what was set in it.
    std::optional<QString> folderToList;
    {
        ViewerSettingsFile storedSettings;
        CPictureBrowserDlg browser(storedSettings, removableDrives_);
        ConnectBrowserTools(browser);
        connect(&browser, &CPictureBrowserDlg::started, this, [this] {
            if (browserOpen_)
                WritePlainStartPage();
        });
        browser.AddSavedFolders(displayFolders_);
        browser.SetViewerSettings(settings_);
        browser.SetWindowsVersion(windowsVersion_);
        browser.newDrive = newDriveArrived_;
        browser.editPicture = [this](const QString& picturePath) {
            return RunEditSession(picturePath, windowsVersion_);
        };

        {
            const Busy busy(browserOpen_);
            if (browser.DoModal() == host::ui::IDOK) {
                const QString path = browser.GetSelectedPath();
                settings_ = browser.GetViewerSettings();
                displayFolders_.clear();
                pages_.clear();
                // A drive root or a folder lists its pictures; a picture is shown alone.
                if (path.size() < 5 || !IsPictureFileName(path)) {
                    folderToList = path;
                } else {
                    pages_.assign(QStringList{path});
                    pages_.setIndex(0);
                    ResetZoom();
                    ShowEntry(0);
                }
            } else {
                // Without a picture chosen the look stays the viewer's,
                // unless a mosaic is shown in it.
                ViewerSettings back = browser.GetViewerSettings();
                const bool mosaicShown = browser.mosaicChosen && !browser.GetMosaicFile().isEmpty();
                if (!mosaicShown) {
                    back.color = settings_.color;
                    back.effects = settings_.effects;
                }
                settings_ = back;
                if (browser.mosaicChosen) {
                    if (mosaicShown) {
                        pages_.clear();
                        ResetZoom();
                        LoadMosaicList(browser.GetMosaicFile());
                    }
                } else {
                    exitRequested_ = browser.cancelled;
                }
            }
        }
        displayFolders_.clear();
        AppendDisplayFolders(browser.folderList);
        newDriveArrived_ = false;
        // The browser's keyword store writes keywords.ini as the browser goes.
    }

    if (folderToList) {
        ScanFolder(*folderToList);
        if (pages_.count() > 0) {
            pages_.setIndex(0);
            ResetZoom();
            ShowEntry(0);
        }
    }

    SetRowHidden(false);
    UpdatePageLabel();
    UpdateButtons();

    if (exitRequested_ && AskQuestion(QStringLiteral("Do you want to close Orvane?    ")))
        OnExit();
}

bool CMainViewerDlg::IsRemovableDriveKnown(const QString& root) const {
    return removableDrives_.contains(root);
}

void CMainViewerDlg::AddOrRemoveDrive(const QString& root, DriveChange change) {
    removableDrives_.update(root, change);
}

bool CMainViewerDlg::AppendDisplayFolders(const QStringList& folders) {
    if (folders.isEmpty())
        return false;
    displayFolders_.append(folders);
    return true;
}

void CMainViewerDlg::LoadMosaicList(const QString& mosaicPath) {
    pages_.assign(ReadMosaicPictures(mosaicPath).value_or(QStringList()));
    if (pages_.count() > 0) {
        pages_.setIndex(0);
        ShowEntry(0);
        UpdatePageLabel();
    }
}

bool CMainViewerDlg::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    // While the browser is open it follows the drives itself and hands its
    // list back when it closes.
    if (browserOpen_)
        return false;
    const std::optional<DriveChange> change = VolumeChangeOf(broadcast);
    if (!change)
        return false;
    // A broadcast may name several drives at once; each counts.
    const QStringList changed =
        removableDrives_.follow(*change, driveRootsFromMask(broadcast.unitMask));
    if (*change == DriveChange::Arrived) {
        if (!changed.isEmpty())
            newDriveArrived_ = true;
    } else if (changed.contains(settings_.folder)) {
        // The reset that follows changes the search root.
        const QString root = settings_.folder;
        OnVolumeRemoved(root);
    }
    return false;
}

void CMainViewerDlg::ResetMainWindow() {
    pages_.clear();
    displayFolders_.clear();
    settings_.folder = QStringLiteral("C:\\");
    settings_.bookmark.clear();
    // The window goes on with the values it holds, and Exit saves them again.
    SaveSettings().ignore(host::Because::BestEffort);
    WritePlainStartPage();
    UpdatePageLabel();
    UpdateButtons();
}

void CMainViewerDlg::OnVolumeRemoved(const QString& root) {
    if (slideShow_.running()) {
        slideShow_.stop();
        SetRowHidden(false);
        RestoreCursor();
    }
    ReportDriveNoLongerAvailable(root);
    ResetMainWindow();
    newDriveArrived_ = false;
    // The browser opens once the broadcast has reached every window; while an
    // edit session runs the editor deals with the loss itself.
    if (!editing_) {
        host::ui::queueCall(this, [this] { OnButton(ViewerButton::FindPictures); });
    }
}
