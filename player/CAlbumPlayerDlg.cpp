/*
 * Shows an album full screen in a frameless window: a page view on top, a row of buttons and two
 * labels below it. OnInitDialog builds the widgets and posts OpenAlbum, which unpacks the album,
 * reads its settings and shows the first picture or starts a slide show. Buttons and keys meet in
 * Run, which changes index_ or the view's state; ShowPicture then writes page.htm and navigates to
 * it. The ways out go through CleanUp, which stops the timers and removes the unpacked files and
 * generated pages.
 */
#include "CAlbumPlayerDlg.h"

#include "AlbumLoader.h"
#include "CAboutDlg.h"
#include "CAdjustVolumeDlg.h"
#include "CAppFolders.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CPageNavigationDlg.h"
#include "CResizePictureDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CWebBrowser2.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PlayerFolders.h"
#include "PlayerMessages.h"
#include "PlayerPages.h"
#include "ProgramIcon.h"
#include "WindowMenu.h"
#include "WindowsVersionName.h"
#include "files/Files.h"
#include "system/Resources.h"
#include "system/System.h"
#include "ui/MessageBox.h"
#include "ui/WindowEvents.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// One button of the row: its control id, its place, its four bitmaps in the order LoadBitmaps
// takes them, and its tool tip.
struct ButtonRow {
    int id;
    int x; // negative: from the right edge
    int bitmaps[4];
    const char* toolTip;
};

// The order is part of the meaning: CreateButtonRow casts the index of a row to Button, so a row
// moved here without the enum would run another button's command.
constexpr ButtonRow buttonRow[CAlbumPlayerDlg::buttonCount] = {
    {1040, 2, {176, 175, 174, 177}, "Resize Picture"},
    {1017, 32, {183, 182, 181, 184}, "Slide Show"},
    {1013, 62, {167, 173, 171, 172}, "Print"},
    {1016, 92, {155, 154, 153, 156}, "Help"},
    {1006, -170, {132, 137, 138, 139}, "First Picture"},
    {1009, -142, {150, 151, 149, 152}, "Previous Picture"},
    {1000, -114, {146, 147, 145, 148}, "Next Picture"},
    {1003, -86, {142, 143, 141, 144}, "Last Picture"},
    {1015, -58, {169, 168, 170, 180}, "Minimize Program"},
    {1011, -30, {163, 162, 161, 178}, "Close Program"},
};

// The window's title, which it takes once the album has loaded.
const QString kCaption = QStringLiteral("Orvane");

void information(const MessageText& text) {
    ReportMessage(text, host::ui::MessageIcon::Information);
}

// The reminder shown before a slide show, with its own caption when the
// message box cannot be shown.
void reminder(const MessageText& text) {
    if (!ShowHtmlMessage(QString::fromLatin1(text.html)))
        host::ui::messageBox(QString::fromLatin1(text.plain), QStringLiteral("Reminder"),
                             host::ui::MessageIcon::Information);
}

} // namespace

// The container is the program's own file until SetContainerPath names another, which has to
// happen before OpenAlbum reads it.
CAlbumPlayerDlg::CAlbumPlayerDlg(QWidget* parent)
    : host::ui::Dialog(parent), containerPath_(host::system::moduleFileName()) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(ProgramIcon());
    // A screen reader knows the window by its caption as soon as it shows,
    // while the album is unpacked and its password asked.
    setAccessibleName(kCaption);
    // Keys reach the window's table before the page view that has the focus
    // (it keeps every key it is given), and a screensaver run sees all the
    // input of its window.
    host::ui::filterWindowEvents(this, this);
}

CAlbumPlayerDlg::~CAlbumPlayerDlg() {
    // Covers a window destroyed without having been closed; after any other ending cleanedUp_
    // makes this do nothing.
    CleanUp();
}

// Empty until OpenAlbum has made the loader, and empty again once CleanUp has removed the folder.
QString CAlbumPlayerDlg::extractFolder() const {
    return loader_ ? loader_->folder() : QString();
}

