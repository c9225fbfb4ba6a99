#pragma once

#include "BrowserDriveEvents.h"
#include "BrowserPictureArea.h"
#include "BrowserPictures.h"
#include "CPictureFilter.h"
#include "EditSessionResult.h"
#include "FolderBoxEntries.h"
#include "FolderRename.h"
#include "FolderSearch.h"
#include "KnownDrives.h"
#include "PictureCache.h"
#include "ViewerSettings.h"
#include "ui/Dialog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CProgressPopupWnd;
enum class BrowserShows;
class CWebBrowser2;
class PictureListWidget;
class QComboBox;
class QKeyEvent;
class QPainter;

// The picture browser: the hub from which the user picks a folder of the
// collection, looks through its matching pictures (preview, three
// thumbnails, information page) and acts on them.
//
// The main window hands its settings in as one value before DoModal and
// reads them and the results back after it, through the getters and the
// public fields. Its state is in collaborators: the pictures of the folder
// shown (BrowserPictures), the picture area (BrowserPictureArea) and the
// folder box's entries (FolderBoxEntries) and the removable drives
// (BrowserDriveEvents). Its members are in five files: the window with its
// list and page (CPictureBrowserDlg.cpp), the collection of folders
// (CPictureBrowserCollection.cpp), the commands with the ways the browser
// ends (CPictureBrowserCommands.cpp), the edit sessions
// (CPictureBrowserEditing.cpp) and the drives (CPictureBrowserDrives.cpp).
// Whether the folder box is filled again from view.ini after a folder went
// into it.
enum class FolderBoxRefill { Kept, FromViewList };
// How far a step through the pictures goes: the thumbnails two along step two.
enum class RowStep { One = 1, Two = 2 };

class CPictureBrowserDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 131 };
    static constexpr int IDC_BROWSER = 1001;
    static constexpr int IDC_FOLDER = 1004;
    static constexpr int IDC_PICTURES = 1007;
    static constexpr int IDC_VIEW = host::ui::IDOK;
    static constexpr int IDC_EDIT = 1048;
    static constexpr int IDC_COPY = 1336;
    static constexpr int IDC_RENAME = 1398;
    static constexpr int IDC_DELETE = 1046;
    static constexpr int IDC_KEYWORD = 1227;
    static constexpr int IDC_EMAIL = 1130;
    static constexpr int IDC_UPLOAD = 1118;
    static constexpr int IDC_PRINT = 1064;
    static constexpr int IDC_SHARE = 1098;
    static constexpr int IDC_MANAGE = 1065;
    static constexpr int IDC_MAGNIFY = 1385;
    static constexpr int IDC_HELP_WIZARD = 1400;
    static constexpr int IDC_DONATE = 1401;

    // The main window's store of its settings: the browser's filter reads
    // its type list there when the browser is made, the collection its
    // search root when it is searched, and a new type list is saved there.
    // The removable drives are the main window's list too, which the
    // browser keeps up to date while it runs.
    CPictureBrowserDlg(ViewerSettingsStore& storedSettings, KnownDrives& knownDrives,
                       QWidget* parent = nullptr);
    ~CPictureBrowserDlg() override;

    // The hand-off, in the order the main window calls it.
    bool AddSavedFolders(const QStringList& folders);
    // The viewer's settings the browser works with, handed in and back whole;
    // the effect index follows the effect's name.
    void SetViewerSettings(const ViewerSettings& settings);
    const ViewerSettings& GetViewerSettings() const { return settings_; }
    void SetWindowsVersion(const QString& version) { windowsVersion_ = version; }

    QString GetSelectedPath() const { return selectedPath_; }
    QString GetMosaicFile() const { return mosaicFile_; }
    QString GetWindowsVersion() const { return windowsVersion_; }

    // Written by the main window before DoModal: the transition number (0 to
    // 22; anything else means none) and whether the last known drive arrived
    // while the main window was showing.
    int effectIndex = 23;
    bool newDrive = false;
    // Read by the main window after DoModal.
    bool cancelled = false;
    bool mosaicChosen = false;
    QStringList folderList; // the folders of the last search, or those handed in

    bool IsKnownDrive(const QString& root) const;
    void UpdateKnownDrive(const QString& root, DriveChange change);
    // Drives that come and go while the browser runs: a new one is offered
    // for a search and a transfer, the loss of the search root's asks for
    // another place to search.
    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;
    const BrowserDriveEvents& driveEvents() const { return driveEvents_; }

    // The collection (the folder box).
    bool FolderHasPictures(const QString& folder);
    int CountFolders(const QString& root, CProgressPopupWnd* popup);
    void ScanFolders(const QString& root, CProgressPopupWnd* popup);
    bool ReadScanRoot();
    void SearchDrive(const QString& root);
    void SearchChosenFolder();
    void ManageFolders();
    void AddFolderToViewList(const QString& folder, FolderBoxRefill refill);
    int FindFolderInCombo(const QString& folder) const;
    void SelectBookmarkFolder();
    void AdoptDestinationFolder(const QString& folder, FolderBoxRefill refill);
    // After the picture types or search.ini changed (the embedded filter has
    // read search.ini again): the collection is built anew.
    void RebuildCollectionAfterFilterChange();

    // The window.
    void OnSelchangeFolder();
    bool FillPictureList(const QString& folder);
    void OnClickList();
    void OnKeydownList(int key);
    void SelectNext(RowStep step);
    void SelectPrevious(RowStep step);
    void RedrawPictureArea();
    void WritePreviewPage(const QString& pagePath, const QString& picturePath);
    void UpdateEditButton();
    static QString EffectName(int index);
    static QString FolderOf(const QString& path);
    static QString LastFolderNameOf(const QString& path);
    // The selected path becomes the shown picture; false (and reported) when
    // there is none or it no longer opens.
    bool SelectShownPicture();

    // The commands.
    void OnOK() override;
    void OnCancel() override;
    void CloseViewOne();
    void CloseViewAll();
    // The end after Share produced a mosaic project: the main window plays it.
    void CloseWithMosaic(const QString& mosaicFile);
    void OnEdit();
    // Edit sessions on the selected picture, and on a picture chosen in the
    // editor with Open; the list follows what was saved.
    void EditSelectedPicture();
    void EditPictureAt(const QString& picturePath);
    void OnCopy();
    void OnRename();
    void OnDelete();
    void OnKeyword();
    void OnMagnify();
    void OnHelpWizard();
    void OnDonate();
    void OnAbout();
    void OnExtendedPictureInfo();
    void ResizeAllPictures();
    // Email: the selected picture in the Email dialog and the mail.
    void OnEmail();
    // Print: the chooser, then the selected picture alone or the folder's
    // pictures as proof sheets.
    void OnPrint();
    void PrintOnePicture();
    void PrintAllPictures();
    // Upload: the shown picture, or every picture of the list (Upload
    // Options chooses from two pictures on), to an FTP server.
    void OnUpload();
    // Share: the chooser, then the album builder or the mosaics.
    void OnShare();
    void BuildAlbum();
    void MakeMosaic();
    // Manage: the collection tools of the launcher.
    void OnManage();
    // Transfer Pictures from a source folder ("" for none yet); a destination
    // that was written to or emptied becomes the current folder.
    void TransferPictures(const QString& source, FolderBoxRefill refill);
    void AcquirePictures();
    // Smart Archive of every folder of the folder box.
    void RunSmartArchive();
    void ChooseFilters();
    // Burns the folder the folder box shows, while the burning flag is set.
    void RunBurnWizard();
    void SaveFilterSetting(const QString& types);
    // F1, F2, F4 and F5 wherever the focus is in the window; true when taken.
    bool PreTranslateMessage(QKeyEvent* key);

    // The edit session on a picture (the editor, which the main window
    // fills in); nothing is edited while it is not set.
    std::function<EditSessionResult(const QString& picturePath)> editPicture;
    // Commands whose windows come with later parts of the program. Each is
    // called once the command's own checks have passed; none is set by default.
    std::function<void(CPictureBrowserDlg&, const QString& picturePath)> showExtendedPictureInfo;
    std::function<void(CPictureBrowserDlg&, const QString& picturePath)> resizeAllPictures;
    // Share's chooser: 1 albums, 2 mosaics, 0 none; albums may be offered or not.
    std::function<int(CPictureBrowserDlg&, bool albumsOffered)> chooseSharing;
    // The album builder on these pictures, in row order.
    std::function<void(CPictureBrowserDlg&, const QStringList& pictures)> buildAlbum;
    // The mosaics: the project file the user chose to view, empty when none.
    std::function<QString(CPictureBrowserDlg&)> makeMosaic;
    // The e-mail of a picture that opens for reading.
    std::function<void(CPictureBrowserDlg&, const QString& picturePath)> emailPicture;
    // The CD/DVD wizard on a folder, over the window that asked: Manage's
    // Burn on the folder shown, Smart Archive's Burn CD/DVD on its archive.
    std::function<void(QWidget* owner, const QString& folder)> burnFolder;
    // Set while the CD/DVD wizard runs: discs come and go then without a word.
    bool burning = false;
    // The upload of these pictures, in row order.
    std::function<void(CPictureBrowserDlg&, const QStringList& pictures)> uploadPictures;

    // The pause after each of the eleven last steps of the search's progress
    // bar; none while a modal script runs the windows (tests), unless set.
    static void SetSearchSweepPause(int milliseconds);

    // The pictures the window shows, and the one it acts on.
    const BrowserPictures& pictures() const { return pictures_; }
    // The picture area: the picture and thumbnails drawn, and where.
    const BrowserPictureArea& pictureArea() const { return pictureArea_; }
    // The filter with the keyword store the Keyword command writes to.
    CPictureFilter& pictureFilter() { return pictureFilter_; }

