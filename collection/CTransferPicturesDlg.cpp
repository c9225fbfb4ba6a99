/*
 * Drives the transfer dialog, from choosing a source and a destination through copying to deleting
 * the pictures on either side. The source is the base class's watchedFolder_; its listing in
 * sourcePictures_, together with destination_ and prefix_, is what OnTransfer hands to transfer_.
 * That one PictureTransfer lives as long as the dialog, because OnDeleteSourcePictures later asks
 * it which source pictures have a copy. Handlers change the members first and then call
 * EnableTransfer and MembersToControls where the buttons, path fields or rename box have to
 * follow. The caller learns the outcome from the changed flag and the destination.
 */
#include "CTransferPicturesDlg.h"

#include "FolderEmptying.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "NoteEdit.h"
#include "PictureCopy.h"
#include "ResultList.h"
#include "ShownNames.h"
#include "StorableNames.h"
#include "ToolDestination.h"
#include "WaitCursor.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kPathLimit = 500;

// Each message has an HTML form first and a plain form second; OnDeleteSourcePictures also takes
// the two apart to append the number of pictures that remain.
const MessageText kSourceDeleteFailed = {
    "Folder does not contain pictures or the drive is read only.   ",
    "Folder does not contain pictures or the drive is read only.   "};
const MessageText kDestinationDeleteFailed = {
    "Folder does not contain pictures or the drive is read only.   ",
    "Folder does not contain pictures or the drive is read only..   "};
const MessageText kNoPictures = {
    "This folder does not have any pictures.<p> Please choose another folder.",
    "This folder does not have any pictures.\n   Please choose another folder.   "};

// The place of one button in the upper part of the dialog. The height is not stored, since
// createControls gives them all 14.
struct ButtonPlace {
    const char* text;
    int id;
    int x, y, width;
};
// Two captions are the same, so the id is what tells the source's Delete Pictures from the
// destination's.
const ButtonPlace kButtons[] = {
    {"Get Pictures", CTransferPicturesDlg::IDC_GET_PICTURES, 7, 7, 66},
    {"Delete Pictures", CTransferPicturesDlg::IDC_DELETE_SOURCE, 77, 7, 66},
    {"Set Destination", CTransferPicturesDlg::IDC_SET_DESTINATION, 7, 45, 66},
    {"Delete Pictures", CTransferPicturesDlg::IDC_DELETE_DESTINATION, 77, 45, 66},
};

// Read only, so a path can enter the dialog only through the folder pickers or the caller, not by
// typing.
QLineEdit* pathEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kPathLimit);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CTransferPicturesDlg::CTransferPicturesDlg(const ViewerSettingsStore& storedSettings,
                                           QWidget* parent)
    : CWatchingDialog(RemovalTest::FirstThree, parent), pictureFilter_(storedSettings) {
    setWindowTitle(QStringLiteral("Transfer Pictures"));
    setTemplateSize(486, 278);
    setFixedSize(size());
    createControls();
}

