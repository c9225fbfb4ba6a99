/*
 * Runs the archive dialog modally and plays the user through a script. Each test hands run() an
 * action that ModalScript carries out inside DoModal, so controls and rows are checked within the
 * lambda, while the disk, the burned folders and the caught messages are mostly checked once the
 * dialog has closed. Answers to questions and folder pickers must be queued before the click that
 * needs them. The later tests make the disk fill up, turn a drive read only or take a drive away,
 * and check what the user is told.
 */
#include "CSmartArchiveDlg.h"
#include "MessageCatcher.h"
#include "TransferMachine.h"
#include "devices/VolumeWatcher.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QLineEdit>

using host::files::InjectedFailure;
using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDYES;
using host::ui::ModalScript;
using Archive = CSmartArchiveDlg;

namespace {

class SmartArchiveDialogTest : public TransferMachine {
protected:
    void SetUp() override {
        TransferMachine::SetUp();
        // notes.txt matches none of the types that run() sets, so it must never turn up among the
        // rows or the copies. The a.jpg on E: repeats a name from C:, which only the running
        // number keeps apart in the one destination folder.
        pictures(QStringLiteral("C:\\Photos"), {"a.jpg", "b.gif", "notes.txt"});
        pictures(QStringLiteral("E:\\Trip"), {"a.jpg"});
    }
    // Opens the archive on the browser's folders and search root.
    int run(const QStringList& folders, const std::function<void(Archive&)>& action) {
        // The script has to be in place before DoModal, because the action runs inside that call
        // and not after it.
        ModalScript::expect<Archive>(action);
        Archive archive(storedSettings);
        archive.SetWatchedFolder(QStringLiteral("C:\\"));
        archive.SetPictureTypes(QStringLiteral("jpg,gif,bmp,png"));
        // The count is handed over apart from the list, so both are taken from the same folders.
        // An empty list gives 0.
        archive.folderCount = int(folders.size());
        archive.SetFolderList(folders);
        // Stands in for the burning tool: the folder is only written down, so a test can check
        // which one the Burn button passes on.
        archive.burnFolder = [this](QWidget*, const QString& folder) { burned << folder; };
        return archive.DoModal();
    }
    // The question opens and is answered while clickControl is still running, so the answer is
    // queued first.
    static void archiveAnswering(Archive& a, int answer) {
        ModalScript::answerMessage(answer);
        a.clickControl(Archive::IDC_ARCHIVE);
    }
    static QString shown(Archive& a, int id) { return a.control<QLineEdit>(id)->text(); }

