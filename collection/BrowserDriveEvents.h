#pragma once

#include "KnownDrives.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the drive events ask of the picture browser.
class DriveEventBrowser {
public:
    // Which question led to a transfer: a new drive's, or the one Cancel puts
    // again after it was answered No.
    enum class TransferAsked { ForNewDrive, AtCancel };

    virtual ~DriveEventBrowser() = default;
    // A Yes/No question; true for Yes.
    virtual bool Ask(const QString& question) = 0;
    // A search of the drive that replaces the collection.
    virtual void SearchDrive(const QString& root) = 0;
    // The pictures the list shows and the folder they are in.
    virtual int PictureCount() const = 0;
    virtual QString Bookmark() const = 0;
    virtual QString SearchRoot() const = 0;
    virtual void ReportDriveGone(const QString& root) = 0;
    // Asks for another drive or folder and searches it.
    virtual void SearchChosenFolder() = 0;
    virtual void TransferPictures(const QString& source, TransferAsked asked) = 0;
};

// What the browser is doing when drives come or go.
enum class BrowserActivity {
    Idle,
    Busy,    // a nested window or a long command runs
    Burning, // the CD/DVD wizard runs: discs come and go without a word
};

// The picture browser's removable drives while it runs: the known drives
// follow every arrival and removal at once; a new drive is offered for a
// search and then for a transfer of its pictures, and the loss of the search
// root's drive asks for another place to search.
//
// The questions wait while the browser is busy: a search started beneath an
// open window would change the collection and the list that window works
// on (the row Delete asked about, the picture an edit session saves). They
// are asked, in the order the drives came and went, once the browser is
// idle again, each as if its drive had just come or gone: a drive that went
// again meanwhile is not offered, and a search root that has changed or
// whose drive came back is not reported.
class BrowserDriveEvents {
public:
    explicit BrowserDriveEvents(KnownDrives& known) : known_(known) {}

    // The drives of one broadcast came or went. While the browser is idle
    // the questions are asked at once.
    void OnDrivesChanged(DriveChange change, const QStringList& roots, BrowserActivity activity,
                         DriveEventBrowser& browser);
    // The browser is idle again: the questions that waited are asked.
    void OnIdle(DriveEventBrowser& browser);
    // At Cancel: the transfer question that was answered No is put again.
    void AskPendingTransfer(DriveEventBrowser& browser);

    bool hasWaitingQuestions() const { return !waiting_.isEmpty(); }
    // False while a transfer question answered No waits for Cancel.
    bool transferSettled() const { return transferSettled_; }
    // The folder that waiting transfer question is about.
    QString pendingTransferSource() const { return pendingSource_; }

private:
    struct Waiting {
        DriveChange change;
        QString root;
    };
    void OfferNewDrive(const QString& root, DriveEventBrowser& browser);
    void ReportLostSearchRoot(const QString& root, DriveEventBrowser& browser);

    KnownDrives& known_;
    QList<Waiting> waiting_;
    // Set while the questions are asked: drives that come or go meanwhile
    // wait for the ones before them.
    bool asking_ = false;
    bool transferSettled_ = true;
    QString pendingSource_;
};
