/*
 * Runs the archive dialog: it has SmartArchive copy the filtered pictures of the caller's folders
 * into one run folder, then writes the log and lists the results. OnInitDialog has to come first,
 * since it turns the base path in destination_ into the dated one and sets the fallback for the
 * folder picker. OnArchive then replaces destination_ with the run folder, so the log path, the
 * path field and OnBurn work on that folder from there on. A drive removal that concerns the
 * search root or destination_ ends in OnCancel, which empties the shared state.
 */
#include "CSmartArchiveDlg.h"

#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "NoteEdit.h"
#include "ResultList.h"
#include "ShownNames.h"
#include "SmartArchive.h"
#include "ToolDestination.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "system/System.h"
#include "ui/DialogControls.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kPathLimit = 500;
constexpr std::chrono::seconds kReportPause(1);

// The first text is the HTML form of the message, the second the plain one.
const MessageText kNoDestination = {"Please select Archive Location first.",
                                    "Please enter Archive Location first.    "};
const MessageText kNothingToArchive = {"There are no files to archive.",
                                       "There are no files to archive.    "};

// A path may hold characters such as & that mean something in HTML, so that form gets it escaped,
// while the plain form takes what ShownName gives.
void reportWithPath(const QString& before, const QString& path, const QString& after) {
    ReportMessage(before + HtmlEscape(path) + after, before + ShownName(path) + after);
}

} // namespace

CSmartArchiveDlg::CSmartArchiveDlg(const ViewerSettingsStore& storedSettings, QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), pictureFilter_(storedSettings) {
    setWindowTitle(QStringLiteral("Smart Archive"));
    setTemplateSize(412, 222);
    setFixedSize(size());
    createControls();
}