bool CAlbumPlayerDlg::OnInitDialog() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    const host::system::Screen screen = host::system::screen();
    screen_ = QSize(screen.width, screen.height);
    setGeometry(0, 0, screen.width, screen.height);

    browser_ = new CWebBrowser2(this);
    browser_->setObjectName(QString::number(IDC_EXPLORER));
    // The 37 pixels left free at the bottom hold the button row and the labels; SetFullScreen uses
    // the same figure when it restores the view.
    browser_->setGeometry(0, 0, screen.width, screen.height - 37);
    // The first page's transition starts from what the view showed before
    // it, which is the window's black, not the engine's own white.
    browser_->SetBackgroundColor(Qt::black);
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this,
            [this](const QString& url, bool* cancel) {
                // The owner is worked out at each navigation, not when connecting, because album_
                // is filled only later by OpenAlbum.
                const PageOwner owner =
                    album_.screensaver ? PageOwner::ScreensaverAlbumPlayer : PageOwner::AlbumPlayer;
                if (PageGuardCancels(owner, url))
                    *cancel = true;
            });
    connect(browser_, &CWebBrowser2::PrintComplete, this, &CAlbumPlayerDlg::OnPrintComplete);
    // Shared by the three signals below, so that busy_ and the wait cursor follow the state the
    // view reports. EnableAllButtons reads busy_ as well.
    auto busy = [this] {
        busy_ = browser_->GetBusy();
        if (busy_)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    connect(browser_, &CWebBrowser2::DownloadBegin, this, busy);
    connect(browser_, &CWebBrowser2::DownloadComplete, this, busy);
    connect(browser_, &CWebBrowser2::NavigateComplete, this, busy);
    connect(browser_, &CWebBrowser2::NavigateComplete, this, [this] { slideShow_.pictureShown(); });
    CreateButtonRow();
    CreateLabels();
    show();
    // Posted, not called, so that the window is already shown and this method has returned before
    // the album is unpacked and a password dialog may open.
    postToModalLoop([this] { OpenAlbum(); });
    return true;
}

void CAlbumPlayerDlg::OpenAlbum() {
    // The loader stays a member because it owns the extraction folder, from which pictures and
    // music are read as long as the window is open.
    loader_ = std::make_unique<AlbumLoader>(containerPath_);
    exitCode_ = loader_->Load();
    // The loader has already shown its message, so the window only tidies up and ends; exitCode_
    // keeps the reason for the application to return.
    if (exitCode_ != AlbumLoader::Loaded) {
        CleanUp();
        EndDialog(host::ui::IDCANCEL);
        return;
    }
    // An album without usable settings still counts as loaded: it goes on with the defaults and no
    // pages, and album.htm is shown below in place of a picture.
    if (!LoadAlbumSettings(loader_->folder(), &album_))
        album_ = AlbumSettings();
    versionName_ = WindowsVersionName();
    // Depends on the album's screensaver setting, so it can be worked out only after the settings
    // were read, and before the first page is written.
    pageFolder_ = PageFolder(album_.screensaver, versionName_);
    WriteStartPage();
    // The music plays in a small page view of its own, so that turning the pictures does not
    // interrupt it. A screensaver album gets none.
    if (!album_.screensaver && !album_.music.isEmpty()) {
        music_ = new CWebBrowser2(this);
        music_->setObjectName(QString::number(IDC_MUSIC));
        music_->setGeometry(122, screen_.height() - 25, 9, 9);
        connect(music_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
            if (PageGuardCancels(PageOwner::AlbumPlayer, url))
                *cancel = true;
        });
        music_->show();
        WriteMusicPage();
    }
    setWindowTitle(kCaption);
    // EnableAllButtons has to come first: it switches the whole row on or off, and
    // UpdateNavigationButtons then corrects the buttons that depend on the position.
    EnableAllButtons();
    UpdateNavigationButtons();
    if (pageCount() > 0)
        ShowPicture();
    else
        browser_->Navigate(pageFolder_ + QStringLiteral("album.htm"));

    // Comes after the last widget is created, since it turns on mouse tracking for the children
    // that exist at that moment.
    if (start_ == Start::ScreensaverRun)
        WatchScreensaverInput();
    // The album's own setting decides here, not start_, so a screensaver album turns its pages in
    // a plain run too.
    if (album_.screensaver) {
        StartSlideShow();
    } else if (album_.autoPlay && pageCount() > 0) {
        // Auto play takes 3 to 10 seconds, a narrower range than the 3 to 60 of StartSlideShow;
        // anything else becomes 3.
        if (album_.seconds < 3 || album_.seconds > 10)
            album_.seconds = 3;
        reminder(playermessages::kSlideShowReminder);
        BeginSlideShow(album_.seconds);
    }
}

