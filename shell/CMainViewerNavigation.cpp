// The main window's page list: listing a folder, moving through the list,
// the enabling of the row, Picture Navigation, the open-file command, the
// slide show and the page view's navigation requests.

#include "Busy.h"
#include "CHoverBitmapButton.h"
#include "CMainViewerDlg.h"
#include "CPictureFilter.h"
#include "CPictureNavigationDlg.h"
#include "CRecentFolders.h"
#include "CSlideShowSettingsDlg.h"
#include "CWebBrowser2.h"
#include "HtmlMessage.h"
#include "PageGuard.h"
#include "PictureList.h"
#include "StorableNames.h"
#include "ViewerMessages.h"
#include "files/Files.h"
#include "ui/MessageBox.h"
#include "ui/QueuedCalls.h"

#include <QGuiApplication>
#include <QLabel>
#include <algorithm>

namespace {

void reportSelectMultiplePictures() {
    ReportMessage(viewermessages::kSelectMultiplePictures);
}

} // namespace

// The page list -----------------------------------------------------------

bool CMainViewerDlg::ScanFolder(const QString& folder) {
    // The filter as it stands now: the browser sets keywords and the filter
    // dialog changes search.ini while this window keeps running.
    pictureFilter_.reset();
    pictureFilter_ = std::make_unique<CPictureFilter>(ViewerSettingsFile());
    const std::optional<QStringList> pictures =
        ListFolderPictures(folder, settings_.filter, *pictureFilter_);
    if (!pictures)
        return false;
    pages_.append(*pictures);
    return true;
}

void CMainViewerDlg::ShowEntry(int index) {
    if (index >= 0 && index < pages_.count()) {
        ShowPicture(pages_.at(index));
        PrepareFollowingPicture(index);
    }
}

void CMainViewerDlg::ShowCurrentPicture() {
    ShowEntry(pages_.index());
    UpdatePageLabel();
    UpdateButtons();
}

void CMainViewerDlg::OnFirst() {
    if (pages_.isEmpty())
        return;
    zoom_.leaveCustomSize();
    ShowEntry(0);
    pages_.setIndex(0);
    UpdatePageLabel();
    UpdateButtons();
}

void CMainViewerDlg::OnPrevious() {
    if (!pages_.hasPrevious())
        return;
    zoom_.leaveCustomSize();
    pages_.setIndex(pages_.index() - 1);
    ShowCurrentPicture();
}

void CMainViewerDlg::OnNext() {
    if (!pages_.hasNext())
        return;
    zoom_.leaveCustomSize();
    pages_.setIndex(pages_.index() + 1);
    ShowCurrentPicture();
}

void CMainViewerDlg::OnLast() {
    if (pages_.count() - 1 <= 0)
        return;
    zoom_.leaveCustomSize();
    pages_.setIndex(pages_.count() - 1);
    ShowCurrentPicture();
}

void CMainViewerDlg::UpdatePageLabel() {
    if (pages_.count() == 1)
        pages_.setIndex(0);
    pageLabel_->setText(PageLabelText(pages_.count(), pages_.index()));
}

namespace {

void applyStates(const ViewerButtonStates& states,
                 const std::array<CHoverBitmapButton*, kViewerButtonCount>& buttons) {
    for (int i = 0; i < kViewerButtonCount; ++i)
        applyEnabling(buttons[i], states[i]);
}

} // namespace

void CMainViewerDlg::UpdateNavigationButtons() {
    // What holds whether the row shows or not.
    applyStates(ButtonStatesFor(pages_.count(), pages_.index(), true), buttons_);
}

void CMainViewerDlg::UpdateButtons() {
    applyStates(ButtonStatesFor(pages_.count(), pages_.index(), rowHidden_), buttons_);
    if (!rowHidden_ && pages_.count() > 0)
        FocusBrowser();
}

void CMainViewerDlg::JumpToPicture() {
    if (pages_.count() < 2) {
        reportSelectMultiplePictures();
        return;
    }
    CPictureNavigationDlg navigation;
    navigation.number = pages_.count();
    navigation.SetWatchedFolder(settings_.folder);
    if (navigation.DoModal() != host::ui::IDOK)
        return;
    ResetZoom();
    UpdatePageLabel();
    pages_.setIndex(navigation.number - 1);
    ShowCurrentPicture();
}

