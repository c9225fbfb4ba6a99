// The picture browser's removable drives: the drives it knows, which are the
// main window's, and what it asks as drives come and go while it runs.

#include "BurnWizardRun.h"
#include "Busy.h"
#include "CPictureBrowserDlg.h"
#include "HtmlMessage.h"
#include "RemovableMedia.h"

namespace {

// The browser as the drive events see it.
class BrowserForDriveEvents final : public DriveEventBrowser {
public:
    explicit BrowserForDriveEvents(CPictureBrowserDlg& browser) : browser_(browser) {}

    bool Ask(const QString& question) override { return AskQuestion(question); }
    void SearchDrive(const QString& root) override { browser_.SearchDrive(root); }
    int PictureCount() const override { return browser_.pictures().count(); }
    QString Bookmark() const override { return browser_.GetViewerSettings().bookmark; }
    QString SearchRoot() const override { return browser_.GetViewerSettings().folder; }
    void ReportDriveGone(const QString& root) override { ReportDriveNoLongerAvailable(root); }
    void SearchChosenFolder() override { browser_.SearchChosenFolder(); }
    void TransferPictures(const QString& source, TransferAsked asked) override {
        // A new drive's pictures go into a folder that heads the saved
        // display-folder list, which is shown again.
        const FolderBoxRefill refill = asked == TransferAsked::ForNewDrive
                                           ? FolderBoxRefill::FromViewList
                                           : FolderBoxRefill::Kept;
        browser_.TransferPictures(source, refill);
    }

private:
    CPictureBrowserDlg& browser_;
};

} // namespace

bool CPictureBrowserDlg::IsKnownDrive(const QString& root) const {
    return knownDrives_.contains(root);
}

void CPictureBrowserDlg::UpdateKnownDrive(const QString& root, DriveChange change) {
    knownDrives_.update(root, change);
}

bool CPictureBrowserDlg::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    if (const std::optional<DriveChange> change = VolumeChangeOf(broadcast)) {
        const BrowserActivity activity = IsBurning() ? BrowserActivity::Burning
                                         : busy_     ? BrowserActivity::Busy
                                                     : BrowserActivity::Idle;
        // What is asked at once opens windows of the browser's.
        const Busy busy(busy_);
        BrowserForDriveEvents browser(*this);
        driveEvents_.OnDrivesChanged(*change, driveRootsFromMask(broadcast.unitMask), activity,
                                     browser);
    }
    // The broadcast goes on to the window's default handling either way.
    return false;
}

bool CPictureBrowserDlg::IsBurning() const {
    return burning || BurnWizardRun::any();
}

void CPictureBrowserDlg::AskWaitingDriveQuestions() {
    if (busy_ || IsBurning() || isEnded() || !driveEvents_.hasWaitingQuestions())
        return;
    // The questions, the search and Transfer Pictures are windows of the
    // browser's too.
    const Busy busy(busy_);
    BrowserForDriveEvents browser(*this);
    driveEvents_.OnIdle(browser);
}

void CPictureBrowserDlg::AskPendingTransfer() {
    const Busy busy(busy_);
    BrowserForDriveEvents browser(*this);
    driveEvents_.AskPendingTransfer(browser);
}

void CPictureBrowserDlg::RunCommand(void (CPictureBrowserDlg::*command)()) {
    (this->*command)();
    // What drives did while the command's windows were open is asked now
    // that the browser is itself again.
    AskWaitingDriveQuestions();
}
