#pragma once

#include "FolderSearch.h"

#include <QString>

class CProgressPopupWnd;
class QWidget;

// What a search of a drive or folder shows while it runs: a count of the
// folders it will visit (the caption counts them), the bar swept to its end,
// then the walk in percent of that count.
class SearchProgress {
public:
    // Creates the popup over the owner; a popup that cannot be created leaves
    // the search without progress.
    SearchProgress(QWidget* owner, CProgressPopupWnd* popup);

    bool shown() const { return shown_; }
    // The count with the popup counting, the sweep, and the popup set to
    // follow the walk. Returns the count; nothing is counted without a popup.
    int CountFirst(FolderSearch& search, const QString& root);
    // Steps the popup once for every folder the walk meets.
    SearchStep WalkStep() const;
    void Finish();

    // The pause after each of the eleven last steps of the bar's sweep
    // (ORVANE_SWEEP_PAUSE milliseconds, else 50, until set here).
    static void SetSweepPause(int milliseconds);

private:
    CProgressPopupWnd* popup_;
    bool shown_ = false;
};

// Steps the popup for every folder met, pumping now and then.
SearchStep PopupStep(CProgressPopupWnd* popup);
