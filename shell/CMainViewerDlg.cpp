#include "CMainViewerDlg.h"

#include "Busy.h"
#include "CAboutDlg.h"
#include "CAppFolders.h"
#include "CHelpWizardDlg.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CPictureFilter.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageTables.h"
#include "PathParts.h"
#include "PictureDeletion.h"
#include "PicturesToPrepare.h"
#include "ProgramIcon.h"
#include "ViewerMessages.h"
#include "ViewerSettings.h"
#include "WindowMenu.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "system/System.h"
#include "ui/WindowEvents.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

using Dlg = CMainViewerDlg;

struct ButtonRow {
    int id;
    int x;          // from the screen's left edge; negative: back from its right edge
    int bitmaps[4]; // normal, highlighted, pressed, disabled
    const char* label;
    const char* toolTip;
};

// In the order the buttons are created, which is the order of ViewerButton.
constexpr ButtonRow kButtonRow[kViewerButtonCount] = {
    {Dlg::IDC_FIND_PICTURES, 2, {193, 192, 194, 191}, "ControlPanel", "Find Pictures"},
    {Dlg::IDC_RESIZE, 32, {176, 175, 174, 177}, "Resize", "Resize Picture"},
    {Dlg::IDC_SLIDE_SHOW, 62, {183, 182, 181, 184}, "Slide Show", "Slide Show"},
    {Dlg::IDC_HELP, 92, {155, 154, 153, 156}, "Help", "Help"},
    {Dlg::IDC_FIRST, -170, {132, 137, 138, 139}, "FirstPage", "First Picture"},
    {Dlg::IDC_LAST, -86, {142, 143, 141, 144}, "LastPage", "Last Picture"},
    {Dlg::IDC_NEXT, -114, {146, 147, 145, 148}, "NextPage", "Next Picture"},
    {Dlg::IDC_PREVIOUS, -142, {150, 151, 149, 152}, "PrevPage", "Previous Picture"},
    {Dlg::IDC_MINIMIZE, -58, {169, 168, 170, 180}, "Minimize", "Minimize Program"},
    {Dlg::IDC_EXIT, -30, {163, 162, 161, 178}, "Exit", "Close Program"},
};

constexpr int kButtonSide = 23;
// The row takes the bottom 37 pixels of the screen; its buttons sit 32 up.
constexpr int kRowHeight = 37;
constexpr int kRowTop = 32;

const char* const kGeneratedPages[] = {
    "picture.htm", "preview.htm",  "album.htm",   "page.htm",    "help.htm",
    "helps.htm",   "register.htm", "effects.htm", "message.htm",
};

} // namespace

CMainViewerDlg::CMainViewerDlg(QWidget* parent)
    : host::ui::Dialog(parent),
      pictureFilter_(std::make_unique<CPictureFilter>(ViewerSettingsFile())),
      zoom_(host::system::screen().width, host::system::screen().height) {
    // The search root is set by the settings read at the start.
    settings_.folder.clear();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(ProgramIcon());
    // Keys reach the window's key table before the control with the focus
    // (the page view takes every key it is given), as a message filter did.
    host::ui::filterWindowEvents(this, this);
}

CMainViewerDlg::~CMainViewerDlg() {
    RestoreCursor();
}

QString CMainViewerDlg::workFolder() const {
    return CAppFolders().GetWorkFolder();
}

PageStyle CMainViewerDlg::pageStyle() const {
    return {settings_.color, settings_.effects, effectNumber()};
}

CHoverBitmapButton* CMainViewerDlg::button(ViewerButton which) const {
    return buttons_[static_cast<int>(which)];
}