void CAlbumPlayerDlg::CreateButtonRow() {
    const int y = screen_.height() - 32;
    for (int i = 0; i < buttonCount; ++i) {
        const ButtonRow& row = buttonRow[i];
        auto* b = new CHoverBitmapButton(this);
        b->setObjectName(QString::number(row.id));
        // A negative x counts from the right edge: on a screen 1024 pixels wide, -170 puts the
        // button at 854.
        b->setGeometry(row.x < 0 ? screen_.width() + row.x : row.x, y, 23, 23);
        b->LoadBitmaps(row.bitmaps[0], row.bitmaps[1], row.bitmaps[2], row.bitmaps[3]);
        b->setToolTip(QLatin1String(row.toolTip));
        const auto which = static_cast<Button>(i);
        connect(b, &QAbstractButton::clicked, this, [this, which] { OnButton(which); });
        buttons_[std::size_t(i)] = b;
    }
    button(Button::Minimize)->SetResetOnClick(true);
}

void CAlbumPlayerDlg::CreateLabels() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QString::number(IDC_PAGE_LABEL));
    pageLabel_->setGeometry(148, screen_.height() - 32, 120, 23);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QString::number(IDC_SIZE_LABEL));
    sizeLabel_->setGeometry(294, screen_.height() - 32, 170, 23);
    for (QLabel* label : {pageLabel_, sizeLabel_}) {
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: white; background: black;"));
        label->show();
    }
}

void CAlbumPlayerDlg::WriteStartPage() {
    WriteGeneratedPage(pageFolder_ + QStringLiteral("album.htm"), AlbumStartPageText())
        .ignore(host::Because::PageOnlyShown);
}

// Does nothing without a music view, so it may be called whether or not the album plays music.
// Called again after the Mute box has changed, it swaps the page in the view.
void CAlbumPlayerDlg::WriteMusicPage() {
    if (!music_)
        return;
    const QString work = CAppFolders().GetWorkFolder();
    if (musicOff_) {
        WriteGeneratedPage(work + QStringLiteral("nomusic.htm"), NoMusicPageText())
            .ignore(host::Because::PageOnlyShown);
        // Going to a page without music takes the view away from music.htm, which is how the music
        // is stopped.
        music_->Navigate(work + QStringLiteral("nomusic.htm"));
        return;
    }
    WriteGeneratedPage(work + QStringLiteral("music.htm"),
                       MusicPageText(loader_->folder() + u'\\' + album_.music))
        .ignore(host::Because::PageOnlyShown);
    music_->Navigate(work + QStringLiteral("music.htm"));
}

// Writes the page for index_ and sends the view to it. One file, page.htm, is rewritten for each
// picture, so it must be written before Navigate is called.
void CAlbumPlayerDlg::ShowPicture() {
    if (pageCount() == 0)
        return;
    // An index outside the list falls back to the first picture, so the accesses below stay within
    // it.
    if (index_ < 0 || index_ >= pageCount())
        index_ = 0;
    PictureView view;
    view.path = album_.pages[index_];
    // PageNumber gives 0 when the album states no usable width or height for this position.
    view.width = PageNumber(album_.widths, index_);
    view.height = PageNumber(album_.heights, index_);
    view.caption = PageCaption(album_.captions, index_);
    view.captionsOn = captionsOn_;
    view.zoom = zoom_;
    const QString page = pageFolder_ + QStringLiteral("page.htm");
    WriteGeneratedPage(page, PicturePageText(view, album_, screen_))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
    UpdateLabels();
}

void CAlbumPlayerDlg::UpdateLabels() {
    pageLabel_->setText(PageLabelText(index_, pageCount()));
    sizeLabel_->setText(SizeLabelText(zoom_));
}