void CTransferPicturesDlg::createControls() {
    for (const ButtonPlace& button : kButtons)
        placeControl(new QPushButton(QString::fromLatin1(button.text), this), button.id, button.x,
                     button.y, button.width, 14);
    sourceEdit_ = placeControl(pathEdit(this), IDC_SOURCE, 7, 25, 472, 14);
    renameBox_ = placeControl(new QCheckBox(QStringLiteral("Rename Transferred Pictures"), this),
                              IDC_RENAME, 149, 47, 130, 10);
    destinationEdit_ = placeControl(pathEdit(this), IDC_DESTINATION, 7, 63, 472, 14);
    resultList_ = placeControl(
        new ResultList(this, {{QStringLiteral("Picture"), 620}, {QStringLiteral("Status"), 80}}),
        IDC_RESULTS, 7, 83, 472, 150);
    statusLine_ =
        placeControl(MakeNoteEdit(this, QString(), 100, kNoteBlue), IDC_STATUS, 7, 240, 200, 10);
    progress_ = placeControl(MakeProgressBar(this), IDC_PROGRESS, 210, 239, 269, 12);
    const auto [transfer, help, close] =
        host::ui::placeButtonRow(this, 257,
                                 {{QStringLiteral("Transfer Pictures"), IDC_TRANSFER, 7, 80},
                                  {QStringLiteral("Help"), IDC_HELP_BUTTON, 218},
                                  {QStringLiteral("Close"), IDC_CLOSE, 429}});
    connect(transfer, &QPushButton::clicked, this, [this] { OnTransfer(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The buttons from kButtons have no member pointers, so they are looked up by id, which works
    // only after the loop above has placed them.
    connect(control<QPushButton>(IDC_GET_PICTURES), &QPushButton::clicked, this,
            [this] { OnGetPictures(); });
    connect(control<QPushButton>(IDC_DELETE_SOURCE), &QPushButton::clicked, this,
            [this] { OnDeleteSourcePictures(); });
    connect(control<QPushButton>(IDC_SET_DESTINATION), &QPushButton::clicked, this,
            [this] { OnSetDestination(); });
    connect(control<QPushButton>(IDC_DELETE_DESTINATION), &QPushButton::clicked, this,
            [this] { OnDeleteDestinationPictures(); });
    // The toggled signal also fires when code changes the box, which is why the other methods set
    // it with setCheckedQuietly.
    connect(renameBox_, &QCheckBox::toggled, this, [this] { OnRename(); });
}

// Brings both path fields and the rename box in line with the members. The box is set quietly, as
// OnRename calls this method and would otherwise be entered again by its own update.
void CTransferPicturesDlg::MembersToControls() {
    sourceEdit_->setText(ShownName(watchedFolder_));
    destinationEdit_->setText(ShownName(destination_));
    host::ui::setCheckedQuietly(renameBox_, renameFlag_ != 0);
}

// Repaints at once, because a transfer holds the thread and the event loop would not draw the new
// text until it ended.
void CTransferPicturesDlg::SetStatus(const QString& text) {
    statusLine_->setText(text);
    statusLine_->repaint();
}

// A transfer needs a source, a destination and at least one listed picture; whenever one of these
// changes, this has to be called again.
void CTransferPicturesDlg::EnableTransfer() {
    control(IDC_TRANSFER)
        ->setEnabled(!watchedFolder_.isEmpty() && !destination_.isEmpty() &&
                     !sourcePictures_.isEmpty());
}

bool CTransferPicturesDlg::OnInitDialog() {
    SetStatus(QStringLiteral("Ready..."));
    setWindowTitle(QStringLiteral("Transfer Pictures From CDs, DVDs, Removable Drives, Memory "
                                  "Cards and Digital Cameras:   current filter - ") +
                   pictureTypes_);
    control(IDC_TRANSFER)->setEnabled(false);
    // Stays disabled until OnGetPictures finds pictures or a transfer has run.
    control(IDC_DELETE_SOURCE)->setEnabled(false);
    const ToolDestination dated = MakeDatedDestination(destination_);
    destination_ = dated.destination;
    fallback_ = dated.fallback;
    // The caller may have set a source before opening the dialog. It is listed before
    // EnableTransfer, which reads the list as well as the destination set just above.
    if (!watchedFolder_.isEmpty())
        ListSourcePictures();
    EnableTransfer();
    MembersToControls();
    return true;
}

void CTransferPicturesDlg::ListSourcePictures() {
    // The leading colons are needed: the member of the same name hides the free function, so an
    // unqualified call would not compile.
    sourcePictures_ = ::ListSourcePictures(watchedFolder_, pictureTypes_, pictureFilter_);
}

void CTransferPicturesDlg::OnGetPictures() {
    const QString chosen = host::ui::pickFolder(QStringLiteral("Select Transfer From Location..."));
    // A cancelled or refused choice leaves the earlier source, its list and the buttons as they
    // were.
    if (chosen.isEmpty() || !AcceptChosenPath(chosen))
        return;
    sourcePictures_.clear();
    watchedFolder_ = chosen;
    progress_->setValue(0);
    ListSourcePictures();
    if (sourcePictures_.isEmpty()) {
        ReportMessage(kNoPictures);
        // A folder without pictures is not kept as the source: the path field goes blank, and the
        // handlers that need a source stop at their first check.
        watchedFolder_.clear();
        control(IDC_DELETE_SOURCE)->setEnabled(false);
        control(IDC_TRANSFER)->setEnabled(false);
    } else {
        control(IDC_DELETE_SOURCE)->setEnabled(true);
        EnableTransfer();
    }
    MembersToControls();
}

void CTransferPicturesDlg::OnSetDestination() {
    const std::optional<QString> chosen =
        ChooseDestination(QStringLiteral("Select Transfer To Location..."), fallback_);
    if (!chosen)
        return;
    destination_ = *chosen;
    progress_->setValue(0);
    EnableTransfer();
    MembersToControls();
}

void CTransferPicturesDlg::OnTransfer() {
    // OnOK leads here too, so the conditions of EnableTransfer are checked again. They also keep
    // the progress range above 0 to 0, which QProgressBar shows as a busy indicator.
    if (watchedFolder_.isEmpty() || destination_.isEmpty() || sourcePictures_.isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("Are you sure you want copy all pictures?    \n\nFrom: \t") +
                     ShownName(watchedFolder_) + QStringLiteral("\nTo: \t") +
                     ShownName(destination_) + QStringLiteral("    ")))
        return;
    PictureTransfer::Outcome outcome;
    {
        WaitCursor wait;
        progress_->setRange(0, int(sourcePictures_.size()));
        progress_->setValue(0);
        resultList_->Clear();
        RunRedraw redraw(resultList_, progress_);
        // Run reports each picture through the callback, whose index counts from 0: for three
        // pictures, indexes 0, 1 and 2 move the bar to 1, 2 and 3. An empty prefix_ stands for no
        // renaming, since OnRename keeps renameFlag_ and prefix_ in step.
        outcome =
            transfer_.Run(sourcePictures_, destination_, prefix_, [&](int index, bool copied) {
                resultList_->AppendRow({sourcePictures_[index], copied ? QStringLiteral("Success")
                                                                       : QStringLiteral("Fail")});
                // The status changes at the second picture, so a transfer of a single one goes
                // straight to the closing text.
                if (index == 1)
                    SetStatus(QStringLiteral("Transfering Files..."));
                redraw.Step(index + 1);
            });
        redraw.Now(int(sourcePictures_.size()));
        SetStatus(QStringLiteral("Done..."));
    }
    const QString count = TransferCountText(outcome.succeeded, outcome.failed > 0);
    // When the run stopped for lack of room, the count is followed by how many pictures were not
    // copied and the first of them.
    if (outcome.full) {
        const auto text = [&](const QString& first) {
            return count + QStringLiteral("<p>") +
                   FullStopText(destination_, outcome.full->notCopied, first,
                                QStringLiteral("copied"));
        };
        ReportMessage(text(HtmlEscape(outcome.full->firstNotCopied)),
                      text(ShownName(outcome.full->firstNotCopied)));
    } else {
        ReportMessage(count, count);
    }
    progress_->setValue(0);
    changed = 1;
    control(IDC_DELETE_SOURCE)->setEnabled(true);
}

// Deletes in two stages: pictures with a matching copy go after the first question, the others
// only after a second one. The result is then judged by counting the folder again. Say 7 of 10
// have a copy: a no to the second question deletes 7 and leaves 3, which is the last case below; a
// yes that removes all 10 leaves 0 and reports an emptied folder.
void CTransferPicturesDlg::OnDeleteSourcePictures() {
    if (watchedFolder_.isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("Are you sure you want to delete all pictures from:    \n") +
                     ShownName(watchedFolder_) + QStringLiteral("?    ")))
        return;
    // Only pictures this opening copied, whose copies still hold the same
    // bytes, go without a further word: the others would be lost for good.
    const PictureTransfer::SourcePictures sorted = transfer_.SortSourcePictures(watchedFolder_);
    QStringList doomed = sorted.copied;
    if (!sorted.withoutCopy.isEmpty()) {
        const int n = int(sorted.withoutCopy.size());
        // The first arg call fills in the number, the second the two words, giving "1 picture of
        // this folder has" or "3 pictures of this folder have".
        if (AskQuestion(QStringLiteral("%1 %2 of this folder %3 no copy in:    \n")
                            .arg(n)
                            .arg(n == 1 ? QStringLiteral("picture") : QStringLiteral("pictures"),
                                 n == 1 ? QStringLiteral("has") : QStringLiteral("have")) +
                        ShownName(destination_) +
                        QStringLiteral("\n\nDelete %1 all the same?    ")
                            .arg(n == 1 ? QStringLiteral("it") : QStringLiteral("them"))))
            doomed += sorted.withoutCopy;
    }
    int deleted = 0;
    {
        WaitCursor wait;
        deleted = DeletePictureFiles(doomed);
    }
    // Counted afresh from the folder instead of worked out from the deletions; if no count can be
    // had, 0 is used.
    const int left = CountFolderPictures(watchedFolder_).value_or(0);
    // The check on deleted keeps a folder that had no pictures to begin with from being reported
    // as emptied.
    if (left == 0 && deleted > 0) {
        ReportMessage(QStringLiteral("Folder was emptied successfully.   "),
                      QStringLiteral("Folder was emptied successfully.   "));
    } else if (deleted < doomed.size() || left == 0) {
        // Nothing there to delete, or pictures that would not go.
        const QString remain = RemainingPicturesText(left);
        if (remain.isEmpty())
            ReportMessage(kSourceDeleteFailed);
        else
            ReportMessage(QString::fromLatin1(kSourceDeleteFailed.html) + QStringLiteral("<p>") +
                              remain,
                          QString::fromLatin1(kSourceDeleteFailed.plain) + u'\n' + remain +
                              QStringLiteral("   "));
    } else {
        // The pictures without a copy stayed, as the user chose.
        const QString done =
            sorted.copied.isEmpty()
                ? QStringLiteral("No picture was deleted.")
                : QStringLiteral("The pictures that were transferred were deleted.");
        ReportMessage(done + QStringLiteral("<p>") + RemainingPicturesText(left),
                      done + u'\n' + RemainingPicturesText(left) + QStringLiteral("   "));
    }
    // The list in sourcePictures_ was made before the deletion and may name files that are gone,
    // so the transfer is switched off.
    control(IDC_TRANSFER)->setEnabled(false);
    progress_->setValue(0);
    changed = 1;
}

void CTransferPicturesDlg::OnDeleteDestinationPictures() {
    if (destination_.isEmpty())
        return;
    // The helper gets the failure text to show; when it returns false, the progress bar and the
    // changed flag are left alone.
    if (!DeleteDestinationPictures(destination_, kDestinationDeleteFailed))
        return;
    progress_->setValue(0);
    changed = 1;
}

// Keeps one rule on every path: renameFlag_ is 1 exactly when prefix_ is not empty. Without a
// source, or when the box is unticked, both are reset.
void CTransferPicturesDlg::OnRename() {
    if (watchedFolder_.isEmpty()) {
        renameFlag_ = 0;
        prefix_.clear();
        host::ui::setCheckedQuietly(renameBox_, false);
        const QString text = QStringLiteral("Please select pictures location first.   ");
        ReportMessage(text, text);
        return;
    }
    if (!renameBox_->isChecked()) {
        renameFlag_ = 0;
        prefix_.clear();
        MembersToControls();
        return;
    }
    prefix_ = AskPrefix(this, watchedFolder_);
    // An empty answer counts as no renaming, and MembersToControls then unticks the box the user
    // had just ticked.
    renameFlag_ = prefix_.isEmpty() ? 0 : 1;
    MembersToControls();
}

void CTransferPicturesDlg::OnHelp() {
    ShowHelpPage(
        QStringLiteral("Transfer Pictures"),
        {{QStringLiteral("black"),
          QStringLiteral(
              "Use Transfer Pictures to move pictures from CD, DVD and/or any other removable "
              "drive, including memory card readers and digital cameras to your PC. First "
              "navigate to the pictures you want to transfer by using the Get Pictures button. To "
              "set your destination folder, use the Set Destination button. Finally click on the "
              "Transfer Pictures button. Keep in mind that Transfer Pictures will not transfer a "
              "picture with the same name as a picture in your destination folder.")},
         {QStringLiteral("red"),
          QStringLiteral("Tip: to rename your pictures from something like DSC00001.jpg to "
                         "2005Vacation1.jpg use Rename Transferred Pictures option.")}},
        840, 350);
}

// Empties the picture list but keeps destination_, which the caller can still read through
// GetDestinationFolder after the dialog has closed.
void CTransferPicturesDlg::OnCancel() {
    sourcePictures_.clear();
    resultList_->Clear();
    EndDialog(host::ui::IDCANCEL);
}

// Tells the user which drive went before closing, since nothing on the source can be read any
// more.
void CTransferPicturesDlg::OnWatchedVolumeRemoved() {
    const QString gone = removedRoot() + QStringLiteral(" is no longer available.   ");
    ReportMessage(gone, gone);
    OnCancel();
}