bool CMainViewerDlg::OnInitDialog() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    slideShow_.stop();
    if (!LoadSettings())
        ApplyDefaultSettings();

    const host::system::Screen screen = host::system::screen();
    fullWidth_ = screen.width;
    fullHeight_ = screen.height;
    rowWidth_ = screen.width;
    rowHeight_ = screen.height - kRowHeight;
    setGeometry(0, 0, fullWidth_, fullHeight_);
    rowY_ = screen.height - kRowTop;

    browser_ = new CWebBrowser2(this);
    browser_->setObjectName(QString::number(IDC_EXPLORER));
    // Black, as the pages' own default background, until the first page has
    // painted: no white screen at start-up.
    browser_->SetBackgroundColor(Qt::black);
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, &CMainViewerDlg::OnBeforeNavigate2);
    connect(browser_, &CWebBrowser2::DownloadBegin, this, &CMainViewerDlg::UpdateCursor);
    connect(browser_, &CWebBrowser2::DownloadComplete, this, &CMainViewerDlg::UpdateCursor);
    connect(browser_, &CWebBrowser2::NavigateComplete, this, &CMainViewerDlg::UpdateCursor);
    connect(browser_, &CWebBrowser2::NavigateComplete, this, [this] { slideShow_.pictureShown(); });

    // Arial, bold, 12 points at the screen's resolution.
    labelFont_ = QFont(QStringLiteral("Arial"));
    labelFont_.setPixelSize(logicalDpiY() * 12 / 72);
    labelFont_.setBold(true);
    CreateButtonRow();
    CreateLabels();
    show();

    rowHidden_ = false;
    SetFullScreen();
    SizePageView();
    FocusBrowser();
    if (!startFile_.isEmpty())
        WritePlainStartPage();
    else
        WriteStartPage();

    setWindowTitle(QStringLiteral("Orvane"));
    zoom_.reset();
    pages_.clear();

    // The start file or the browser opens once the window's own loop runs,
    // so that whatever they end in (Exit included) ends that loop.
    postToModalLoop([this] { StartFirstView(); });
    return true;
}

void CMainViewerDlg::StartFirstView() {
    if (!startFile_.isEmpty())
        RunStartFile();
    else
        OpenPictureBrowser();
    if (!isEnded())
        UpdateButtons();
}

void CMainViewerDlg::ApplyDefaultSettings() {
    // Every setting but the type filter, which stays as it was.
    const QString filter = settings_.filter;
    settings_ = ViewerSettings();
    settings_.filter = filter;
    captureBitmapPath_.clear();
    captureJpegPath_.clear();
}

void CMainViewerDlg::CreateButtonRow() {
    for (int i = 0; i < kViewerButtonCount; ++i) {
        const ButtonRow& row = kButtonRow[i];
        auto* button = new CHoverBitmapButton(this);
        button->setObjectName(QString::number(row.id));
        const int x = row.x < 0 ? fullWidth_ + row.x : row.x;
        button->setGeometry(x, rowY_, kButtonSide, kButtonSide);
        button->LoadBitmaps(row.bitmaps[0], row.bitmaps[1], row.bitmaps[2], row.bitmaps[3]);
        button->SetLabel(QLatin1String(row.label));
        button->setToolTip(QLatin1String(row.toolTip));
        const auto which = static_cast<ViewerButton>(i);
        connect(button, &QAbstractButton::clicked, this, [this, which] { OnButton(which); });
        buttons_[i] = button;
    }
    // The Minimize button's window goes away under the cursor.
    button(ViewerButton::Minimize)->SetResetOnClick(true);
}

void CMainViewerDlg::CreateLabels() {
    // 148 is just right of the Help button; 540 leaves room for the page label.
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QString::number(IDC_PAGE_LABEL));
    pageLabel_->setGeometry(148, rowY_ + 2, 120, 23);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QString::number(IDC_SIZE_LABEL));
    sizeLabel_->setGeometry(540, rowY_ + 2, 170, 23);
    for (QLabel* label : {pageLabel_, sizeLabel_}) {
        label->setFont(labelFont_);
        label->setStyleSheet(QStringLiteral("color: white; background: black;"));
        label->show();
    }
}

// Settings ----------------------------------------------------------------

bool CMainViewerDlg::LoadSettings() {
    // A key the file lacks keeps the value held, but the search root, the
    // screensaver and the music start from their defaults.
    ViewerSettings settings = settings_;
    settings.folder = ViewerSettings().folder;
    settings.screensaver = ViewerSettings().screensaver;
    settings.music = ViewerSettings().music;
    if (!settings.Load())
        return false;
    settings_ = settings;
    return true;
}

host::Status CMainViewerDlg::SaveSettings() {
    ViewerSettings settings = settings_;
    // The viewer keeps no screensaver or music choice; it always writes these two.
    settings.screensaver = ViewerSettings().screensaver;
    settings.music.clear();
    return settings.Save();
}

// Pages -------------------------------------------------------------------

