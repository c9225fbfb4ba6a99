/*
 * Turns drive arrivals and removals into questions for the browser, through a queue that
 * OnDrivesChanged fills and OnIdle empties. Each entry is checked against the known drives again
 * when its turn comes, not when it was queued. A transfer answered No leaves its source in
 * pendingSource_, which AskPendingTransfer takes up later. asking_ keeps one question from
 * starting another beneath it.
 */
#include "BrowserDriveEvents.h"

#include "Busy.h"

void BrowserDriveEvents::OnDrivesChanged(DriveChange change, const QStringList& roots,
                                         BrowserActivity activity, DriveEventBrowser& browser) {
    // Runs before the Burning check, so the known drives stay current during a burn though no
    // question is queued.
    const QStringList changed = known_.follow(change, roots);
    if (activity == BrowserActivity::Burning)
        return;
    // An arrival asks only about drives not known before; a removal looks at
    // every drive it names, known or not, for the search root's.
    for (const QString& root : change == DriveChange::Arrived ? changed : roots)
        waiting_.append({change, root});
    if (activity == BrowserActivity::Idle)
        OnIdle(browser);
}

void BrowserDriveEvents::OnIdle(DriveEventBrowser& browser) {
    if (asking_)
        return;
    const Busy asking(asking_);
    // An entry leaves the list before its question is put. A drive event during that question is
    // appended, its nested OnIdle returns at once, and this loop reaches it in turn.
    while (!waiting_.isEmpty()) {
        const Waiting next = waiting_.takeFirst();
        if (next.change == DriveChange::Arrived)
            OfferNewDrive(next.root, browser);
        else
            ReportLostSearchRoot(next.root, browser);
    }
}

void BrowserDriveEvents::OfferNewDrive(const QString& root, DriveEventBrowser& browser) {
    if (!known_.contains(root))
        return;
    if (!browser.Ask(QStringLiteral("Do you want to search for pictures on ") + root +
                     QStringLiteral("?    ")))
        return;
    browser.SearchDrive(root);
    if (browser.PictureCount() <= 0)
        return;
    // Read once, so the question, the transfer and the pending source all name the same folder.
    const QString source = browser.Bookmark();
    if (browser.Ask(QStringLiteral("Do you also want to transfer pictures to your computer?    "
                                   "\nFrom: ") +
                    source + QStringLiteral("   "))) {
        transferSettled_ = true;
        pendingSource_.clear();
        browser.TransferPictures(source, DriveEventBrowser::TransferAsked::ForNewDrive);
    } else {
        // One source is kept: a later No replaces it.
        transferSettled_ = false;
        pendingSource_ = source;
    }
}

void BrowserDriveEvents::ReportLostSearchRoot(const QString& root, DriveEventBrowser& browser) {
    // Only the search root itself: a folder below the drive's root is left
    // for the next search to find gone.
    if (browser.SearchRoot() != root || known_.contains(root))
        return;
    browser.ReportDriveGone(root);
    browser.SearchChosenFolder();
}

void BrowserDriveEvents::AskPendingTransfer(DriveEventBrowser& browser) {
    if (transferSettled_)
        return;
    // Drive events during this question only queue up, since OnIdle returns while asking_ is set.
    const Busy asking(asking_);
    const QString source = pendingSource_;
    if (!browser.Ask(QStringLiteral("Do you want to transfer pictures to your computer?    "
                                    "\nFrom: ") +
                     source + QStringLiteral("   ")))
        return;
    browser.TransferPictures(source, DriveEventBrowser::TransferAsked::AtCancel);
    transferSettled_ = true;
    pendingSource_.clear();
}