// Shows the picture and brings the buttons into line with the new position, for changes made by
// hand. The slide show calls ShowPicture directly, as its buttons are hidden.
void CAlbumPlayerDlg::Show() {
    ShowPicture();
    EnableAllButtons();
    UpdateNavigationButtons();
}

void CAlbumPlayerDlg::EnableAllButtons() {
    // The buttons are hidden in full screen; SetFullScreen brings them up to date when it leaves
    // that state.
    if (fullScreen_)
        return;
    const bool on = !busy_;
    for (CHoverBitmapButton* b : buttons_)
        b->setEnabled(on);
}

// Sets the buttons that depend on the number of pages and the position; Print, Help, Minimize and
// Close keep the state EnableAllButtons gave them.
void CAlbumPlayerDlg::UpdateNavigationButtons() {
    if (fullScreen_)
        return;
    const int count = pageCount();
    auto set = [this](Button b, bool on) { button(b)->setEnabled(on); };
    // With one page or none there is nowhere to go and nothing to turn, so these five are switched
    // off together.
    if (count < 2) {
        for (Button b :
             {Button::SlideShow, Button::First, Button::Previous, Button::Next, Button::Last})
            set(b, false);
    } else {
        set(Button::SlideShow, true);
        // Of five pages, index 0 switches off First and Previous, and index 4 switches off Next
        // and Last.
        const bool first = index_ == 0, last = index_ == count - 1;
        set(Button::First, !first);
        set(Button::Previous, !first);
        set(Button::Next, !last);
        set(Button::Last, !last);
    }
    set(Button::Resize, count > 0);
    // Takes the focus away from the button just clicked, which may now be disabled.
    browser_->setFocus();
}

// Hands most buttons on to Run, so that a click and its key do the same; Resize and Exit go
// straight to their own methods.
void CAlbumPlayerDlg::OnButton(Button which) {
    switch (which) {
    case Button::Resize:
        OnResize();
        break;
    case Button::SlideShow:
        Run(PlayerCommand::SlideShow);
        break;
    case Button::Print:
        Run(PlayerCommand::Print);
        break;
    case Button::Help:
        Run(PlayerCommand::Help);
        break;
    case Button::First:
        Run(PlayerCommand::First);
        break;
    case Button::Previous:
        Run(PlayerCommand::Previous);
        break;
    case Button::Next:
        Run(PlayerCommand::Next);
        break;
    case Button::Last:
        Run(PlayerCommand::Last);
        break;
    case Button::Minimize:
        Run(PlayerCommand::Minimize);
        break;
    case Button::Exit:
        OnExit();
        break;
    }
}

// Carries out a command from a button or from HandleKey. Each case checks its own limits, because
// a key can arrive when the matching button is disabled.
void CAlbumPlayerDlg::Run(PlayerCommand command) {
    const int count = pageCount();
    switch (command) {
    case PlayerCommand::First:
        index_ = 0;
        Show();
        break;
    case PlayerCommand::Previous:
        // At the first page the command does nothing, so the picture is not loaded again; Next
        // does the same at the last page.
        if (index_ > 0) {
            --index_;
            Show();
        }
        break;
    case PlayerCommand::Next:
        if (index_ < count - 1) {
            ++index_;
            Show();
        }
        break;
    case PlayerCommand::Last:
        // With five pages this gives 4. With one page it gives 0 and with none -1; in both cases
        // index_ ends at 0 and nothing is shown again.
        index_ = count - 1;
        if (index_ > 0)
            Show();
        else
            index_ = 0;
        break;
    case PlayerCommand::Help:
        // The guard ignores a second Help command that arrives while ShowShortcuts is still at
        // work.
        if (!helpGuard_) {
            helpGuard_ = true;
            ShowShortcuts();
            helpGuard_ = false;
        }
        setFocus();
        break;
    case PlayerCommand::FullScreen:
        SetFullScreen(!fullScreen_);
        break;
    case PlayerCommand::Minimize:
        showMinimized();
        break;
    case PlayerCommand::Print:
        OnPrint();
        break;
    case PlayerCommand::AdjustVolume:
        OnAdjustVolume();
        break;
    case PlayerCommand::SlideShow:
        // A slide show needs two pages. The guard stays set while the settings dialog is open, so
        // a second command cannot open another one.
        if (!slideShowGuard_ && count >= 2) {
            slideShowGuard_ = true;
            StartSlideShow();
            slideShowGuard_ = false;
        }
        break;
    case PlayerCommand::Captions:
        OnCaptions();
        break;
    case PlayerCommand::PageNavigation:
        OnPageNavigation();
        break;
    case PlayerCommand::StopSlideShow:
        StopSlideShow();
        break;
    case PlayerCommand::WindowMenu:
        // Where a caption would have been: above the button row.
        ShowWindowMenu(mapToGlobal(QPoint(0, screen_.height() - 37)));
        break;
    }
}