void CSmartArchiveDlg::createControls() {
    auto* setDestination = placeControl(new QPushButton(QStringLiteral("Set Destination"), this),
                                        IDC_SET_DESTINATION, 7, 7, 66, 14);
    destinationEdit_ = placeControl(new QLineEdit(this), IDC_DESTINATION, 77, 7, 328, 14);
    destinationEdit_->setMaxLength(kPathLimit);
    destinationEdit_->setReadOnly(true);
    resultList_ = placeControl(
        new ResultList(this, {{QStringLiteral("Picture"), 510}, {QStringLiteral("Status"), 80}}),
        IDC_RESULTS, 7, 27, 398, 150);
    statusLine_ =
        placeControl(MakeNoteEdit(this, QString(), 100, kNoteBlue), IDC_STATUS, 7, 184, 160, 10);
    progress_ = placeControl(MakeProgressBar(this), IDC_PROGRESS, 170, 183, 235, 12);
    const auto [archive, burn, close] =
        host::ui::placeButtonRow(this, 201,
                                 {{QStringLiteral("Archive Pictures"), IDC_ARCHIVE, 7, 70},
                                  {QStringLiteral("Burn CD/DVD"), IDC_BURN, 176, 60},
                                  {QStringLiteral("Close"), IDC_CLOSE, 355}});
    connect(archive, &QPushButton::clicked, this, [this] { OnArchive(); });
    connect(burn, &QPushButton::clicked, this, [this] { OnBurn(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(setDestination, &QPushButton::clicked, this, [this] { OnSetDestination(); });
}

// Repaints at once, because OnArchive keeps the thread busy and an ordinary update would wait for
// the event loop.
void CSmartArchiveDlg::SetStatus(const QString& text) {
    statusLine_->setText(text);
    statusLine_->repaint();
}

bool CSmartArchiveDlg::OnInitDialog() {
    SetStatus(QStringLiteral("Ready..."));
    // There is no archive to burn until OnArchive has finished a run, which then swaps the states
    // of the two buttons.
    control(IDC_BURN)->setEnabled(false);
    const ToolDestination dated = MakeDatedDestination(destination_);
    destination_ = dated.destination;
    fallback_ = dated.fallback;
    destinationEdit_->setText(ShownName(destination_));
    return true;
}

void CSmartArchiveDlg::OnSetDestination() {
    const std::optional<QString> chosen =
        ChooseDestination(QStringLiteral("Select Archive Location..."), fallback_);
    if (!chosen)
        return;
    destination_ = *chosen;
    destinationEdit_->setText(ShownName(destination_));
}

void CSmartArchiveDlg::OnArchive() {
    if (destination_.isEmpty()) {
        ReportMessage(kNoDestination);
        return;
    }
    // The caller sets folderCount apart from folders_, and it becomes the range of the progress
    // bar; with 0 a QProgressBar shows a busy indicator instead of steps. With three folders and a
    // folderCount of 3, the loop below steps to 1, 2 and 3.
    if (folders_.isEmpty() || folderCount == 0) {
        ReportMessage(kNothingToArchive);
        return;
    }
    // An earlier archive in the destination (the same day's, say) is never
    // written over: the run takes a folder of its own beside it, made only
    // once the user agreed.
    const QString runFolder = ArchiveRunFolder(destination_);
    progress_->setRange(0, folderCount);
    progress_->setValue(0);
    if (!AskQuestion(
            QStringLiteral("Are you sure you want to archive all your pictures?    \n\nArchive "
                           "Destination: ") +
            ShownName(runFolder) + QStringLiteral("    ")))
        return;
    // A folder that exists already is used as it is. If creation fails, destination_ still holds
    // the earlier choice, so the user can set another and try again.
    if (!host::files::isFolder(runFolder) && !host::files::createFolder(runFolder).ok()) {
        const QString refused = ReadOnlyDestinationText(runFolder);
        ReportMessage(refused, refused);
        return;
    }
    // Has to precede the SmartArchive below, which is given destination_ as its target.
    destination_ = runFolder;
    destinationEdit_->setText(ShownName(destination_));

    // The run and the log's status live outside the block, because the messages after it still
    // read them.
    SmartArchive run(pictureFilter_, pictureTypes_, destination_);
    host::Status logged;
    {
        WaitCursor wait;
        RunRedraw redraw(resultList_, progress_);
        SetStatus(QStringLiteral("Collecting Files..."));
        redraw.Now(1);
        for (int i = 0; i < folders_.size(); ++i) {
            run.ArchiveFolder(folders_[i]);
            if (i == 0)
                SetStatus(QStringLiteral("Archiving Files..."));
            redraw.Step(i + 1);
        }
        redraw.Now(folderCount);
        resultList_->Clear();

        const std::vector<SmartArchive::Result>& results = run.results();
        // The bar serves a second pass with one step for each result instead of each folder, so it
        // starts again from 0.
        progress_->setValue(0);
        progress_->setRange(0, int(results.size()));
        SetStatus(QStringLiteral("Creating Report..."));
        // Long enough to be read however fast the report is written; the
        // status line is drawn already.
        host::system::pause(kReportPause);
        // A failed write is only remembered here: the rows are still listed, and the message about
        // it comes last.
        logged = host::files::writeTextFile(SmartArchive::LogPath(destination_),
                                            SmartArchive::LogText(results));
        for (size_t i = 0; i < results.size(); ++i) {
            resultList_->AppendRow({results[i].path, results[i].copied ? QStringLiteral("Success")
                                                                       : QStringLiteral("Fail")});
            redraw.Step(int(i) + 1);
        }
        redraw.Now(0);
        SetStatus(QStringLiteral("Finished..."));
    }
    destinationEdit_->setText(ShownName(destination_));
    control(IDC_ARCHIVE)->setEnabled(false);
    // Burning is offered even when some copies failed or the log could not be written.
    control(IDC_BURN)->setEnabled(true);

    if (const std::optional<FullStop>& full = run.full()) {
        const auto text = [&](const QString& first) {
            return FullStopText(destination_, full->notCopied, first, QStringLiteral("archived"));
        };
        ReportMessage(text(HtmlEscape(full->firstNotCopied)),
                      text(ShownName(full->firstNotCopied)));
    }
    if (!logged.ok())
        reportWithPath(QStringLiteral("Unable to write the report "),
                       SmartArchive::LogPath(destination_), QStringLiteral("   "));
}

void CSmartArchiveDlg::OnBurn() {
    if (burnFolder)
        burnFolder(this, destination_);
}

// Because destination_ is cleared, destination() returns an empty string once the dialog has
// closed this way.
void CSmartArchiveDlg::OnCancel() {
    destination_.clear();
    folders_.clear();
    resultList_->Clear();
    EndDialog(host::ui::IDCANCEL);
}

// Returns true only for a removal that concerns neither path; other events, and removals that
// close the dialog, give false.
bool CSmartArchiveDlg::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    if (broadcast.event != host::ui::DBT_DEVICEREMOVECOMPLETE)
        return false;
    const QStringList roots = driveRootsFromMask(broadcast.unitMask);
    // The search root's drive closes the dialog without a word; the archive
    // destination's says so first.
    if (removalConcerns(RemovalTest::Root, watchedFolder_, roots, {})) {
        OnCancel();
        return false;
    }
    if (removalConcerns(RemovalTest::FirstThree, destination_, roots, {})) {
        // Built before OnCancel, which clears destination_. For a destination on drive C the first
        // three characters are the letter, the colon and the backslash.
        const QString gone = destination_.left(3) + QStringLiteral(" is no longer available.   ");
        ReportMessage(gone, gone);
        OnCancel();
        return false;
    }
    return true;
}
