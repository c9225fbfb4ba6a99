#pragma once

#include "EditSessionResult.h"
#include "KnownDrives.h"
#include "PageList.h"
#include "PageTables.h"
#include "PicturePages.h"
#include "PictureZoom.h"
#include "SlideShow.h"
#include "ViewerButtonStates.h"
#include "ViewerKeys.h"
#include "ViewerSettings.h"
#include "WindowMenu.h"
#include "ui/Dialog.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class CHoverBitmapButton;
class CHtmlMessageDlg;
class CPictureFilter;
class CWebBrowser2;
class QLabel;

// The program's main window: a caption-less window over the whole screen,
// almost all of it a page view showing generated pages (the start page, or
// the current picture fitted to the screen), with a row of ten bitmap buttons
// and two labels along the bottom. Every other feature is reached from here.
//
// Its state is in collaborators: the page list (PageList), how pictures are
// shown (PictureZoom), the slide show (SlideShow), the settings (one
// ViewerSettings value) and the removable drives (KnownDrives, which the
// browser borrows). Its members are in files by what they serve: the window,
// its pages and window commands (CMainViewerDlg.cpp), what its buttons and
// keys run (CMainViewerCommands.cpp), moving through the pages and the slide
// show (CMainViewerNavigation.cpp), the browser's hand-off with the drives
// (CMainViewerHandOff.cpp), the keys that act on files
// (CMainViewerFileCommands.cpp) and the edit sessions (CMainViewerEditing.cpp).
class CMainViewerDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 102 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_PAGE_LABEL = 1021;
    static constexpr int IDC_SIZE_LABEL = 1033;
    static constexpr int IDC_NEXT = 1000;
    static constexpr int IDC_LAST = 1003;
    static constexpr int IDC_FIRST = 1006;
    static constexpr int IDC_PREVIOUS = 1009;
    static constexpr int IDC_EXIT = 1011;
    static constexpr int IDC_MINIMIZE = 1015;
    static constexpr int IDC_HELP = 1016;
    static constexpr int IDC_SLIDE_SHOW = 1017;
    static constexpr int IDC_FIND_PICTURES = 1019;
    static constexpr int IDC_RESIZE = 1042;
    // The window menu's About item; any id from 16 to 31 opens the About box.
    static constexpr int IDM_ABOUTBOX = kAboutBoxCommand;
    static constexpr int kSlideShowTimer = 100;

    explicit CMainViewerDlg(QWidget* parent = nullptr);
    ~CMainViewerDlg() override;

    void SetWindowsVersion(const QString& version) { windowsVersion_ = version; }
    void SetStartFile(const QString& startFile) { startFile_ = startFile; }

    // Edit sessions on the current picture and on a picture chosen in the
    // editor with Open. The session itself is the editor's; a test may put
    // its own in onEditPicture.
    std::function<EditSessionResult(const QString& picturePath)> onEditPicture;
    void EditCurrentPicture();
    void EditPicture(const QString& picturePath);
    // Insert, F5 and Delete: the clipboard's picture saved as a capture and
    // shown, the current picture made the wallpaper, the current picture
    // deleted.
    void PasteClipboardPicture();
    void SetCurrentPictureAsWallpaper();
    void DeleteCurrentPicture();
    // E-mail of a capture when its dialog asked for it; nothing while unset.
    std::function<void(const QString& captureJpegPath)> onEmailCapture;
    // After the edited picture's drive went: empty lists, the search root
    // back on C:, the plain start page.
    void ResetMainWindow();

    // varn.ini.
    bool LoadSettings();
    host::Status SaveSettings();

    // Pages.
    void WriteStartPage();
    void WritePlainStartPage();
    void ShowPicture(const QString& path);
    void ShowPictureAtSize(const QString& path, int width, int height);
    void UpdateSizeLabel();
    void ResetZoom();

    // The page list and moving through it.
    bool ScanFolder(const QString& folder);
    void ShowCurrentPicture();
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void UpdatePageLabel();
    void UpdateNavigationButtons();
    void UpdateButtons();
    void JumpToPicture();
    void OpenFiles();

    // The slide show.
    void OnSlideShowButton();
    void OnSlideShowKey();
    void StartSlideShow();
    void OnTimer(int timerId);
    void StopSlideShow();

    // Navigation requests of the page view.
    void OnBeforeNavigate2(const QString& url, bool* cancel);

    // The picture browser and the removable drives.
    void OpenPictureBrowser();
    bool IsRemovableDriveKnown(const QString& root) const;
    void AddOrRemoveDrive(const QString& root, DriveChange change);
    bool AppendDisplayFolders(const QStringList& folders);
    void LoadMosaicList(const QString& mosaicPath);
    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;

    // Help, the shortcuts panel, the button row, the window commands.
    void ShowHelp();
    void ShowShortcuts();
    void CloseShortcuts();
    void ToggleFullScreen();
    void SetRowHidden(bool hidden);
    void SetFullScreen();
    void OnEdit();
    // The Resize button: how pictures are shown, chosen in Resize Picture Options.
    void OnResize();
    void OnMinimize();
    void OnExit();
    void DeleteGeneratedPages();
    // The window menu of a caption-less window: its one item opens the About box.
    void ShowWindowMenu(const QPoint& globalPosition);
    void OnSysCommand(int commandId);

    // The window's state, each part its own collaborator: the pictures and
    // the one shown, how they are shown, the settings, the slide show and
    // the removable drives followed while the browser is closed.
    const PageList& pages() const { return pages_; }
    const PictureZoom& zoom() const { return zoom_; }
    const ViewerSettings& settings() const { return settings_; }
    const SlideShow& slideShow() const { return slideShow_; }
    const KnownDrives& knownDrives() const { return removableDrives_; }
    bool newDriveArrived() const { return newDriveArrived_; }
    int effectNumber() const { return EffectNumberFromName(settings_.effects); }
    CHoverBitmapButton* button(ViewerButton which) const;