// Lets the user choose the zoom, which is kept for the pictures that follow; zoom_ changes only on
// OK.
void CAlbumPlayerDlg::OnResize() {
    if (resizeGuard_)
        return;
    resizeGuard_ = true;
    CResizePictureDlg dialog(this);
    dialog.zoom = zoom_;
    dialog.screensaverMode = album_.screensaver ? 1 : 0;
    if (dialog.DoModal() == host::ui::IDOK) {
        zoom_ = dialog.zoom;
        if (pageCount() > 0)
            Show();
    }
    resizeGuard_ = false;
}

void CAlbumPlayerDlg::OnPrint() {
    if (printGuard_)
        return;
    printGuard_ = true;
    // A print that could not even be started is reported in the same way as one that failed later,
    // through OnPrintComplete.
    if (!browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER))
        OnPrintComplete(false);
    printGuard_ = false;
}

void CAlbumPlayerDlg::OnPrintComplete(bool ok) {
    if (!ok)
        ReportMessage(playermessages::kPrintFailed);
}

void CAlbumPlayerDlg::OnAdjustVolume() {
    if (album_.music.isEmpty()) {
        information(playermessages::kNoMusic);
        return;
    }
    CAdjustVolumeDlg dialog(this);
    dialog.musicOff = musicOff_;
    // Cancel drops only the change of the Mute box. The volume was already set while the slider
    // moved and stays as it is.
    if (dialog.DoModal() == host::ui::IDOK) {
        musicOff_ = dialog.musicOff;
        WriteMusicPage();
    }
}

void CAlbumPlayerDlg::OnCaptions() {
    // Captions are switched only in an album of at least two pages; with fewer, the command passes
    // without a message.
    if (pageCount() < 2)
        return;
    // The message says what the change does.
    information(captionsOn_ ? playermessages::kCaptionsOff : playermessages::kCaptionsOn);
    captionsOn_ = !captionsOn_;
    Show();
}

void CAlbumPlayerDlg::OnPageNavigation() {
    if (pageCount() < 2)
        return;
    CPageNavigationDlg dialog(this);
    dialog.page = pageCount();
    dialog.screensaverMode = album_.screensaver ? 1 : 0;
    if (dialog.DoModal() == host::ui::IDOK) {
        // The dialog counts pages from 1 and index_ from 0, so page 3 becomes index 2. The clamp
        // keeps other entries in the list: of five pages, 0 gives the first and 9 the last.
        index_ = std::clamp(dialog.page - 1, 0, pageCount() - 1);
        Show();
    }
}

// Opens the list of shortcuts as a modeless window, so the album can still be used beside it. A
// list that is already open is closed first, so at most one exists.
void CAlbumPlayerDlg::ShowShortcuts() {
    if (shortcuts_) {
        shortcuts_->close();
        shortcuts_->deleteLater();
        shortcuts_ = nullptr;
    }
    const QString page = CAppFolders().GetWorkFolder() + QStringLiteral("helps.htm");
    WriteGeneratedPage(page, PlayerShortcutsPageText()).ignore(host::Because::PageOnlyShown);
    shortcuts_ = new CHtmlMessageDlg(this);
    shortcuts_->boxWidth = 170;
    shortcuts_->boxHeight = 170;
    // Leaves 38 pixels below the 170 pixel box, which keeps it clear of the button row: on a
    // screen 768 pixels high its top is at 560.
    shortcuts_->PlaceBottomLeft(6, screen_.height() - 170 - 38);
    shortcuts_->SetCaption(QStringLiteral(" Shortcuts"));
    shortcuts_->SetPageFile(page);
    shortcuts_->CreateModeless();
}

