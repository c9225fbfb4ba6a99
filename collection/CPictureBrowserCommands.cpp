// The picture browser's commands on the shown picture, and the ways it ends.
//
// Every command acts on the current row, the picture the window shows. The
// list's own highlight can wander off it (Page Down moves only the
// highlight), and a command that took the highlighted row would act on a
// picture other than the one the user is looking at.

#include "BrowserButtons.h"
#include "BrowserMessages.h"
#include "Busy.h"
#include "CAboutDlg.h"
#include "CAcquireDlg.h"
#include "CCopyPictureDlg.h"
#include "CDonationDlg.h"
#include "CFullScreenPictureDlg.h"
#include "CHelpWizardDlg.h"
#include "CKeywordDlg.h"
#include "CManagePicturesDlg.h"
#include "CNewPictureNameDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureFilter.h"
#include "CPrintPicturesDlg.h"
#include "CSelectFiltersDlg.h"
#include "CSmartArchiveDlg.h"
#include "CTransferPicturesDlg.h"
#include "CUploadOptionsDlg.h"
#include "CViewFullScreenDlg.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "PictureDeletion.h"
#include "PictureListWidget.h"
#include "PicturePrinting.h"
#include "PictureRows.h"
#include "ViewerSettings.h"
#include "WaitCursor.h"
#include "files/Files.h"

#include <QComboBox>

namespace files = host::files;

namespace {

// The name is escaped only in the HTML text. The ampersand in R&D.jpg would otherwise be read as
// markup there, while the plain text has to show the name as it is.
void reportNotFound(const QString& path) {
    const QString tail = QStringLiteral(" was not found.   ");
    ReportMessage(QStringLiteral("File: ") + HtmlEscape(path) + tail,
                  QStringLiteral("File: ") + path + tail);
}

// What each choice of the Manage launcher runs.
struct ManageRow {
    CManagePicturesDlg::Choice choice;
    // The lambdas capture nothing, which lets them convert to plain function pointers; the browser
    // comes in as the argument.
    void (*command)(CPictureBrowserDlg&);
};
// The table stands outside the class, so the browser methods it calls have to be accessible from
// here. A choice without a row does nothing.
const ManageRow kManageCommands[] = {
    {CManagePicturesDlg::Search, [](CPictureBrowserDlg& b) { b.SearchChosenFolder(); }},
    {CManagePicturesDlg::Transfer,
     [](CPictureBrowserDlg& b) { b.TransferPictures({}, FolderBoxRefill::Kept); }},
    {CManagePicturesDlg::Acquire, [](CPictureBrowserDlg& b) { b.AcquirePictures(); }},
    {CManagePicturesDlg::Folders, [](CPictureBrowserDlg& b) { b.ManageFolders(); }},
    {CManagePicturesDlg::Filters, [](CPictureBrowserDlg& b) { b.ChooseFilters(); }},
    {CManagePicturesDlg::Burn, [](CPictureBrowserDlg& b) { b.RunBurnWizard(); }},
    {CManagePicturesDlg::Archive, [](CPictureBrowserDlg& b) { b.RunSmartArchive(); }},
};

} // namespace

// Reports the missing selection itself, so a caller that gets no path just returns. Several
// commands call it only for this check and drop the path.
std::optional<QString> CPictureBrowserDlg::currentPicturePath() {
    if (pictures_.hasCurrent())
        return pictures_.currentPath();
    ReportMessage(browsermessages::kNoSelection);
    return std::nullopt;
}

// Empties the box, the list and the picture area. Callers must read the box's text and the current
// path beforehand, as both are gone afterwards. The keyword store is marked dirty on every ending,
// whether or not a keyword was changed here.
void CPictureBrowserDlg::EndBrowser() {
    ClearFolderBox();
    pictureList_->clear();
    pictureFilter_.keywordStore.dirty = true;
    pictureArea_.clear();
}