Q_SIGNALS:
    // The browser's start is done and its window runs: the main window
    // answers with its plain start page, so the page behind the browser never
    // shows a stale picture.
    void started();

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void OpenCollection();
    void SearchFolders(const QString& root);
    void OnBeforeNavigate2(const QString& url, bool* cancel);
    void ShowPreviewPage(const QString& picturePath);
    void SetTitle();
    void UpdateEditedRow(const QString& picturePath);
    // The current row and the buttons for what the list now holds, by the
    // window's button-state table.
    void ShowListState(BrowserShows shows);
    void SelectListRow(int row);
    void ShowCurrentRow();
    // A folder's pictures in the list, the first of them current; the
    // buttons and the picture area follow. The page is the caller's.
    void ShowFolder(const QString& folder);
    void EndBrowser();
    void AddFolderEntry(const QString& folder);
    // Folders renamed on disk in Manage Picture Folders: whatever named them
    // (keywords, the collection, view.ini, the search root, the bookmark)
    // follows them. True when there were any.
    bool FollowRenamedFolders(const QList<FolderRename>& renames);
    void ClearFolderBox();
    PictureMatcher pictureMatcher();
    // The picture the window shows, which every command acts on; nothing
    // (and the no-selection message) when no row is shown.
    std::optional<QString> currentPicturePath();
    // A command of a button or a key, then the drive questions that waited
    // for it.
    void RunCommand(void (CPictureBrowserDlg::*command)());
    void AskWaitingDriveQuestions();
    // The burning flag, or a CD/DVD wizard that a tool of the browser's
    // opened (a mosaic's slide show, an album, an archive).
    bool IsBurning() const;
    // Cancel's question about a transfer that was answered No.
    void AskPendingTransfer();
    // The CD/DVD wizard on a folder while the burning flag is set.
    void BurnWithWizard(QWidget* owner, const QString& folder);

    ViewerSettings settings_;
    QString windowsVersion_;
    QString selectedPath_;
    QString mosaicFile_;
    QString pagePath_;

    bool progressShown_ = false;
    // Set while a nested dialog or a long command runs: what drives do
    // meanwhile is asked once it is clear again.
    bool busy_ = false;

    BrowserPictures pictures_;
    PictureListWidget* pictureList_ = nullptr;
    QComboBox* folderBox_ = nullptr;
    // What the folder box holds; the box shows it.
    FolderBoxEntries folders_;
    CWebBrowser2* informationPane_ = nullptr;

    ViewerSettingsStore& storedSettings_;
    KnownDrives& knownDrives_;
    BrowserDriveEvents driveEvents_{knownDrives_};
    std::unique_ptr<FolderSearch> search_;
    BrowserPictureArea pictureArea_;
    // Last, so it goes first: its keyword store writes keywords.ini when the
    // browser ends.
    CPictureFilter pictureFilter_;
};
