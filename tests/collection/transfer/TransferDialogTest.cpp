/*
 * Plays a user through the transfer dialog, which copies pictures from a card or folder to a dated
 * folder and can delete them afterwards. run() registers the action, opens the dialog on a source
 * and returns the result of DoModal; the action clicks the controls while the dialog is open.
 * Answers for questions and pickers, and scripts for dialogs opened from within, have to be set up
 * before the click that leads to them. Files on disk and caught messages are mostly compared after
 * the dialog has closed.
 */
#include "CNewPictureNameDlg.h"
#include "CTransferPicturesDlg.h"
#include "MessageCatcher.h"
#include "ScreenReader.h"
#include "TransferMachine.h"
#include "devices/VolumeWatcher.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>

using host::files::InjectedFailure;
using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Transfer = CTransferPicturesDlg;

namespace {

class TransferDialogTest : public TransferMachine {
protected:
    // Opens the dialog on a source with the browser's types, runs the
    // action in it and returns what DoModal returned.
    int run(const QString& source, const std::function<void(Transfer&)>& action,
            Transfer** kept = nullptr) {
        // Registered before DoModal, which blocks until the dialog ends and runs the action
        // meanwhile.
        ModalScript::expect<Transfer>(action);
        // Held by the fixture instead of the stack, so the pointer given out through kept stays
        // usable after run() returns. Another run() in the same test would destroy this dialog.
        dialog_ = std::make_unique<Transfer>(storedSettings);
        dialog_->SetWatchedFolder(source);
        dialog_->SetPictureTypes(QStringLiteral("jpg,gif,bmp,png"));
        if (kept)
            *kept = dialog_.get();
        return dialog_->DoModal();
    }
    // The confirmation opens inside clickControl, so its answer must already be waiting.
    static void transferAnswering(Transfer& t, int answer) {
        ModalScript::answerMessage(answer);
        t.clickControl(Transfer::IDC_TRANSFER);
    }
    static QString shown(Transfer& t, int id) { return t.control<QLineEdit>(id)->text(); }
    // Needs at least one question asked before, as back() on an empty list is undefined.
    static QString lastQuestion() { return ModalScript::messages().back().text; }