    // The destination the dialog proposes by itself on the test's date: month, day and year, as
    // two, two and four digits.
    static inline const QString kDated = QStringLiteral("C:\\Orvane Archive\\07-04-2005");
    const QStringList folders_ = {QStringLiteral("C:\\Photos"), QStringLiteral("E:\\Trip")};
    // Gathers over every opening of the dialog within one test, so a single entry also shows that
    // no other run asked for burning.
    QStringList burned;
    MessageCatcher messages;
};

TEST_F(SmartArchiveDialogTest, ArchivesTheCollectionWithItsReportAndOffersToBurnIt) {
    run(folders_, [&](Archive& a) {
        EXPECT_EQ(shown(a, Archive::IDC_DESTINATION), kDated);
        EXPECT_EQ(shown(a, Archive::IDC_STATUS), QStringLiteral("Ready..."));
        EXPECT_FALSE(a.control(Archive::IDC_BURN)->isEnabled());
        // No comes first: it must leave the disk untouched and the dialog usable, since the same
        // window then archives with Yes.
        archiveAnswering(a, IDNO);
        EXPECT_EQ(ModalScript::messages().back().text,
                  QStringLiteral("Are you sure you want to archive all your pictures?    "
                                 "\n\nArchive Destination: ") +
                      kDated + QStringLiteral("    "));
        EXPECT_TRUE(namesIn(kDated).isEmpty());

        archiveAnswering(a, IDYES);
        // Rows follow the folder list and then the pictures in each folder.
        EXPECT_EQ(rows(a), QStringList({"C:\\Photos\\a.jpg Success", "C:\\Photos\\b.gif Success",
                                        "E:\\Trip\\a.jpg Success"}));
        EXPECT_EQ(shown(a, Archive::IDC_STATUS), QStringLiteral("Finished..."));
        // One opening makes one archive: once it has finished, the Archive button goes off and
        // Burn comes on.
        EXPECT_FALSE(a.control(Archive::IDC_ARCHIVE)->isEnabled());
        EXPECT_TRUE(a.control(Archive::IDC_BURN)->isEnabled());
        a.clickControl(Archive::IDC_BURN);
    });
    // Numbering goes on across folders: the two pictures of C:\Photos take 1 and 2, so the a.jpg
    // of E:\Trip becomes 3_a.jpg and does not collide with 1_a.jpg.
    EXPECT_EQ(namesIn(kDated), QStringList({"1_a.jpg", "2_b.gif", "3_a.jpg", "Log.txt"}));
    // On disk the lines end in \r\n, whereas SmartArchive::LogText gives them with a bare \n. The
    // comparison is on raw bytes to catch that difference.
    EXPECT_EQ(readFile(kDated + QStringLiteral("\\Log.txt")),
              QByteArray("C:\\Photos\\a.jpg - Success\r\nC:\\Photos\\b.gif - Success\r\n"
                         "E:\\Trip\\a.jpg - Success\r\n"));
    EXPECT_EQ(burned, QStringList{kDated});
}

TEST_F(SmartArchiveDialogTest, TheReportWaitsASecondWithItsStatusShownAndTheListEmptied) {
    QStringList pauses; // each pause with the status line and rows it showed
    run(folders_, [&](Archive& a) {
        // The observer is called at the pause itself and reads the window at that moment. Looking
        // after the click would be too late, as the status and the rows have changed again by
        // then.
        host::system::setPauseObserverForTests([&](std::chrono::milliseconds duration) {
            pauses << QStringLiteral("%1 ms: %2, %3 rows")
                          .arg(duration.count())
                          .arg(shown(a, Archive::IDC_STATUS))
                          .arg(rows(a).size());
        });
        archiveAnswering(a, IDYES);
        // The rows are only emptied for the pause; afterwards all three results are back.
        EXPECT_EQ(rows(a).size(), 3);
    });
    // The observer holds references to the dialog and to the local list, so it is replaced by an
    // empty one before it could be called with either of them gone.
    host::system::setPauseObserverForTests([](std::chrono::milliseconds) {});
    EXPECT_EQ(pauses, QStringList{"1000 ms: Creating Report..., 0 rows"});
}

TEST_F(SmartArchiveDialogTest, ASecondArchiveTheSameDayGetsAFolderOfItsOwn) {
    run(folders_, [&](Archive& a) { archiveAnswering(a, IDYES); });
    // Kept from the first run, so that the end of the test can prove byte for byte that the second
    // run did not touch this report.
    const QByteArray firstLog = readFile(kDated + QStringLiteral("\\Log.txt"));
    // Changing the source between the runs makes the two copies tell apart: the first folder must
    // keep the old text and the second must hold the new one.
    writeFile(QStringLiteral("C:\\Photos\\a.jpg"), "edited since");
    run(folders_, [&](Archive& a) {
        archiveAnswering(a, IDNO);
        // The question already names the new folder, but the folder itself is made only after Yes.
        // A refused run therefore leaves no empty " (2)" behind.
        EXPECT_TRUE(ModalScript::messages().back().text.contains(kDated + QStringLiteral(" (2)")));
        EXPECT_FALSE(host::files::exists(kDated + QStringLiteral(" (2)")));
        archiveAnswering(a, IDYES);
        EXPECT_EQ(shown(a, Archive::IDC_DESTINATION), kDated + QStringLiteral(" (2)"));
        a.clickControl(Archive::IDC_BURN);
    });
    EXPECT_EQ(readFile(kDated + QStringLiteral("\\1_a.jpg")),
              QByteArray("picture C:\\Photos\\a.jpg"));
    EXPECT_EQ(readFile(kDated + QStringLiteral("\\Log.txt")), firstLog);
    EXPECT_EQ(readFile(kDated + QStringLiteral(" (2)\\1_a.jpg")), QByteArray("edited since"));
    // Only the second opening clicks Burn, and it must pass on the folder really used, not the
    // plain dated one.
    EXPECT_EQ(burned, QStringList{kDated + QStringLiteral(" (2)")});
}

TEST_F(SmartArchiveDialogTest, WithoutFoldersThereIsNothingToArchive) {
    messages.expect();
    // No answer is queued, because the message comes in place of the question.
    run({}, [&](Archive& a) { a.clickControl(Archive::IDC_ARCHIVE); });
    EXPECT_EQ(messages.last(), QStringLiteral("There are no files to archive."));
}

TEST_F(SmartArchiveDialogTest, AFullDestinationAndAnUnwritableReportAreBothTold) {
    // The failure is tied to the numbered name of the copy. b.gif is the second picture of the
    // run, so its copy is 2_b.gif.
    host::files::injectFailure(kDated + QStringLiteral("\\2_b.gif"), InjectedFailure::Full);
    host::files::injectFailure(kDated + QStringLiteral("\\Log.txt"), InjectedFailure::Full);
    messages.expect(2);
    run(folders_, [&](Archive& a) {
        archiveAnswering(a, IDYES);
        // Once the disk is full, the rest of the run counts as failed, in later folders too. That
        // makes 2 pictures not archived: b.gif and the a.jpg of E:\Trip.
        EXPECT_EQ(rows(a), QStringList({"C:\\Photos\\a.jpg Success", "C:\\Photos\\b.gif Fail",
                                        "E:\\Trip\\a.jpg Fail"}));
    });
    EXPECT_EQ(messages.texts(),
              QStringList({"C:\\ is full.<p>2 pictures were not archived, from "
                           "C:\\Photos\\b.gif on.   ",
                           "Unable to write the report " + kDated + "\\Log.txt   "}));
    // Neither the failed copy nor the report leaves a partial file.
    EXPECT_EQ(namesIn(kDated), QStringList{"1_a.jpg"});
}

TEST_F(SmartArchiveDialogTest, AReadOnlyArchiveLocationIsRefusedForTheFallback) {
    // The failure sits on the drive root while the folder picked is E:\Backup; the message names
    // the root, as the whole drive is refused.
    host::files::injectFailure(QStringLiteral("E:\\"), InjectedFailure::ReadOnly);
    messages.expect();
    run(folders_, [&](Archive& a) {
        ModalScript::answerPicker({QStringLiteral("E:\\Backup")});
        a.clickControl(Archive::IDC_SET_DESTINATION);
        EXPECT_EQ(ModalScript::pickers().back().title,
                  QStringLiteral("Select Archive Location..."));
        // The refused folder is not kept: the field shows the dated folder again.
        EXPECT_EQ(shown(a, Archive::IDC_DESTINATION), kDated);
    });
    EXPECT_EQ(messages.last(),
              QStringLiteral("E:\\ can not be used as destination.<p>The drive or media is read "
                             "only.   "));
}

TEST_F(SmartArchiveDialogTest, TheSearchRootGoesSilentlyAndTheArchiveDriveWithAWord) {
    // The search root's drive.
    int result = 0;
    ModalScript::expect<Archive>([](Archive& a) {
        // The mask has one bit for each drive letter, starting with A at bit 0. E is 4 letters on,
        // so its mask is 1 << 4 = 16.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
        EXPECT_TRUE(a.isEnded());
    });
    {
        // Built by hand because run() fixes the search root at C:\, and here it must lie on the
        // drive that goes. No message is expected for this part.
        Archive archive(storedSettings);
        archive.SetWatchedFolder(QStringLiteral("E:\\"));
        result = archive.DoModal();
    }
    EXPECT_EQ(result, IDCANCEL);

    // The archive's drive, and another.
    messages.expect();
    result = run(folders_, [&](Archive& a) {
        ModalScript::answerPicker({QStringLiteral("E:\\")});
        a.clickControl(Archive::IDC_SET_DESTINATION);
        // F: is neither the search root nor the destination, so its removal (mask 1 << 5 = 32)
        // must leave the dialog open.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('F' - 'A'));
        EXPECT_FALSE(a.isEnded());
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
        EXPECT_TRUE(a.isEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.last(), QStringLiteral("E:\\ is no longer available.   "));
}

} // namespace
