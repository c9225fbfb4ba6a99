// The picture browser's collection: the folders of its folder box, from a
// search, from the saved display-folder list or from the main window.

#include "BrowserMessages.h"
#include "CAppFolders.h"
#include "CManagePictureFoldersDlg.h"
#include "CPictureBrowserDlg.h"
#include "CProgressPopupWnd.h"
#include "HtmlMessage.h"
#include "SearchProgress.h"
#include "StorableNames.h"
#include "ViewList.h"
#include "ViewerSettings.h"
#include "WaitCursor.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <memory>

void CPictureBrowserDlg::SetSearchSweepPause(int milliseconds) {
    SearchProgress::SetSweepPause(milliseconds);
}

// Appends without looking for duplicates. The folders reach the box only when OpenCollection goes
// through folderList.
bool CPictureBrowserDlg::AddSavedFolders(const QStringList& folders) {
    if (folders.isEmpty())
        return false;
    folderList += folders;
    return true;
}

void CPictureBrowserDlg::AddFolderEntry(const QString& folder) {
    // A combo box selects its first entry by itself; the folder box's
    // selection changes only when the browser says so.
    const int selected = folderBox_->currentIndex();
    // folders_ and the box must grow together: a box row is used as an index into folders_ and the
    // other way round.
    folders_.append(folder);
    folderBox_->addItem(folder);
    // In an empty box the remembered index is -1, so the first entry added leaves the box without
    // a selection.
    folderBox_->setCurrentIndex(selected);
}

void CPictureBrowserDlg::ClearFolderBox() {
    folders_.clear();
    folderBox_->clear();
}

bool CPictureBrowserDlg::FolderHasPictures(const QString& folder) {
    return FolderSearch(pictureMatcher()).folderHasPictures(folder);
}

int CPictureBrowserDlg::CountFolders(const QString& root, CProgressPopupWnd* popup) {
    // SearchFolders has normally made the search object already. One made here stays until the
    // next SearchFolders replaces it.
    if (!search_)
        search_ = std::make_unique<FolderSearch>(pictureMatcher());
    return search_->countFolders(root, PopupStep(popup));
}

void CPictureBrowserDlg::ScanFolders(const QString& root, CProgressPopupWnd* popup) {
    if (!search_)
        search_ = std::make_unique<FolderSearch>(pictureMatcher());
    // The popup is stepped only while progressShown_ is set, which SearchFolders does for the
    // length of its own scan.
    search_->scanFolders(root, PopupStep(progressShown_ ? popup : nullptr),
                         [this](const QString& folder) {
                             AddFolderEntry(folder);
                             folderList.append(folder);
                         });
}

// Walks the tree twice with the same search object, first to count for the progress display and
// then to collect. The box and folderList are emptied between the two, so they hold only what this
// scan finds.
void CPictureBrowserDlg::SearchFolders(const QString& root) {
    pictures_.clear();
    WaitCursor wait;
    search_ = std::make_unique<FolderSearch>(pictureMatcher());
    CProgressPopupWnd popup(true);
    SearchProgress progress(this, &popup);
    progressShown_ = progress.shown();
    progress.CountFirst(*search_, root);
    ClearFolderBox();
    folderList.clear();
    ScanFolders(root, &popup);
    progress.Finish();
    progressShown_ = false;
    search_.reset();
}

bool CPictureBrowserDlg::ReadScanRoot() {
    ViewerSettings settings;
    // Loading into a local copy lets only the folder be adopted; the other settings in use stay as
    // they are.
    settings.folder = settings_.folder;
    const bool opened = storedSettings_.Load(&settings);
    if (opened)
        settings_.folder = settings.folder;
    return opened && !settings_.folder.isEmpty();
}

// Takes the folders from the first source that applies: a newly arrived drive, the list handed in
// through folderList, or a search of the stored root. Declining the drive question adds no folder
// and does not fall through to the others.
void CPictureBrowserDlg::OpenCollection() {
    if (newDrive && !knownDrives_.isEmpty()) {
        const QString drive = knownDrives_.last();
        if (AskQuestion(QStringLiteral("Do you want to search for pictures on ") + drive +
                        QStringLiteral("?    ")))
            SearchDrive(drive);
        return;
    }
    if (!folderList.isEmpty()) {
        // Folders without a picture that passes the current filter are left out of the box but
        // stay in folderList.
        for (const QString& folder : folderList) {
            if (FolderHasPictures(folder))
                AddFolderEntry(folder);
        }
        return;
    }
    if (!ReadScanRoot())
        settings_.folder = CAppFolders().GetWorkFolder().left(3);
    if (settings_.folder.size() > 3 && settings_.folder.endsWith(u'\\'))
        settings_.folder.chop(1);
    SearchFolders(settings_.folder);
}

// Searches and then shows the first folder found. The root is remembered in settings_.folder only
// when the search found something, so an empty drive does not replace the earlier root.
void CPictureBrowserDlg::SearchDrive(const QString& root) {
    if (root.isEmpty())
        return;
    SearchFolders(root);
    WaitCursor wait;
    if (folders_.isEmpty()) {
        folderBox_->setCurrentIndex(-1);
        ReportMessage(browsermessages::kNoPicturesFound);
    } else {
        settings_.folder = root;
        folderBox_->setCurrentIndex(0);
    }
    OnSelchangeFolder();
    SetTitle();
}

void CPictureBrowserDlg::SearchChosenFolder() {
    const QString chosen =
        host::ui::pickFolder(QStringLiteral("Select Drive or Folder To Process..."));
    if (!chosen.isEmpty() && AcceptChosenPath(chosen))
        SearchDrive(chosen);
}

int CPictureBrowserDlg::FindFolderInCombo(const QString& folder) const {
    return folders_.indexOf(folder);
}