// Lets the user choose between the shown picture and the whole folder, and ends the browser
// accordingly. Cancelling the chooser leaves the browser open with its colour and effect
// unchanged.
void CPictureBrowserDlg::OnOK() {
    if (!currentPicturePath())
        return;
    // The choice is carried out of the inner block so that the chooser is destroyed and its Busy
    // has ended before the browser itself closes.
    int choice = 0;
    {
        Busy busy(busy_);
        CViewFullScreenDlg view;
        view.SetWatchedFolder(settings_.folder);
        view.SetBackgroundColor(settings_.color);
        view.transitionIndex = effectIndex;
        view.viewOneEnabled = pictures_.count() > 0;
        // Viewing all is offered from two pictures on; with one it would be the same as viewing
        // that one.
        view.viewAllEnabled = pictures_.count() > 1;
        if (view.DoModal() != host::ui::IDOK)
            return;
        settings_.color = view.GetBackgroundColor();
        // effectIndex and settings_.effects hold the same effect as number and as name, so they
        // are changed together.
        effectIndex = view.transitionIndex;
        settings_.effects = EffectName(effectIndex);
        choice = view.choice;
    }
    if (choice == 1)
        CloseViewOne();
    else if (choice == 2)
        CloseViewAll();
}

// Puts the current path into selectedPath_ and returns true only if the file opens for reading.
// Without a current picture selectedPath_ becomes empty; with an unreadable file it keeps the path
// although the result is false.
bool CPictureBrowserDlg::SelectShownPicture() {
    const std::optional<QString> path = currentPicturePath();
    selectedPath_ = path.value_or(QString());
    if (!path)
        return false;
    if (!files::opensForReading(selectedPath_)) {
        reportNotFound(selectedPath_);
        return false;
    }
    return true;
}

void CPictureBrowserDlg::CloseViewOne() {
    if (!SelectShownPicture())
        return;
    // The bookmark is taken before EndBrowser, which clears the box.
    if (folderBox_->currentIndex() >= 0)
        settings_.bookmark = folderBox_->currentText();
    mosaicChosen = false;
    mosaicFile_.clear();
    EndBrowser();
    cancelled = false;
    EndDialog(host::ui::IDOK);
}

// Hands back the folder instead of a file: selectedPath_ and the bookmark both get the box's text.
// No picture file is tested here.
void CPictureBrowserDlg::CloseViewAll() {
    if (folderBox_->currentIndex() < 0)
        return;
    selectedPath_ = settings_.bookmark = folderBox_->currentText();
    mosaicChosen = false;
    mosaicFile_.clear();
    EndBrowser();
    cancelled = false;
    EndDialog(host::ui::IDOK);
}

void CPictureBrowserDlg::CloseWithMosaic(const QString& mosaicFile) {
    if (mosaicFile.isEmpty())
        return;
    // The Bookmark already names the folder shown; the cancel question of a
    // pending transfer is not asked on this end.
    mosaicFile_ = mosaicFile;
    mosaicChosen = true;
    selectedPath_.clear();
    EndBrowser();
    // This end also returns IDCANCEL, so cancelled and mosaicChosen are what tell it from a real
    // cancel.
    cancelled = false;
    EndDialog(host::ui::IDCANCEL);
}

void CPictureBrowserDlg::OnCancel() {
    // The question comes first, while the box and the picture list are still filled.
    AskPendingTransfer();
    if (folderBox_->currentIndex() >= 0)
        settings_.bookmark = folderBox_->currentText();
    selectedPath_.clear();
    mosaicFile_.clear();
    EndBrowser();
    cancelled = true;
    EndDialog(host::ui::IDCANCEL);
}

// The path is not needed here; the check only keeps the editor from starting without a current
// picture.
void CPictureBrowserDlg::OnEdit() {
    if (!currentPicturePath())
        return;
    Busy busy(busy_);
    EditSelectedPicture();
}

void CPictureBrowserDlg::OnCopy() {
    const std::optional<QString> path = currentPicturePath();
    if (!path)
        return;
    // The file can have gone since the folder was listed, so it is tried before the dialog opens.
    if (!files::opensForReading(*path)) {
        ReportMessage(browsermessages::kCannotFind);
        return;
    }
    Busy busy(busy_);
    CCopyPictureDlg copy;
    copy.SetPicturePath(*path);
    copy.DoModal();
}