void CMainViewerDlg::WriteStartPage() {
    const QString page = workFolder() + QStringLiteral("album.htm");
    WriteGeneratedPage(page, StartPageText(StartPageKind::Processing,
                                           StartPageAnimationPath(CAppFolders::GetCurrentFolder())))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

void CMainViewerDlg::WritePlainStartPage() {
    const QString page = workFolder() + QStringLiteral("album.htm");
    WriteGeneratedPage(page, StartPageText(StartPageKind::Plain))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
    FocusBrowser();
}

void CMainViewerDlg::ShowPicture(const QString& path) {
    const QString page = workFolder() + QStringLiteral("page.htm");
    const QSize picture = host::gfx::pictureSize(path);
    const host::system::Screen screen = host::system::screen();
    WriteGeneratedPage(page, PicturePageText(path, picture, QSize(fullWidth_, fullHeight_),
                                             QSize(screen.width, screen.height), zoom_.percent(),
                                             pageStyle()))
        .ignore(host::Because::PageOnlyShown);
    if (picture.width() > 0 && picture.height() > 0)
        UpdateSizeLabel();
    browser_->Navigate(page);
}

void CMainViewerDlg::PrepareFollowingPicture(int shownIndex) {
    const std::vector<int> following =
        PicturesToPrepare(pages_.count(), shownIndex, lastShownIndex_, slideShow_.running());
    lastShownIndex_ = shownIndex;
    if (following.empty())
        return;
    const host::system::Screen screen = host::system::screen();
    QStringList pageTexts;
    for (const int index : following) {
        const QString& path = pages_.at(index);
        pageTexts << PicturePageText(
            path, host::gfx::pictureSize(path), QSize(fullWidth_, fullHeight_),
            QSize(screen.width, screen.height), zoom_.percent(), pageStyle());
    }
    browser_->PrepareNext(workFolder() + QStringLiteral("page.htm"), pageTexts);
}

void CMainViewerDlg::ShowPictureAtSize(const QString& path, int width, int height) {
    const QString page = workFolder() + QStringLiteral("page.htm");
    const host::system::Screen screen = host::system::screen();
    WriteGeneratedPage(page, CustomSizePageText(path, width, height,
                                                QSize(screen.width, screen.height), pageStyle()))
        .ignore(host::Because::PageOnlyShown);
    UpdateSizeLabel();
    browser_->Navigate(page);
}

void CMainViewerDlg::UpdateSizeLabel() {
    sizeLabel_->setText(zoom_.labelText());
}

void CMainViewerDlg::ResetZoom() {
    zoom_.reset();
    UpdateSizeLabel();
}

// Help and the shortcuts panel --------------------------------------------

void CMainViewerDlg::ShowHelp() {
    const Busy busy(helpOpen_);
    {
        CHelpWizardDlg wizard;
        wizard.SetWatchedFolder(settings_.folder);
        wizard.DoModal();
    }
    ShowShortcuts();
}

void CMainViewerDlg::ShowShortcuts() {
    CloseShortcuts();
    const QString page = workFolder() + QStringLiteral("helps.htm");
    WriteGeneratedPage(page, ShortcutsPageText()).ignore(host::Because::PageOnlyShown);
    shortcutsPanel_ = std::make_unique<CHtmlMessageDlg>(this);
    shortcutsPanel_->boxWidth = 185;
    shortcutsPanel_->boxHeight = 200;
    shortcutsPanel_->PlaceBottomLeft(185, 200);
    shortcutsPanel_->SetCaption(QStringLiteral(" Shortcuts"));
    shortcutsPanel_->SetPageFile(page);
    shortcutsPanel_->CreateModeless();
}

void CMainViewerDlg::CloseShortcuts() {
    if (!shortcutsPanel_)
        return;
    shortcutsPanel_->close();
    shortcutsPanel_.reset();
}

// The button row and the window commands ----------------------------------

void CMainViewerDlg::ToggleFullScreen() {
    SetRowHidden(!rowHidden_);
}

void CMainViewerDlg::SetRowHidden(bool hidden) {
    rowHidden_ = hidden;
    SetFullScreen();
    // Every resize has the engine lay its page out and draw it anew, a page
    // still loading included; the row hidden and shown again within a turn
    // (an edit session that ends at once) leaves the view as it was. The
    // window's next paint comes after this.
    if (!viewSizeQueued_) {
        viewSizeQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                viewSizeQueued_ = false;
                SizePageView();
            },
            Qt::QueuedConnection);
    }
    FocusBrowser();
}