    // Where pictures go unless the user picks another folder: the dated folder below My Pictures.
    static inline const QString kDated = kMyPictures + QStringLiteral("\\07-04-2005");
    MessageCatcher messages;
    std::unique_ptr<Transfer> dialog_;
};

TEST_F(TransferDialogTest, OpensOnTheCardWithTheDatedFolderAsDestination) {
    // Of these four, two count as pictures. a.JPG matches jpg in spite of its capitals, while
    // IMG_1.JPEG does not, since jpeg is not in the type list.
    pictures(QStringLiteral("E:\\"), {"a.JPG", "b.gif", "IMG_1.JPEG", "notes.txt"});
    Transfer* transfer = nullptr;
    run(
        QStringLiteral("E:\\"),
        [&](Transfer& t) {
            EXPECT_EQ(t.windowTitle(),
                      QStringLiteral("Transfer Pictures From CDs, DVDs, Removable Drives, Memory "
                                     "Cards and Digital Cameras:   current filter - "
                                     "jpg,gif,bmp,png"));
            EXPECT_EQ(shown(t, Transfer::IDC_SOURCE), QStringLiteral("E:\\"));
            EXPECT_EQ(shown(t, Transfer::IDC_DESTINATION), kDated);
            EXPECT_EQ(shown(t, Transfer::IDC_STATUS), QStringLiteral("Ready..."));
            EXPECT_EQ(t.sourcePictures(), QStringList({"E:\\a.JPG", "E:\\b.gif"}));
            EXPECT_TRUE(t.control(Transfer::IDC_TRANSFER)->isEnabled());
            // The card's pictures can be deleted once something was transferred.
            EXPECT_FALSE(t.control(Transfer::IDC_DELETE_SOURCE)->isEnabled());
        },
        &transfer);
    // Opening the dialog is enough to make the dated folder; nothing was transferred here.
    EXPECT_TRUE(host::files::isFolder(kDated));
    // The caller reads this after the dialog has closed, and just opening it must not count as a
    // change.
    EXPECT_EQ(transfer->changed, 0);
}

TEST_F(TransferDialogTest, TransferringTwiceCopiesOnceAndThenFailsEveryPicture) {
    pictures(QStringLiteral("E:\\"), {"a.JPG", "b.gif", "c.png"});
    // One message for each Yes. The transfer answered with No ends without any.
    messages.expect(2);
    Transfer* transfer = nullptr;
    run(
        QStringLiteral("E:\\"),
        [&](Transfer& t) {
            // No changes nothing.
            transferAnswering(t, IDNO);
            EXPECT_EQ(lastQuestion(), QStringLiteral("Are you sure you want copy all pictures?    "
                                                     "\n\nFrom: \tE:\\\nTo: \t") +
                                          kDated + QStringLiteral("    "));
            EXPECT_TRUE(rows(t).isEmpty());
            EXPECT_EQ(t.changed, 0);

            transferAnswering(t, IDYES);
            EXPECT_EQ(rows(t),
                      QStringList({"E:\\a.JPG Success", "E:\\b.gif Success", "E:\\c.png Success"}));
            EXPECT_EQ(shown(t, Transfer::IDC_STATUS), QStringLiteral("Done..."));
            // The progress bar is set back once the transfer is over, so it reads 0 and not its
            // full length.
            EXPECT_EQ(t.control<QProgressBar>(Transfer::IDC_PROGRESS)->value(), 0);
            // Every name is now taken in the destination. An existing file is not overwritten, so
            // all three pictures fail.
            transferAnswering(t, IDYES);
            EXPECT_EQ(rows(t), QStringList({"E:\\a.JPG Fail", "E:\\b.gif Fail", "E:\\c.png Fail"}));
        },
        &transfer);
    // The advice about Delete Pictures is added only when pictures failed, so the first message,
    // with 3 of 3 copied, goes without it.
    EXPECT_EQ(messages.texts(),
              QStringList({"Successfully transfered: 3 pictures.",
                           "Successfully transfered: 0 pictures.<p>Please try the Delete Pictures "
                           "button first."}));
    EXPECT_EQ(namesIn(kDated), QStringList({"a.JPG", "b.gif", "c.png"}));
    EXPECT_EQ(readFile(kDated + QStringLiteral("\\a.JPG")), QByteArray("picture E:\\a.JPG"));
    // Set by the first transfer and not taken back by the second one, which copied nothing.
    EXPECT_EQ(transfer->changed, 1);
    EXPECT_EQ(transfer->GetDestinationFolder(), kDated);
}

TEST_F(TransferDialogTest, APrefixNumbersThePicturesInListOrderKeepingTheirExtensions) {
    // IMG_1.JPEG is outside the type list, so it is neither copied nor given a number, and the
    // prefix yields two names only.
    pictures(QStringLiteral("E:\\DCIM"), {"a.JPG", "b.jpg", "IMG_1.JPEG"});
    messages.expect();
    // This dialog opens from the click on the rename box, inside the action of the transfer
    // dialog, so its script is registered before run() starts.
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        EXPECT_EQ(names.rootMode(), 1);
        // The naming dialog is given the source of the transfer as its folder.
        EXPECT_EQ(names.watchedFolder(), QStringLiteral("E:\\DCIM"));
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Trip"));
        names.clickControl(IDOK);
    });
    run(QStringLiteral("E:\\DCIM"), [&](Transfer& t) {
        t.clickControl(Transfer::IDC_RENAME);
        EXPECT_TRUE(t.control<QCheckBox>(Transfer::IDC_RENAME)->isChecked());
        transferAnswering(t, IDYES);
    });
    // Only the name is replaced. Each extension keeps its own letter case, so .JPG and .jpg stand
    // side by side.
    EXPECT_EQ(namesIn(kDated), QStringList({"Trip1.JPG", "Trip2.jpg"}));
    EXPECT_EQ(messages.last(), QStringLiteral("Successfully transfered: 2 pictures."));
}