protected:
    bool OnInitDialog() override;
    // The desktop's close button and Alt+F4 end the program as Exit does.
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The last clipboard capture's two files, which Exit offers to delete.
    QString captureBitmapPath_;
    QString captureJpegPath_;
    // Set while the editor works on a picture of this window.
    bool editing_ = false;

private:
    void CreateButtonRow();
    void CreateLabels();
    void SizePageView();
    void OnButton(ViewerButton which);
    void RunCommand(ViewerCommand command);
    bool HandleKey(QObject* watched, QKeyEvent* event);
    void ApplyDefaultSettings();
    void ShowEntry(int index);
    // Has the view get ready the picture likely to be shown after this one.
    void PrepareFollowingPicture(int shownIndex);
    void FocusBrowser();
    void HideCursor();
    void RestoreCursor();
    void UpdateCursor();
    void OnVolumeRemoved(const QString& root);
    // The start file, or else the picture browser, as the window opens.
    void StartFirstView();
    void RunStartFile();
    PageStyle pageStyle() const;
    QString workFolder() const;

    CWebBrowser2* browser_ = nullptr;
    std::unique_ptr<CHtmlMessageDlg> shortcutsPanel_;
    std::unique_ptr<CPictureFilter> pictureFilter_;
    QString windowsVersion_;
    int fullWidth_ = 0;
    int fullHeight_ = 0;
    int rowWidth_ = 0;
    int rowHeight_ = 0;
    QFont labelFont_;
    int rowY_ = 0;
    std::array<CHoverBitmapButton*, kViewerButtonCount> buttons_{};
    QLabel* pageLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    bool rowHidden_ = false;
    bool viewSizeQueued_ = false; // the page view takes the row's state at the turn's end
    int lastShownIndex_ = -1;     // the entry ShowEntry showed last
    bool browserOpen_ = false;
    bool helpOpen_ = false;
    bool resizeOpen_ = false;
    bool settingsOpen_ = false;
    bool newDriveArrived_ = false;
    bool exitRequested_ = false;
    QStringList displayFolders_;
    PageList pages_;
    ViewerSettings settings_;
    QString startFile_;
    PictureZoom zoom_;
    KnownDrives removableDrives_;
    SlideShow slideShow_{[this] { OnTimer(kSlideShowTimer); }};
    bool cursorHidden_ = false;
};