void CPictureBrowserDlg::SelectBookmarkFolder() {
    folderBox_->setCurrentIndex(folders_.indexForBookmark(settings_.bookmark));
}

void CPictureBrowserDlg::ManageFolders() {
    if (folders_.isEmpty())
        return;
    CManagePictureFoldersDlg folders(storedSettings_);
    folders.SetWatchedFolder(settings_.folder);
    folders.SetCustomize(settings_.view == QStringLiteral("Yes"));
    folders.SetFilterText(settings_.filter);
    folders.SetDisplayFolders(folders_.folders());
    const int result = folders.DoModal();
    // Renames are followed whatever way the dialog ended, and before the bookmark is compared with
    // the new display list.
    const bool renamed = FollowRenamedFolders(folders.renamedFolders);

    const QStringList display = folders.GetDisplayFolders();
    if (result == host::ui::IDOK && !display.isEmpty()) {
        settings_.view = QStringLiteral("Yes");
        ClearFolderBox();
        // A view.ini that cannot be written is left; the box shows the list all the same.
        viewlist::write(display).ignore(host::Because::BestEffort);
        for (const QString& folder : display)
            AddFolderEntry(folder);
        // The folder shown stays shown when it is still in the list.
        if (!display.contains(settings_.bookmark))
            settings_.bookmark = display.last();
        // With the selection at -1, a bookmark folder that holds no matching picture makes
        // OnSelchangeFolder show the state without a folder.
        folderBox_->setCurrentIndex(-1);
        if (FolderHasPictures(settings_.bookmark))
            SelectBookmarkFolder();
        OnSelchangeFolder();
    } else if (folders.restoreFlag) {
        // Restoring gives up the saved display list for a search of the root. Without a root the
        // Manage launcher opens so that the user can pick another way.
        settings_.view = QStringLiteral("No");
        if (settings_.folder.isEmpty())
            OnManage();
        else
            SearchDrive(settings_.folder);
    } else if (renamed) {
        OnSelchangeFolder();
    }
}

// Carries the renames into each place that holds a path: the keyword store, the root, the
// bookmark, folderList, the box and view.ini. A place left out would go on naming a folder that no
// longer exists.
bool CPictureBrowserDlg::FollowRenamedFolders(const QList<FolderRename>& renames) {
    if (renames.isEmpty())
        return false;
    for (const FolderRename& rename : renames)
        pictureFilter_.keywordStore.RenameFolder(rename.from, rename.to);
    settings_.folder = CarriedPath(settings_.folder, renames);
    settings_.bookmark = CarriedPath(settings_.bookmark, renames);
    CarryPaths(&folderList, renames);
    // Changing the row texts in place keeps the box's selection, which clearing and refilling
    // would lose.
    if (folders_.carry(renames)) {
        for (int i = 0; i < folders_.count(); ++i)
            folderBox_->setItemText(i, folders_.folders().at(i));
    }
    // view.ini is written again only when it could be read and CarryPaths reports a change.
    if (std::optional<QStringList> saved = viewlist::read(); saved && CarryPaths(&*saved, renames))
        viewlist::write(*saved).ignore(host::Because::BestEffort);
    return true;
}

void CPictureBrowserDlg::AddFolderToViewList(const QString& folder, FolderBoxRefill refill) {
    const viewlist::Extended extended = viewlist::addFirst(folder);
    // The box takes the new list all the same; only view.ini, which the
    // next opening reads, keeps what it held.
    extended.written.ignore(host::Because::BestEffort);
    // With Kept only the saved list has grown; the box and its selection are untouched.
    if (refill == FolderBoxRefill::Kept)
        return;
    ClearFolderBox();
    for (const QString& entry : extended.folders)
        AddFolderEntry(entry);
    folderBox_->setCurrentIndex(0);
    OnSelchangeFolder();
}

void CPictureBrowserDlg::AdoptDestinationFolder(const QString& folder, FolderBoxRefill refill) {
    if (!folder.isEmpty() && FolderHasPictures(folder)) {
        settings_.bookmark = folder;
        SelectBookmarkFolder();
        // A folder new to the box has no row yet and is appended. With four folders before, the
        // count becomes 5 and the new row is 4.
        const int index = FindFolderInCombo(folder);
        if (index >= 0) {
            folderBox_->setCurrentIndex(index);
        } else {
            AddFolderEntry(folder);
            folderBox_->setCurrentIndex(folders_.count() - 1);
        }
    }
    if (settings_.view == QStringLiteral("Yes"))
        AddFolderToViewList(folder, refill);
    OnSelchangeFolder();
}

void CPictureBrowserDlg::RebuildCollectionAfterFilterChange() {
    // Without a display list the whole drive of the root is searched again, so D:\Photos\Summer
    // leads to a search of D:\. A missing root makes the user choose one.
    if (settings_.view != QStringLiteral("Yes")) {
        if (settings_.folder.isEmpty())
            SearchChosenFolder();
        else if (settings_.folder.size() > 2)
            SearchDrive(settings_.folder.left(3));
    } else {
        ClearFolderBox();
        // A view.ini that cannot be read counts as an empty list, which leads to the folder
        // question below.
        for (const QString& folder : viewlist::read().value_or(QStringList())) {
            if (FolderHasPictures(folder))
                AddFolderEntry(folder);
        }
    }
    // The empty state is shown first, so the window no longer offers the old pictures while the
    // user chooses a folder or if that choice is cancelled.
    if (folders_.isEmpty()) {
        folderBox_->setCurrentIndex(-1);
        OnSelchangeFolder();
        SearchChosenFolder();
    } else {
        folderBox_->setCurrentIndex(0);
        OnSelchangeFolder();
    }
}