void CPictureBrowserDlg::OnRename() {
    const std::optional<QString> shown = currentPicturePath();
    if (!shown)
        return;
    const QString& path = *shown;
    // The user types a name without an extension, and the old one is put back in lower case:
    // Beach.JPG renamed to Lake becomes Lake.jpg.
    const QString extension = path.right(4).toLower();
    if (!IsPictureFileName(path)) {
        ReportMessage(browsermessages::kFormatNotSupported);
        return;
    }
    if (!files::opensForReading(path)) {
        ReportMessage(browsermessages::kCannotFind);
        return;
    }
    Busy busy(busy_);
    CNewPictureNameDlg name;
    name.SetPicturePath(path);
    if (name.DoModal() != host::ui::IDOK)
        return;
    // settings_.bookmark is the folder shown, so the picture stays in its folder.
    const QString newPath = PicturePathIn(settings_.bookmark, name.GetName() + extension);
    // The read-only state is noted before it is cleared for the move, so that a failed move can
    // put it back.
    const host::Result<files::FileInfo> before = files::fileInfo(path);
    const bool wasReadOnly = before && before->readOnly;
    files::makeWritable(path).ignore(host::Because::NextStepReports);
    // Never over another picture: a name already taken leaves both files as
    // they were, without a message.
    if (!files::moveFile(path, newPath).ok()) {
        if (wasReadOnly)
            files::setReadOnly(path, true).ignore(host::Because::BestEffort);
        return;
    }
    // The keyword moves to the new path before the folder is listed again, so a filter that looks
    // at keywords finds it there.
    pictureFilter_.keywordStore.RenameEntry(path, newPath);
    OnSelchangeFolder();
}

// Deletes the file first and touches the keyword store and the list only once that has succeeded,
// so a failure leaves the row in place.
void CPictureBrowserDlg::OnDelete() {
    const std::optional<QString> shown = currentPicturePath();
    if (!shown)
        return;
    const QString& path = *shown;
    const QString name = pictures_.rows()[size_t(pictures_.current())].fileName;
    // The question is a window of its own: a drive that arrives while it is
    // open must not change the list beneath it.
    Busy busy(busy_);
    if (!AskQuestion(QStringLiteral("Are you sure you want to delete ") + name +
                     QStringLiteral("?    ")))
        return;
    WaitCursor wait;
    if (!DeletePictureFile(path).ok()) {
        ReportDeletionFailure(path);
        return;
    }
    // A later picture of the same name must not inherit the keyword.
    pictureFilter_.keywordStore.RemoveEntry(path);
    // takeTopLevelItem hands ownership to the caller, hence the delete. It has to come before
    // removeCurrent, which changes the current index that still names this row.
    delete pictureList_->takeTopLevelItem(pictures_.current());
    pictures_.removeCurrent();
    if (pictures_.isEmpty()) {
        ShowListState(BrowserShows::NoPicture);
        RedrawPictureArea();
        // Both branches only write the page; the single Navigate at the end loads it.
        WritePreviewPage(pagePath_, QString());
    } else {
        WritePreviewPage(pagePath_, pictures_.currentPath());
        RedrawPictureArea();
        UpdateEditButton();
    }
    // When the last picture has gone there is no row to select, and SelectListRow clears the
    // selection instead.
    SelectListRow(pictures_.current());
    pictureList_->setFocus();
    informationPane_->Navigate(pagePath_);
}

void CPictureBrowserDlg::OnKeyword() {
    const std::optional<QString> shown = currentPicturePath();
    if (!shown)
        return;
    const QString& path = *shown;
    Busy busy(busy_);
    CKeywordDlg keyword;
    keyword.SetPicturePath(path);
    keyword.SetPictureName(GetFileNamePart(path));
    keyword.SetKeyword(pictureFilter_.keywordStore.FindKeyword(path));
    // The store is touched only after OK with a real change, so closing the dialog unchanged
    // writes no entry.
    if (keyword.DoModal() == host::ui::IDOK && keyword.keywordChanged)
        pictureFilter_.keywordStore.SetKeyword(path, keyword.GetKeyword());
}

void CPictureBrowserDlg::OnMagnify() {
    const std::optional<QString> path = currentPicturePath();
    if (!path)
        return;
    Busy busy(busy_);
    CFullScreenPictureDlg picture;
    picture.SetPicturePath(*path);
    // The picture's own path is also given as the working copy, so no separate file is made here.
    picture.SetWorkingCopyPath(*path);
    // The dialog gets the size at which the picture is drawn in the browser, not the size of the
    // file's image.
    picture.height = pictureArea_.drawnSize().height();
    picture.width = pictureArea_.drawnSize().width();
    picture.DoModal();
}

