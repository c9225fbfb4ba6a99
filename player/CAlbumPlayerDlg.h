#pragma once

#include "AlbumSettings.h"
#include "PlayerKeys.h"
#include "SlideShow.h"
#include "ui/Dialog.h"

#include <QSize>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class AlbumLoader;
class CHoverBitmapButton;
class CHtmlMessageDlg;
class CWebBrowser2;
class QKeyEvent;
class QLabel;

// The album player's one window: the album's pages above a row of ten
// buttons and two labels. It unpacks the album when it opens and clears
// everything it unpacked when it closes, however it closes.
class CAlbumPlayerDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 103 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_MUSIC = 1014;
    static constexpr int IDC_PAGE_LABEL = 1020;
    static constexpr int IDC_SIZE_LABEL = 1031;

    enum class Button {
        Resize,
        SlideShow,
        Print,
        Help,
        First,
        Previous,
        Next,
        Last,
        Minimize,
        Exit
    };
    static constexpr int buttonCount = 10;

    explicit CAlbumPlayerDlg(QWidget* parent = nullptr);
    ~CAlbumPlayerDlg() override;

    // The container to open; the player's own file unless set.
    void SetContainerPath(const QString& path) { containerPath_ = path; }
    // Started by the desktop as its screensaver (/s): any input ends it.
    enum class Start { Album, ScreensaverRun };
    void SetStart(Start start) { start_ = start; }
    // The exit code the loading gave (0: the album was shown).
    int exitCode() const { return exitCode_; }

    // State the commands work on; tests read it.
    const AlbumSettings& album() const { return album_; }
    int pageCount() const { return int(album_.pages.size()); }
    int currentIndex() const { return index_; }
    int zoom() const { return zoom_; }
    bool isFullScreen() const { return fullScreen_; }
    const SlideShow& slideShow() const { return slideShow_; }
    bool captionsOn() const { return captionsOn_; }
    CHtmlMessageDlg* shortcutsPanel() const { return shortcuts_; }
    QString extractFolder() const;
    QString pageFolder() const { return pageFolder_; }
    CWebBrowser2* browser() const { return browser_; }
    CHoverBitmapButton* button(Button which) const { return buttons_[std::size_t(which)]; }

    void ShowPicture();
    void Run(PlayerCommand command);
    void OnButton(Button which);
    void StartSlideShow();
    // A show's start, from the slide-show settings or auto play.
    void BeginSlideShow(int seconds);
    void StopSlideShow();
    void OnTimer();
    void SetFullScreen(bool on);
    void EnableAllButtons();
    void UpdateNavigationButtons();
    void ShowShortcuts();
    void OnPrintComplete(bool ok);
    void DeletePageFiles();
    // The window menu: a caption-less window's own, at Alt+Space or a right
    // click on the window.
    void ShowWindowMenu(const QPoint& globalPosition);
    void OnSysCommand(int commandId);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The album unpacked, asked for its password, read and shown; run in
    // the window's loop's first turn, so that its ends end that loop.
    void OpenAlbum();
    void CreateButtonRow();
    void CreateLabels();
    void WriteStartPage();
    void WriteMusicPage();
    void UpdateLabels();
    void Show();
    void OnExit();
    void OnResize();
    void OnPrint();
    void OnAdjustVolume();
    void OnCaptions();
    void OnPageNavigation();
    void CleanUp();
    bool HandleKey(QObject* watched, QKeyEvent* event);
    // A screensaver run's input: true when it ended the run.
    bool EndsScreensaverRun(QObject* watched, QEvent* event);
    void WatchScreensaverInput();

    QString containerPath_;
    std::unique_ptr<AlbumLoader> loader_;
    AlbumSettings album_;
    QString versionName_;
    QString pageFolder_;
    QSize screen_;
    CWebBrowser2* browser_ = nullptr;
    CWebBrowser2* music_ = nullptr;
    std::array<CHoverBitmapButton*, buttonCount> buttons_{};
    QLabel* pageLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    CHtmlMessageDlg* shortcuts_ = nullptr;
    SlideShow slideShow_{[this] { OnTimer(); }};
    Start start_ = Start::Album;
    std::optional<ScreensaverInputWatch> inputWatch_;
    // The mouse is asked where it is, as well: a pointer moved over a page
    // that sends no move events still ends the run.
    QTimer mousePoll_;
    int exitCode_ = 0;
    int index_ = 0;
    int zoom_ = 100;
    bool busy_ = false;
    bool fullScreen_ = false;
    bool helpGuard_ = false;
    bool printGuard_ = false;
    bool resizeGuard_ = false;
    bool slideShowGuard_ = false;
    bool captionsOn_ = true;
    int musicOff_ = 0;
    bool cleanedUp_ = false;
};