void CMainViewerDlg::OpenFiles() {
    CRecentFolders recent;
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Picture"),
        QStringLiteral("Picture (*.jpg)|*.jpg|Picture (*.gif)|*.gif|Picture (*.bmp)|*.bmp|"
                       "Picture (*.png)|*.png||"),
        recent.GetPictureFolder(), true);
    if (!chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), AcceptChosenPath)) {
        pages_.clear();
        for (const QString& path : chosen) {
            recent.SetPictureFolderFromPath(path);
            if (!IsPictureFileName(path))
                continue;
            // Pictures from another drive make that drive the one watched.
            if (path.left(3) != settings_.folder)
                settings_.folder = path.left(3);
            pages_.append(path);
        }
        pages_.setIndex(0);
        ResetZoom();
        OnFirst();
    }
    host::files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
}

// The slide show ----------------------------------------------------------

void CMainViewerDlg::OnSlideShowButton() {
    if (settingsOpen_)
        return;
    {
        const Busy busy(settingsOpen_);
        pages_.setIndex(0);
        StartSlideShow();
    }
    UpdateButtons();
}

void CMainViewerDlg::OnSlideShowKey() {
    if (pages_.count() < 2) {
        reportSelectMultiplePictures();
        return;
    }
    pages_.setIndex(0);
    StartSlideShow();
}

void CMainViewerDlg::StartSlideShow() {
    CSlideShowSettingsDlg settings;
    settings.SetWatchedFolder(settings_.folder);
    if (settings.DoModal() != host::ui::IDOK)
        return;
    const int seconds = settings.seconds;
    slideShow_.begin();
    CloseShortcuts();
    const QString reminder = QStringLiteral("Press ESC key to exit Slide Show.");
    if (!ShowHtmlMessage(reminder)) {
        host::ui::messageBox(reminder + QStringLiteral("   "), QStringLiteral("Reminder"),
                             host::ui::MessageIcon::Information);
    }
    HideCursor();
    ResetZoom();
    UpdatePageLabel();
    SetRowHidden(true);
    pages_.setIndex(0);
    ShowEntry(0);
    FocusBrowser();
    slideShow_.startTurning(seconds);
}

void CMainViewerDlg::OnTimer(int timerId) {
    if (timerId != kSlideShowTimer)
        return;
    pages_.setIndex(pages_.nextInCircle());
    ShowEntry(pages_.index());
    FocusBrowser();
}

void CMainViewerDlg::StopSlideShow() {
    slideShow_.stop();
    pages_.setIndex(0);
    ShowEntry(0);
    SetRowHidden(false);
    RestoreCursor();
    UpdateButtons();
    // Esc works at any time and always returns to the first picture; the
    // label must say so.
    UpdatePageLabel();
    FocusBrowser();
}

void CMainViewerDlg::HideCursor() {
    if (cursorHidden_)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursorHidden_ = true;
}

// Only a cursor this window hid is shown again, so an Esc outside a show
// cannot leave the next show with a visible cursor.
void CMainViewerDlg::RestoreCursor() {
    if (!cursorHidden_)
        return;
    QGuiApplication::restoreOverrideCursor();
    cursorHidden_ = false;
}

void CMainViewerDlg::UpdateCursor() {
    setCursor(browser_ && browser_->GetBusy() ? Qt::WaitCursor : Qt::ArrowCursor);
}

// Navigation requests -----------------------------------------------------

void CMainViewerDlg::OnBeforeNavigate2(const QString& url, bool* cancel) {
    if (PageGuardCancels(PageOwner::MainViewer, url)) {
        *cancel = true;
        return;
    }
    if (url.isEmpty() || !IsPictureFileName(url))
        return;
    // A picture dropped on the window becomes a list of one; its page takes
    // the picture's place in the view.
    *cancel = true;
    pages_.assign(QStringList{url});
    pages_.setIndex(0);
    UpdatePageLabel();
    host::ui::queueCall(this, [this] { OnFirst(); });
}