TEST_F(TransferDialogTest, ThePrefixIsAskedForWhenTheBoxIsToggledWithoutAClick) {
    pictures(QStringLiteral("E:\\DCIM"), {"a.JPG"});
    // Tells that the naming dialog really opened; the box being checked would not prove that by
    // itself.
    bool asked = false;
    ModalScript::expect<CNewPictureNameDlg>([&](CNewPictureNameDlg& names) {
        asked = true;
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Trip"));
        names.clickControl(IDOK);
    });
    run(QStringLiteral("E:\\DCIM"), [&](Transfer& t) {
        auto* box = t.control<QCheckBox>(Transfer::IDC_RENAME);
        // Changes the box the way assistive software does, without a mouse click, so a prefix
        // question tied to clicks alone would be missed here.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(asked);
        EXPECT_TRUE(box->isChecked());
        // Clearing the box asks for nothing: one naming script was registered, and the first
        // toggle has used it.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_FALSE(box->isChecked());
        // Closes without a transfer, so this test expects no message.
        t.clickControl(IDCANCEL);
    });
}

TEST_F(TransferDialogTest, RenamingBeforeASourceIsChosenIsRefused) {
    messages.expect();
    run(QString(), [&](Transfer& t) {
        EXPECT_FALSE(t.control(Transfer::IDC_TRANSFER)->isEnabled());
        t.clickControl(Transfer::IDC_RENAME);
        // The box must spring back. Left checked, it would promise renaming although no prefix was
        // ever entered.
        EXPECT_FALSE(t.control<QCheckBox>(Transfer::IDC_RENAME)->isChecked());
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Please select pictures location first.   "));
}

TEST_F(TransferDialogTest, AFolderWithoutPicturesIsRefusedAsSource) {
    pictures(QStringLiteral("C:\\Papers"), {"letter.txt"});
    pictures(QStringLiteral("C:\\Card"), {"one.jpg"});
    messages.expect();
    run(QString(), [&](Transfer& t) {
        // The only file there is a text file, so the folder is refused and the source stays empty,
        // with both buttons that depend on it off.
        ModalScript::answerPicker({QStringLiteral("C:\\Papers")});
        t.clickControl(Transfer::IDC_GET_PICTURES);
        EXPECT_EQ(ModalScript::pickers().back().title,
                  QStringLiteral("Select Transfer From Location..."));
        EXPECT_EQ(shown(t, Transfer::IDC_SOURCE), QString());
        EXPECT_FALSE(t.control(Transfer::IDC_TRANSFER)->isEnabled());
        EXPECT_FALSE(t.control(Transfer::IDC_DELETE_SOURCE)->isEnabled());

        // The refusal does not end the dialog: a folder with a picture is accepted right
        // afterwards.
        ModalScript::answerPicker({QStringLiteral("C:\\Card")});
        t.clickControl(Transfer::IDC_GET_PICTURES);
        EXPECT_EQ(shown(t, Transfer::IDC_SOURCE), QStringLiteral("C:\\Card"));
        EXPECT_TRUE(t.control(Transfer::IDC_TRANSFER)->isEnabled());
    });
    EXPECT_EQ(messages.last(),
              QStringLiteral("This folder does not have any pictures.<p> Please choose another "
                             "folder."));
}

TEST_F(TransferDialogTest, ADriveRootDestinationGetsNoSecondBackslash) {
    pictures(QStringLiteral("C:\\Card"), {"a.jpg"});
    messages.expect();
    run(QStringLiteral("C:\\Card"), [&](Transfer& t) {
        // A root already ends in a backslash, while other folders do not. Joining the name blindly
        // would give E:\\a.jpg, so the copy is looked for at the root below.
        ModalScript::answerPicker({QStringLiteral("E:\\")});
        t.clickControl(Transfer::IDC_SET_DESTINATION);
        EXPECT_EQ(ModalScript::pickers().back().title,
                  QStringLiteral("Select Transfer To Location..."));
        EXPECT_EQ(shown(t, Transfer::IDC_DESTINATION), QStringLiteral("E:\\"));
        transferAnswering(t, IDYES);
    });
    EXPECT_EQ(namesIn(QStringLiteral("E:\\")), QStringList{"a.jpg"});
}

TEST_F(TransferDialogTest, AReadOnlyDestinationIsRefusedForTheFallback) {
    pictures(QStringLiteral("C:\\Card"), {"a.jpg"});
    host::files::injectFailure(QStringLiteral("E:\\"), InjectedFailure::ReadOnly);
    messages.expect();
    run(QStringLiteral("C:\\Card"), [&](Transfer& t) {
        ModalScript::answerPicker({QStringLiteral("E:\\Photos")});
        t.clickControl(Transfer::IDC_SET_DESTINATION);
        // After the refusal the dated folder is the destination again, so a transfer still has
        // somewhere to go.
        EXPECT_EQ(shown(t, Transfer::IDC_DESTINATION), kDated);
    });
    EXPECT_EQ(messages.last(),
              QStringLiteral("E:\\ can not be used as destination.<p>The drive or media is read "
                             "only.   "));
}

TEST_F(TransferDialogTest, AFullDestinationStopsTheTransferAndSaysWhatWasNotCopied) {
    pictures(QStringLiteral("E:\\"), {"a.jpg", "b.jpg", "c.jpg"});
    // a.jpg gets through before the disk fills at the second picture. c.jpg is then listed as
    // failed as well, which gives the 2 pictures not copied, from b.jpg on.
    host::files::injectFailure(kDated + QStringLiteral("\\b.jpg"), InjectedFailure::Full);
    messages.expect();
    run(QStringLiteral("E:\\"), [&](Transfer& t) {
        transferAnswering(t, IDYES);
        EXPECT_EQ(rows(t), QStringList({"E:\\a.jpg Success", "E:\\b.jpg Fail", "E:\\c.jpg Fail"}));
    });
    // One message carries all three parts: the number copied, with the singular for 1, the advice
    // because pictures failed, and the full drive.
    EXPECT_EQ(messages.last(),
              QStringLiteral("Successfully transfered: 1 picture.<p>Please try the Delete "
                             "Pictures button first.<p>C:\\ is full.<p>2 pictures were not "
                             "copied, from E:\\b.jpg on.   "));
    // The copy that was cut off leaves no partial b.jpg behind.
    EXPECT_EQ(namesIn(kDated), QStringList{"a.jpg"});
}

// The card's pictures are gone for good once deleted: only those this
// opening copied, whose copies hold the same bytes, go without a question.
TEST_F(TransferDialogTest, DeletingTheSourceSparesPicturesWithoutACopyUnlessAskedAgain) {
    pictures(QStringLiteral("E:\\"), {"a.jpg", "b.jpg"});
    // One message for the transfer and one for each of the two deletions.
    messages.expect(3);
    Transfer* transfer = nullptr;
    run(
        QStringLiteral("E:\\"),
        [&](Transfer& t) {
            transferAnswering(t, IDYES);
            // Appears on the card after the transfer, so this opening never copied it.
            pictures(QStringLiteral("E:\\"), {"taken later.jpg"});
            // The copy of b.jpg no longer holds the bytes of its source and does not count as a
            // copy. With the later picture, that makes the 2 named in the second question.
            writeFile(kDated + QStringLiteral("\\b.jpg"), "changed since");

            // Answers are used in the order queued: Yes to deleting at all, then No to deleting
            // the pictures without a copy.
            ModalScript::answerMessage(IDYES);
            ModalScript::answerMessage(IDNO);
            t.clickControl(Transfer::IDC_DELETE_SOURCE);
            const auto& asked = ModalScript::messages();
            // Stops before the size() - 2 below could wrap round on a list that is too short.
            ASSERT_GE(asked.size(), 2u);
            EXPECT_EQ(asked[asked.size() - 2].text,
                      QStringLiteral(
                          "Are you sure you want to delete all pictures from:    \nE:\\?    "));
            EXPECT_EQ(asked.back().text,
                      QStringLiteral("2 pictures of this folder have no copy in:    \n") + kDated +
                          QStringLiteral("\n\nDelete them all the same?    "));
            // No spares only the two without a copy; a.jpg, whose copy is intact, is already gone.
            EXPECT_EQ(namesIn(QStringLiteral("E:\\")), QStringList({"b.jpg", "taken later.jpg"}));
            // Transfer goes off after the deletion even though two pictures remain on the card.
            EXPECT_FALSE(t.control(Transfer::IDC_TRANSFER)->isEnabled());

            // Both questions come again for the two that are left, and the second Yes deletes them
            // without a copy.
            ModalScript::answerMessage(IDYES);
            ModalScript::answerMessage(IDYES);
            t.clickControl(Transfer::IDC_DELETE_SOURCE);
            EXPECT_TRUE(namesIn(QStringLiteral("E:\\")).isEmpty());
        },
        &transfer);
    // Skips the first message, which belongs to the transfer.
    EXPECT_EQ(messages.texts().mid(1),
              QStringList({"The pictures that were transferred were deleted.<p>2 pictures remain "
                           "in the folder.",
                           "Folder was emptied successfully.   "}));
    // Still 1 after a transfer and two deletions: it tells that something changed and does not
    // count how often.
    EXPECT_EQ(transfer->changed, 1);
}

TEST_F(TransferDialogTest, DeletingTheDestinationAsksHowManyAndWhere) {
    pictures(kDated, {"a.jpg", "b.png"});
    // Not a picture, so it is left out of the 2 in the question and survives the deletion.
    pictures(kDated, {"keep.txt"});
    messages.expect();
    run(QStringLiteral("E:\\"), [&](Transfer& t) {
        ModalScript::answerMessage(IDYES);
        t.clickControl(Transfer::IDC_DELETE_DESTINATION);
        // Only the beginning is compared; the full text is printed if it does not match.
        EXPECT_TRUE(lastQuestion().startsWith(
            QStringLiteral("Are you sure you want to delete all 2 pictures from:    \n") + kDated))
            << lastQuestion().toStdString();
        // Deleting from the destination counts as a change, even with nothing transferred.
        EXPECT_EQ(t.changed, 1);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Folder was emptied successfully.   "));
    EXPECT_EQ(namesIn(kDated), QStringList{"keep.txt"});
}

TEST_F(TransferDialogTest, TheSourceDrivesRemovalClosesTheDialogWithAWord) {
    pictures(QStringLiteral("E:\\DCIM"), {"a.jpg"});
    messages.expect();
    // Noted while the dialog is still open, between the two removals, because after run() it has
    // ended in either case.
    bool openAfterOther = false;
    const int result = run(QStringLiteral("E:\\DCIM"), [&](Transfer& t) {
        // Drive F has nothing to do with this transfer. Its bit is 1 << 5 = 32, while the E of the
        // source is 1 << 4 = 16, so the dialog has to look at the mask and not just at the event.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('F' - 'A'));
        openAfterOther = !t.isEnded();
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
        EXPECT_TRUE(t.isEnded());
    });
    EXPECT_TRUE(openAfterOther);
    // A vanished drive ends the dialog as if the user had cancelled it.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.last(), QStringLiteral("E:\\ is no longer available.   "));
}

TEST_F(TransferDialogTest, HelpShowsTheTransferPage) {
    QString page;
    // Set up before the click, as the page is written to the local string while the dialog is
    // open.
    catchMessagePage(&page);
    run(QString(), [&](Transfer& t) { t.clickControl(Transfer::IDC_HELP_BUTTON); });
    EXPECT_TRUE(page.contains(QStringLiteral("Transfer Pictures</u>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("2005Vacation1.jpg use Rename Transferred Pictures")));
}

} // namespace
