#include "SearchProgress.h"

#include "CProgressPopupWnd.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

namespace {

// The pause after each step of the bar's sweep: ORVANE_SWEEP_PAUSE
// milliseconds when set, else 50, unless the program sets it.
int& sweepPause() {
    static int milliseconds = [] {
        bool ok = false;
        const int configured = qEnvironmentVariableIntValue("ORVANE_SWEEP_PAUSE", &ok);
        return ok && configured >= 0 ? configured : 50;
    }();
    return milliseconds;
}

const QString kIgnoring =
    QStringLiteral("\n\nIgnoring all folders in: Program Files, Windows and WinNT.");

} // namespace

SearchStep PopupStep(CProgressPopupWnd* popup) {
    if (!popup)
        return {};
    // Pumping after each of ten thousand folders took longer than listing
    // them, and the screen is not redrawn more often than once a frame anyway.
    auto sincePump = std::make_shared<QElapsedTimer>();
    sincePump->start();
    return [popup, sincePump] {
        popup->StepIt();
        if (sincePump->elapsed() >= 15) {
            popup->PeekAndPump(true);
            sincePump->restart();
        }
    };
}

void SearchProgress::SetSweepPause(int milliseconds) {
    sweepPause() = milliseconds;
}

SearchProgress::SearchProgress(QWidget* owner, CProgressPopupWnd* popup)
    : popup_(popup), shown_(popup->Create(owner, QStringLiteral("Orvane"), true)) {}

int SearchProgress::CountFirst(FolderSearch& search, const QString& root) {
    if (!shown_)
        return 0;
    popup_->SetPercentMode(false);
    popup_->SetText(QStringLiteral("Analyzing drive and searching for pictures...") + kIgnoring);
    const int folders = search.countFolders(root, PopupStep(popup_));
    // The bar itself, past the popup's count: the sweep shows the count done.
    for (int position = 90; position <= 100; ++position) {
        popup_->ShowBarPosition(position);
        popup_->Wait(sweepPause());
    }
    popup_->SetPercentMode(true);
    popup_->SetRange(0, folders, 1);
    popup_->SetPos(0);
    popup_->SetText(QStringLiteral("Processing all pictures as defined in filters...") + kIgnoring);
    return folders;
}

SearchStep SearchProgress::WalkStep() const {
    return PopupStep(shown_ ? popup_ : nullptr);
}

void SearchProgress::Finish() {
    popup_->DestroyWindow();
    shown_ = false;
}