void CPictureBrowserDlg::OnHelpWizard() {
    if (!currentPicturePath())
        return;
    Busy busy(busy_);
    CHelpWizardDlg help;
    help.SetWatchedFolder(settings_.folder);
    help.DoModal();
}

void CPictureBrowserDlg::OnDonate() {
    Busy busy(busy_);
    CDonationDlg donate;
    donate.DoModal();
}

void CPictureBrowserDlg::OnAbout() {
    Busy busy(busy_);
    CAboutDlg about;
    about.SetWatchedFolder(settings_.folder);
    about.DoModal();
}

void CPictureBrowserDlg::OnExtendedPictureInfo() {
    if (!SelectShownPicture())
        return;
    Busy busy(busy_);
    // The work is done by a callback set from outside. While it is unset, the command ends after
    // its checks without a message.
    if (showExtendedPictureInfo)
        showExtendedPictureInfo(*this, selectedPath_);
}

void CPictureBrowserDlg::ResizeAllPictures() {
    const std::optional<QString> path = currentPicturePath();
    if (!path)
        return;
    // The type is checked only for paths longer than a bare root such as D:\, which has three
    // characters.
    if (path->size() > 3 && !IsPictureFileName(*path)) {
        ReportMessage(browsermessages::kSelectPictureType);
        return;
    }
    Busy busy(busy_);
    if (resizeAllPictures)
        resizeAllPictures(*this, *path);
}

// selectedPath_ is filled by SelectShownPicture, so the callback gets a path that could be opened
// a moment ago.
void CPictureBrowserDlg::OnEmail() {
    if (!SelectShownPicture())
        return;
    Busy busy(busy_);
    if (emailPicture)
        emailPicture(*this, selectedPath_);
}

void CPictureBrowserDlg::OnPrint() {
    if (!currentPicturePath())
        return;
    Busy busy(busy_);
    CPrintPicturesDlg chooser(this);
    chooser.SetWatchedFolder(settings_.folder);
    chooser.firstChoiceEnabled = pictures_.count() > 0 ? 1 : 0;
    // Printing all is offered from two pictures on.
    chooser.secondChoiceEnabled = pictures_.count() > 1 ? 1 : 0;
    if (chooser.DoModal() != host::ui::IDOK)
        return;
    if (chooser.choice == 1)
        PrintOnePicture();
    else if (chooser.choice == 2)
        PrintAllPictures();
}

// Fetches the path again and tests the file just before printing, because it can have disappeared
// while the chooser was open.
void CPictureBrowserDlg::PrintOnePicture() {
    const std::optional<QString> path = currentPicturePath();
    if (!path)
        return;
    if (!files::opensForReading(*path)) {
        ReportMessage(browsermessages::kCannotFindForPrinting);
        return;
    }
    PrintPicture(this, {*path, settings_.folder, *path});
}

void CPictureBrowserDlg::PrintAllPictures() {
    PrintProofSheets(this, pictures_.paths(), settings_.folder,
                     QStringLiteral("Print all folder's pictures. Try to fit to 1 page."));
}

void CPictureBrowserDlg::OnUpload() {
    const std::optional<QString> path = currentPicturePath();
    if (!path)
        return;
    Busy busy(busy_);
    // With a single picture no question is asked and the choice stays 1.
    int choice = 1;
    // From two pictures on the user chooses the shown one or all of them.
    if (pictures_.count() > 1) {
        CUploadOptionsDlg chooser(this);
        chooser.SetWatchedFolder(settings_.folder);
        if (chooser.DoModal() != host::ui::IDOK)
            return;
        choice = chooser.choice;
    }
    // With three pictures listed, choice 2 passes three paths; otherwise the list holds just the
    // shown one.
    const QStringList pictures = choice == 2 ? pictures_.paths() : QStringList{*path};
    if (uploadPictures)
        uploadPictures(*this, pictures);
}

// Needs no current picture. Without a chooseSharing callback the choice is 0 and nothing happens.
void CPictureBrowserDlg::OnShare() {
    Busy busy(busy_);
    // An album needs two pictures at least.
    const int choice = chooseSharing ? chooseSharing(*this, pictures_.count() > 1) : 0;
    if (choice == 1)
        BuildAlbum();
    else if (choice == 2)
        MakeMosaic();
}

void CPictureBrowserDlg::BuildAlbum() {
    if (buildAlbum)
        buildAlbum(*this, pictures_.paths());
}