void CAlbumPlayerDlg::SetFullScreen(bool on) {
    // Set before anything else, because EnableAllButtons and UpdateNavigationButtons return at
    // once while it is true and would leave the row stale on the way back.
    fullScreen_ = on;
    for (CHoverBitmapButton* b : buttons_) {
        b->SetHidden(on);
        b->setVisible(!on);
    }
    pageLabel_->setVisible(!on);
    sizeLabel_->setVisible(!on);
    if (on) {
        browser_->setGeometry(0, 0, screen_.width(), screen_.height());
    } else {
        browser_->setGeometry(0, 0, screen_.width(), screen_.height() - 37);
        EnableAllButtons();
        UpdateNavigationButtons();
    }
}

// Finds the seconds per page and starts the show. A normal album asks in a dialog, and Cancel
// there leaves everything as it was; a screensaver album takes the stored seconds and asks
// nothing.
void CAlbumPlayerDlg::StartSlideShow() {
    int seconds = 3;
    if (!album_.screensaver) {
        CSlideShowSettingsDlg dialog(this);
        if (dialog.DoModal() != host::ui::IDOK)
            return;
        seconds = dialog.seconds;
        // The shortcuts window would otherwise stay on top of the full-screen pictures.
        if (shortcuts_) {
            shortcuts_->close();
            shortcuts_->deleteLater();
            shortcuts_ = nullptr;
        }
        reminder(playermessages::kAutoPlayReminder);
    } else {
        seconds = ReadScreensaverSeconds(versionName_);
    }
    // Applies to both sources: a value outside 3 to 60 becomes 3.
    if (seconds < 3 || seconds > 60)
        seconds = 3;
    BeginSlideShow(seconds);
}

// Starts again from the first picture, whatever page was open. The picture is put up before
// startTurning, so the first one is on its way before any page is turned.
void CAlbumPlayerDlg::BeginSlideShow(int seconds) {
    setCursor(Qt::BlankCursor);
    SetFullScreen(true);
    slideShow_.begin();
    index_ = 0;
    ShowPicture();
    slideShow_.startTurning(seconds);
}

void CAlbumPlayerDlg::OnTimer() {
    if (pageCount() == 0)
        return;
    // Wraps round at the end: of five pages, index 4 is followed by 0, so the show runs until it
    // is stopped.
    index_ = index_ + 1 >= pageCount() ? 0 : index_ + 1;
    ShowPicture();
    setFocus();
}

// Stops the turning first, so that no page turn comes between the steps below, then returns to the
// first picture with the buttons and the cursor back.
void CAlbumPlayerDlg::StopSlideShow() {
    slideShow_.stop();
    index_ = 0;
    ShowPicture();
    SetFullScreen(false);
    unsetCursor();
    EnableAllButtons();
    UpdateNavigationButtons();
    UpdateLabels();
}

void CAlbumPlayerDlg::WatchScreensaverInput() {
    // The position at the start is what later mouse positions are judged against; a filled
    // inputWatch_ is also the sign that input is being watched at all.
    inputWatch_.emplace(QCursor::pos());
    // A move over a widget that does not track the mouse reaches no filter:
    // the window and its widgets track it (the page's own widgets do).
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>())
        child->setMouseTracking(true);
    // Looks at the cursor ten times a second, which also notices a move that no event reported to
    // this window.
    mousePoll_.setInterval(100);
    mousePoll_.callOnTimeout(this, [this] {
        if (inputWatch_ && !isEnded() && inputWatch_->EndsOn(QEvent::MouseMove, QCursor::pos()))
            OnExit();
    });
    mousePoll_.start();
}

bool CAlbumPlayerDlg::EndsScreensaverRun(QObject* watched, QEvent* event) {
    if (!inputWatch_ || isEnded())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter also sees events of other windows, such as a message or a dialog; those do not
    // end the run.
    if (!widget || widget->window() != this)
        return false;
    // A move event carries its own position, which is used in place of the cursor's current one;
    // for other events the cursor has to do.
    QPoint mouse = QCursor::pos();
    if (event->type() == QEvent::MouseMove)
        mouse = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (!inputWatch_->EndsOn(event->type(), mouse))
        return false;
    OnExit();
    return true;
}

