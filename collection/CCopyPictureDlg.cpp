/*
 * Copies one picture into a destination folder, and can empty that folder on request. The picture
 * has to be set before the dialog opens, because OnInitDialog builds the caption from it and
 * disables the buttons when there is none. OnSetDestination and OnRenamePicture only prepare
 * destination_, newName_ and renameFlag_; OnOK joins them into the target path, copies, reports
 * the outcome and closes the dialog. The members hold the real state, and MembersToControls shows
 * it.
 */
#include "CCopyPictureDlg.h"

#include "CNewPictureNameDlg.h"
#include "CRecentFolders.h"
#include "FolderEmptying.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "NoteEdit.h"
#include "PathParts.h"
#include "PictureCopy.h"
#include "ShownNames.h"
#include "StorableNames.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kDestinationLimit = 500;
constexpr int kLabelLimit = 10;

// The messages of this dialog read the same in both forms; the HTML form
// escapes the file name, which comes from the user's folders.
void report(const QString& name, const QString& before, const QString& after) {
    // Only the name is escaped. The texts before and after it go into the HTML form as they are,
    // so they have to be free of characters that HTML treats as markup.
    ReportMessage(before + HtmlEscape(name) + after, before + name + after);
}

} // namespace

CCopyPictureDlg::CCopyPictureDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), renameBox_(new QCheckBox(this)),
      destinationEdit_(new QLineEdit(this)),
      toLabel_(MakeNoteEdit(this, QStringLiteral("To:"), kLabelLimit, kNoteBlue)) {
    setWindowTitle(QStringLiteral("Copy Picture To Another Location"));
    setTemplateSize(300, 50);
    setFixedSize(size());

    placeControl(toLabel_, IDC_TO_LABEL, 7, 9, 16, 11);

    placeControl(destinationEdit_, IDC_DESTINATION, 25, 7, 268, 14);
    destinationEdit_->setMaxLength(kDestinationLimit);
    destinationEdit_->setReadOnly(true);

    auto* setDestination = placeControl(new QPushButton(QStringLiteral("Set Destination"), this),
                                        IDC_SET_DESTINATION, 7, 29, 66, 14);
    auto* deletePictures = placeControl(new QPushButton(QStringLiteral("Delete Pictures"), this),
                                        IDC_DELETE_PICTURES, 77, 29, 66, 14);
    placeControl(renameBox_, IDC_RENAME_PICTURE, 149, 31, 76, 10);
    renameBox_->setText(QStringLiteral("Rename Picture"));
    auto* copy = placeControl(new QPushButton(QStringLiteral("Copy Picture"), this),
                              IDC_COPY_PICTURE, 229, 29, 64, 14);
    // Makes Enter start the copy.
    copy->setDefault(true);

    connect(setDestination, &QPushButton::clicked, this, [this] { OnSetDestination(); });
    connect(deletePictures, &QPushButton::clicked, this, [this] { OnDeletePictures(); });
    connect(renameBox_, &QCheckBox::toggled, this, [this] { OnRenamePicture(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnOK(); });
}

void CCopyPictureDlg::ControlsToMembers() {
    // The box is read-only and shows the folder as the user knows it; the
    // folder itself is what Set Destination chose.
    renameFlag_ = renameBox_->isChecked() ? 1 : 0;
}

void CCopyPictureDlg::MembersToControls() {
    destinationEdit_->setText(ShownName(destination_));
    host::ui::setCheckedQuietly(renameBox_, renameFlag_ != 0);
}

bool CCopyPictureDlg::OnInitDialog() {
    if (!picturePath_.isEmpty()) {
        setWindowTitle(CopyCaption(picturePath_, QString()));
    } else {
        // With no picture there is nothing to copy or rename, so all four controls are disabled
        // and only closing the dialog is left.
        for (int id :
             {IDC_COPY_PICTURE, IDC_SET_DESTINATION, IDC_DELETE_PICTURES, IDC_RENAME_PICTURE})
            control(id)->setEnabled(false);
    }
    // Replaces the initial folder of the member with the one kept from earlier use, and has to
    // come before MembersToControls, which shows it.
    destination_ = CRecentFolders().GetCopyFolder();
    MembersToControls();
    return true;
}

void CCopyPictureDlg::OnSetDestination() {
    const QString chosen = host::ui::pickFolder(QStringLiteral("Select Copy To Location..."));
    // An abandoned or refused choice leaves both the destination and the remembered folder
    // unchanged.
    if (chosen.isEmpty() || !AcceptChosenPath(chosen))
        return;
    // Takes the state of the check box into renameFlag_ first, since MembersToControls below
    // writes the flag back to the box.
    ControlsToMembers();
    destination_ = chosen;
    control(IDC_COPY_PICTURE)->setEnabled(true);
    CRecentFolders recent; // written back to folder.ini as it ends
    recent.SetCopyFolderFromPath(chosen);
    MembersToControls();
}

void CCopyPictureDlg::OnRenamePicture() {
    if (!renameBox_->isChecked()) {
        renameFlag_ = 0;
        newName_.clear();
        setWindowTitle(CopyCaption(picturePath_, QString()));
        return;
    }
    renameFlag_ = 1;
    CNewPictureNameDlg nameDialog(this);
    nameDialog.SetPicturePath(picturePath_);
    // The name is taken only when the name dialog ends with OK. Otherwise the check box, name,
    // flag and caption all go back to the state without renaming, so that OnOK cannot use a name
    // from an earlier try.
    if (nameDialog.DoModal() == host::ui::IDOK) {
        newName_ = nameDialog.GetName();
        setWindowTitle(CopyCaption(picturePath_, newName_));
    } else {
        host::ui::setCheckedQuietly(renameBox_, false);
        newName_.clear();
        renameFlag_ = 0;
        setWindowTitle(CopyCaption(picturePath_, QString()));
    }
}

void CCopyPictureDlg::OnOK() {
    ControlsToMembers();
    if (!picturePath_.isEmpty() && !destination_.isEmpty()) {
        // An empty name is passed when renaming is off, so newName_ counts only while renameFlag_
        // is set.
        const QString target =
            CopyTargetPath(destination_, picturePath_, renameFlag_ ? newName_ : QString());
        host::Status copied;
        {
            WaitCursor wait;
            // FailIfExists turns a name already taken in the destination into a failed copy,
            // reported like any other failure.
            copied =
                host::files::copyFile(picturePath_, target, host::files::CopyMode::FailIfExists);
        }
        // The message names the source picture, even when the copy was given a new name. The wait
        // cursor's scope has ended by now, so it is not held while the message is open.
        const QString name = GetFileNamePart(picturePath_);
        if (copied.ok())
            report(name, QString(), QStringLiteral(" was copied successfully.   "));
        else
            report(name, QStringLiteral("Unable to copy "), QString());
    }
    MembersToControls();
    // The dialog closes with IDOK after a failed copy too, and also when there was no picture or
    // destination, in which case no message appears.
    EndDialog(host::ui::IDOK);
}

void CCopyPictureDlg::OnDeletePictures() {
    if (destination_.isEmpty())
        return;
    const QString failed =
        QStringLiteral("Folder does not contain pictures or the drive is read only.   ");
    // The default destination is the user's own picture folder, so the
    // question says which folder that is on this machine and how much goes.
    const std::optional<int> found = CountFolderPictures(destination_);
    // A folder that cannot be counted and one without pictures get the same message, and the
    // question is not asked.
    if (!found || *found == 0) {
        ReportMessage(failed, failed);
        return;
    }
    if (!AskQuestion(DeletePicturesQuestion(destination_, *found,
                                            host::files::userFolderPath(destination_))))
        return;
    {
        WaitCursor wait;
        EmptyFolder(destination_);
    }
    // Success is judged by counting again, not by anything EmptyFolder returns. If 5 pictures were
    // found and 2 are left, the failure text is followed by the text for 2; if the second count
    // fails, the failure text stands alone.
    const std::optional<int> remaining = CountFolderPictures(destination_);
    if (remaining && *remaining == 0) {
        ReportMessage(QStringLiteral("Folder was emptied successfully.   "),
                      QStringLiteral("Folder was emptied successfully.   "));
        return;
    }
    const QString left = remaining ? RemainingPicturesText(*remaining) : QString();
    // The two forms differ in how they part the lines: a paragraph tag in the HTML one, a line
    // break in the plain one.
    ReportMessage(left.isEmpty() ? failed : failed + QStringLiteral("<p>") + left,
                  left.isEmpty() ? failed : failed + u'\n' + left + QStringLiteral("   "));
}