void CMainViewerDlg::SetFullScreen() {
    pageLabel_->setVisible(!rowHidden_);
    sizeLabel_->setVisible(!rowHidden_);
    for (CHoverBitmapButton* button : buttons_) {
        button->SetHidden(rowHidden_);
        button->setVisible(!rowHidden_);
    }
    if (!rowHidden_)
        UpdateButtons();
}

void CMainViewerDlg::SizePageView() {
    if (rowHidden_)
        browser_->setGeometry(0, 0, fullWidth_, fullHeight_);
    else
        browser_->setGeometry(0, 0, rowWidth_, rowHeight_);
}

void CMainViewerDlg::FocusBrowser() {
    if (browser_)
        browser_->setFocus();
}

void CMainViewerDlg::OnEdit() {
    if (pages_.isEmpty()) {
        ReportMessage(viewermessages::kSelectPictureFirst);
        return;
    }
    if (!pages_.hasCurrent())
        return;
    if (IsPictureFileName(pages_.current())) {
        EditCurrentPicture();
        return;
    }
    ReportMessage(viewermessages::kOnlyPicturesEdited);
}

void CMainViewerDlg::OnMinimize() {
    QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

void CMainViewerDlg::OnExit() {
    pages_.clear();
    displayFolders_.clear();
    // The program ends: no window is left to say that varn.ini kept what
    // it held.
    SaveSettings().ignore(host::Because::NobodyToTell);
    CloseShortcuts();
    for (QString* capture : {&captureBitmapPath_, &captureJpegPath_}) {
        if (capture->isEmpty() || !host::files::opensForReading(*capture))
            continue;
        if (!AskQuestion(QStringLiteral("Should the screen capture: ") + GetFileNamePart(*capture) +
                         QStringLiteral(" be deleted?   ")))
            continue;
        // The user asked for it gone: a capture that stays says so.
        if (!DeletePictureFile(*capture).ok()) {
            ReportDeletionFailure(*capture);
            continue;
        }
        capture->clear();
    }
    DeleteGeneratedPages();
    EndDialog(host::ui::IDOK);
}

void CMainViewerDlg::OnCancel() {
    // The old window had no close box, so only Exit ended it; on a Linux
    // desktop the window manager's close is how most people leave, and it
    // must not skip the settings, the capture question or the page clean-up.
    OnExit();
}

void CMainViewerDlg::DeleteGeneratedPages() {
    const QString folder = workFolder();
    // Only what this run wrote: the album player writes pages of these
    // names into the same folder.
    for (const char* name : kGeneratedPages)
        RemoveGeneratedPage(folder + QLatin1String(name));
    removableDrives_.clear();
}

void CMainViewerDlg::contextMenuEvent(QContextMenuEvent* event) {
    ShowWindowMenu(event->globalPos());
}

void CMainViewerDlg::ShowWindowMenu(const QPoint& globalPosition) {
    if (const int command = RunWindowMenu(this, globalPosition))
        OnSysCommand(command);
}

void CMainViewerDlg::OnSysCommand(int commandId) {
    if (!IsAboutBoxCommand(commandId))
        return;
    // Without a watched folder the box stays open whatever drive goes away.
    CAboutDlg about;
    about.DoModal();
}

// The start file ----------------------------------------------------------

void CMainViewerDlg::RunStartFile() {
    QString path = startFile_;
    if (path.endsWith(u'"'))
        path.chop(1);
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (!IsPictureFileName(path)) {
        ReportMessage(QStringLiteral("Unable to open: ") + HtmlEscape(GetFileNamePart(path)) +
                          QStringLiteral("<p>Supported Picture Formats: BMP, GIF, JPEG and PNG."),
                      QStringLiteral("Supported Picture Formats: BMP, GIF, JPEG and PNG.    "));
        OpenPictureBrowser();
        return;
    }
    pages_.assign(QStringList{path});
    ShowPicture(path);
    pages_.setIndex(0);
    UpdatePageLabel();
    OnFirst();
    EditCurrentPicture();
}