// The screensaver check goes first, since an event that ends the run must not be handled as a
// command too.
bool CAlbumPlayerDlg::eventFilter(QObject* watched, QEvent* event) {
    if (EndsScreensaverRun(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress)
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    return host::ui::Dialog::eventFilter(watched, event);
}

bool CAlbumPlayerDlg::HandleKey(QObject* watched, QKeyEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of other windows, and keys pressed before OpenAlbum has made the loader or after the
    // dialog has ended, are not treated as commands.
    if (!widget || widget->window() != this || isEnded() || !loader_)
        return false;
    // A screensaver album's keys get only the dialog's own handling: Esc and
    // Enter end it.
    if (album_.screensaver)
        return false;
    // Gathers what the decision depends on, so that DecidePlayerKey needs no access to the window.
    const PlayerKeyState state{index_, pageCount(), slideShow_.running(),
                               button(Button::SlideShow)->isEnabled()};
    const PlayerKeyDecision decision =
        DecidePlayerKey(event->key(), state, event->modifiers().testFlag(Qt::AltModifier));
    if (decision.command)
        Run(*decision.command);
    // Kept apart from the command: a key may be held back from the page view without running
    // anything, or run something and still be passed on.
    return decision.consumed;
}

// In a screensaver album a left or right press ends the player; other buttons, and presses in a
// normal album, get the dialog's usual handling.
void CAlbumPlayerDlg::mousePressEvent(QMouseEvent* event) {
    if (album_.screensaver &&
        (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        slideShow_.stop();
        OnExit();
        return;
    }
    host::ui::Dialog::mousePressEvent(event);
}

void CAlbumPlayerDlg::contextMenuEvent(QContextMenuEvent* event) {
    // A screensaver album ends on the button press instead.
    if (album_.screensaver || isEnded())
        return;
    ShowWindowMenu(event->globalPos());
}

void CAlbumPlayerDlg::ShowWindowMenu(const QPoint& globalPosition) {
    // A result of 0 means there is no command to carry out.
    if (const int command = RunWindowMenu(this, globalPosition))
        OnSysCommand(command);
}

void CAlbumPlayerDlg::OnSysCommand(int commandId) {
    if (!IsAboutBoxCommand(commandId))
        return;
    CAboutDlg about(QStringLiteral("About Orvane Player"),
                    QStringLiteral("Orvane Player 2005, by the Orvane developers"), this);
    about.DoModal();
}

void CAlbumPlayerDlg::DeletePageFiles() {
    // The pages this program wrote, wherever it wrote them (the system
    // folder for a screensaver), and none that Varn wrote into the folder
    // the two share.
    RemoveGeneratedPages();
}

// Ends the player by the Close button or by input during a screensaver album or run. It empties
// the lists and closes the shortcuts window before the general clean-up, then ends the dialog with
// IDOK.
void CAlbumPlayerDlg::OnExit() {
    album_.files.clear();
    album_.pages.clear();
    DeletePageFiles();
    if (shortcuts_) {
        shortcuts_->close();
        shortcuts_->deleteLater();
        shortcuts_ = nullptr;
    }
    CleanUp();
    EndDialog(host::ui::IDOK);
}

void CAlbumPlayerDlg::OnOK() {
    CleanUp();
    EndDialog(host::ui::IDOK);
}

void CAlbumPlayerDlg::OnCancel() {
    CleanUp();
    EndDialog(host::ui::IDCANCEL);
}

void CAlbumPlayerDlg::closeEvent(QCloseEvent* event) {
    CleanUp();
    host::ui::Dialog::closeEvent(event);
}

// Can be reached several times in one ending, for example from OnExit and then from the
// destructor, so cleanedUp_ lets only the first call work.
void CAlbumPlayerDlg::CleanUp() {
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    // Both timers stop before files are removed; a page turned afterwards would write page.htm
    // again and point it at a picture that is gone.
    slideShow_.stop();
    mousePoll_.stop();
    if (loader_)
        loader_->RemoveExtractFolder();
    // However the window ends (a screensaver ends on a key), it leaves none
    // of its pages behind.
    DeletePageFiles();
}