void CPictureBrowserDlg::MakeMosaic() {
    // A mosaic chosen for viewing ends the browser; without one it stays.
    if (makeMosaic)
        CloseWithMosaic(makeMosaic(*this));
}

// Shows the launcher and runs the picked tool through kManageCommands. The Busy lasts until the
// tool has returned, not just until the launcher closes.
void CPictureBrowserDlg::OnManage() {
    Busy busy(busy_);
    CManagePicturesDlg launcher;
    launcher.SetWatchedFolder(settings_.folder);
    // Without folders there is nothing to arrange, burn or archive.
    if (folders_.isEmpty()) {
        // The tools have to be turned off before DoModal, as the launcher's header asks.
        for (CManagePicturesDlg::Choice tool :
             {CManagePicturesDlg::Folders, CManagePicturesDlg::Burn, CManagePicturesDlg::Archive})
            launcher.EnableChoice(tool, false);
    }
    if (launcher.DoModal() != host::ui::IDOK)
        return;
    for (const ManageRow& row : kManageCommands) {
        if (row.choice == launcher.choice)
            row.command(*this);
    }
}

void CPictureBrowserDlg::RunBurnWizard() {
    if (folderBox_->currentIndex() >= 0)
        BurnWithWizard(this, folderBox_->currentText());
}

// Also called from the smart archive dialog, which is why the owner window is a parameter. The
// burning flag is separate from busy_ and is set only while the callback runs.
void CPictureBrowserDlg::BurnWithWizard(QWidget* owner, const QString& folder) {
    if (!burnFolder)
        return;
    Busy burningNow(burning);
    burnFolder(owner, folder);
}

// An empty source means that no folder is given to watch. The dialog's result is not looked at:
// changed alone decides, so a transfer that took place counts however the dialog was closed.
void CPictureBrowserDlg::TransferPictures(const QString& source, FolderBoxRefill refill) {
    CTransferPicturesDlg transfer(storedSettings_, this);
    transfer.SetWatchedFolder(source);
    transfer.SetPictureTypes(settings_.filter);
    transfer.DoModal();
    if (transfer.changed)
        AdoptDestinationFolder(transfer.GetDestinationFolder(), refill);
}

void CPictureBrowserDlg::AcquirePictures() {
    CAcquireDlg acquire(this);
    acquire.DoModal();
    // As with a transfer, changed decides and not the way the dialog ended.
    if (acquire.changed)
        AdoptDestinationFolder(acquire.GetDestinationFolder(), FolderBoxRefill::Kept);
}

void CPictureBrowserDlg::RunSmartArchive() {
    CSmartArchiveDlg archive(storedSettings_, this);
    archive.SetWatchedFolder(settings_.folder);
    archive.SetPictureTypes(settings_.filter);
    archive.folderCount = folders_.count();
    archive.SetFolderList(folders_.folders());
    // The callback captures the browser. That holds because the dialog is a local object and
    // modal, so it is gone before this method returns.
    archive.burnFolder = [this](QWidget* owner, const QString& folder) {
        BurnWithWizard(owner, folder);
    };
    archive.DoModal();
}

void CPictureBrowserDlg::ChooseFilters() {
    CSelectFiltersDlg filters;
    filters.SetWatchedFolder(settings_.folder);
    filters.SetPictureTypes(settings_.filter);
    if (filters.DoModal() != host::ui::IDOK)
        return;
    const QString previous = settings_.filter;
    settings_.filter = filters.GetPictureTypes();
    // The type text can be the same while other search settings have changed; the collection is
    // left alone only when neither differs.
    if (settings_.filter == previous && !filters.settingsChanged)
        return;
    SaveFilterSetting(settings_.filter);
    // The search settings must be loaded before the rebuild, because the matcher consults them for
    // each picture.
    pictureFilter_.searchSettings.Load();
    RebuildCollectionAfterFilterChange();
    SetTitle();
}

void CPictureBrowserDlg::SaveFilterSetting(const QString& types) {
    // The other lines are written back as the store holds them; the main
    // window writes its own settings over them when it saves.
    ViewerSettings settings;
    storedSettings_.Load(&settings);
    settings.filter = types;
    // A store that cannot be written keeps its old Filter line; the browser's
    // Filter setting has changed all the same and goes back to the main
    // window, which writes it with its settings.
    storedSettings_.Save(settings).ignore(host::Because::BestEffort);
}
