// The mosaic dialog driven as a user drives it: the list and its buttons,
// projects saved, opened and deleted, View and Close, the DVD slide show's
// copies and the album it hands on.

#include "CCdDvdWizardDlg.h"
#include "CHtmlMessageDlg.h"
#include "CPictureMosaicDlg.h"
#include "CPrintAllPicturesDlg.h"
#include "MessageCatcher.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "burn/FakeBurner.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Mosaic = CPictureMosaicDlg;

namespace {

// Saved mosaics land here as .pmf files, and the Open picker starts here.
const QString kMosaicFolder = QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\");
const QString kBurnFolder = QStringLiteral("C:\\Program Files\\Orvane\\Burn\\");

// The drive the dialogs watch goes: they close as cancelled, asking nothing.
void removeWatchedDrive() {
    // The mask has one bit for each drive letter, A being bit 0: 'E' - 'A' is 4, so the mask is
    // 16. It must name the drive that run() sets as watched.
    host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                            1u << ('E' - 'A'));
}

// Calls that open a further box block until it closes, so the helpers and tests queue the answer
// first and make the call afterwards.
class MosaicDialogTest : public MachineTest {
protected:
    // Writes a real encoded picture, so its size can be read and a preview worked out; tests about
    // the preview pass a size of their own.
    QString picture(const QString& path, int width = 60, int height = 40,
                    const char* format = "JPG") {
        return writeFile(path, testpictures::encoded(width, height, format));
    }

    // Runs the dialog watching E:\; the action drives it once it is up.
    int run(const std::function<void(Mosaic&)>& action, Mosaic* dialog = nullptr) {
        Mosaic own;
        // A test that reads the dialog after it has closed, for instance its saved file, passes
        // its own; otherwise the local one ends with this call.
        Mosaic& mosaic = dialog ? *dialog : own;
        mosaic.SetWatchedFolder(QStringLiteral("E:\\"));
        mosaic.SetWindowsVersion(QStringLiteral("XP"));
        // The action must be registered before DoModal, which returns only once the dialog has
        // ended.
        ModalScript::expect<Mosaic>(action);
        return mosaic.DoModal();
    }

    static void setName(Mosaic& m, const QString& name) {
        m.control<QLineEdit>(Mosaic::IDC_NAME)->setText(name);
    }
    static void addPictures(Mosaic& m, const QStringList& paths) {
        // The picker opens inside OnAddPicture, so its answer has to be waiting already.
        ModalScript::answerPicker(paths);
        m.OnAddPicture();
    }
    static QStringList rows(Mosaic& m) {
        QStringList shown;
        auto* list = m.control<QTreeWidget>(Mosaic::IDC_PICTURES);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        return shown;
    }
    // Delete, Delete Picture, Burn and Print All, in that order.
    static std::vector<bool> enabled(Mosaic& m) {
        std::vector<bool> states;
        // The tests compare the result with plain lists of four values, so a new order here would
        // change what those lists mean.
        for (int id : {Mosaic::IDC_DELETE, Mosaic::IDC_DELETE_PICTURE, Mosaic::IDC_BURN,
                       Mosaic::IDC_PRINT_ALL})
            states.push_back(m.control(id)->isEnabled());
        return states;
    }

    MessageCatcher messages;
};

TEST_F(MosaicDialogTest, OpensEmptyWithItsListButtonsOff) {
    run([](Mosaic& m) {
        EXPECT_EQ(m.windowTitle(), "Picture Mosaics/DVD Slide Show");
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, false, false, false}));
        // Save stays on even for an empty mosaic; what is lacking is told in a message when it is
        // pressed.
        EXPECT_TRUE(m.control(Mosaic::IDC_SAVE)->isEnabled());
        EXPECT_EQ(m.selectedRow(), -1);
        EXPECT_TRUE(m.previewRect().isEmpty());
    });
}

TEST_F(MosaicDialogTest, AddingSeveralRefusesOnesAlreadyThereIgnoringCase) {
    const QString a = picture("C:\\Pics\\July 2001\\a.jpg", 600, 400);
    const QString b = picture("C:\\Pics\\July 2002\\b.png", 3000, 4000, "PNG");
    // PFolder is where the picture picker starts. The other two lines are there to show that they
    // survive when PFolder is rewritten.
    writeFile("C:\\Program Files\\Orvane\\Albums\\folder.ini",
              "PFolder:C:\\Pics\\\r\nAFolder:C:\\Albums\\\r\nMFolder:C:\\Copies\\\r\n");
    messages.expect();
    run([&](Mosaic& m) {
        addPictures(m, {a});
        EXPECT_EQ(ModalScript::pickers().back().title, "Select Picture");
        EXPECT_EQ(ModalScript::pickers().back().initialFolder, "C:\\Pics\\");
        // One picture: it is selected and previewed.
        EXPECT_EQ(m.selectedRow(), 0);
        // The preview fits a square of 300 around the point (693, 200) and keeps the proportions.
        // 600 x 400 becomes 300 x 200, starting at 693 - 150 = 543 and 200 - 100 = 100. The tall
        // 3000 x 4000 picture further down becomes 225 x 300.
        EXPECT_EQ(m.previewRect(), QRect(543, 100, 300, 200));
        // Delete is off since no saved project is open, and Print All is off with a single
        // picture; the second picture turns it on.
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, true, true, false}));
        // A repeat in the middle of a selection costs only itself: the other picture is still
        // added. The first spelling of the path stays in the list.
        addPictures(m, {"c:\\pics\\JULY 2001\\A.JPG", b});
        EXPECT_EQ(rows(m), (QStringList{a, b}));
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, true, true, true}));
        EXPECT_TRUE(m.isModified());
        m.OnListKeyDown(Qt::Key_Down);
        EXPECT_EQ(m.previewRect(), QRect(580, 50, 225, 300));
        // Closing without saving.
        ModalScript::answerMessage(IDNO);
        m.clickControl(Mosaic::IDC_CLOSE);
    });
    EXPECT_EQ(messages.texts(),
              QStringList{"c:\\pics\\JULY 2001\\A.JPG is already in this mosaic."});
    // The last picture's folder is remembered, the other folders kept.
    EXPECT_EQ(readFile("C:\\Program Files\\Orvane\\Albums\\folder.ini"),
              "PFolder:C:\\Pics\\July 2002\\\r\nAFolder:C:\\Albums\\\r\nMFolder:C:\\Copies\\\r\n");
    EXPECT_TRUE(ModalScript::messages().back().text.startsWith("Do you want to save this mosaic?"));
}

TEST_F(MosaicDialogTest, DropsTakePicturesOnlyOnce) {
    const QString a = picture("C:\\Pics\\a.jpg");
    messages.expect(2);
    run([&](Mosaic& m) {
        // Five paths and two messages: the text file and the repeat are named, while the empty
        // path is passed over silently. b.gif was not written to disk and is listed all the same,
        // so a drop goes by the extension and not by the file.
        m.OnDropFiles({a, "C:\\Pics\\notes.txt", "C:\\PICS\\A.jpg", QString(), "C:\\Pics\\b.gif"});
        EXPECT_EQ(rows(m), (QStringList{a, "C:\\Pics\\b.gif"}));
        // Dropping several files selects none of them, which is why Delete Picture is off below
        // although the list has rows.
        EXPECT_EQ(m.selectedRow(), -1);
        EXPECT_TRUE(m.isModified());
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, false, true, true}));
        // Ends the dialog without the save question, which a changed mosaic would raise on Close.
        removeWatchedDrive();
    });
    EXPECT_EQ(messages.texts(), (QStringList{"notes.txt - file format is not supported.",
                                             "C:\\PICS\\A.jpg is already in this mosaic."}));
}

TEST_F(MosaicDialogTest, DeletingPicturesAndTheArrows) {
    const QString a = picture("C:\\Pics\\a.jpg");
    const QString b = picture("C:\\Pics\\b.jpg");
    const QString c = picture("C:\\Pics\\c.jpg");
    run([&](Mosaic& m) {
        addPictures(m, {a});
        addPictures(m, {b, c});
        m.OnListKeyDown(Qt::Key_Up);
        EXPECT_EQ(m.selectedRow(), 0);
        // Three steps down in a list of three: from row 0 to 1 and 2, and the last one stays at 2
        // and does not wrap round.
        m.OnListKeyDown(Qt::Key_Down);
        m.OnListKeyDown(Qt::Key_Down);
        m.OnListKeyDown(Qt::Key_Down);
        EXPECT_EQ(m.selectedRow(), 2);
        m.OnListKeyDown(Qt::Key_Delete); // c: the selection goes to b
        EXPECT_EQ(rows(m), (QStringList{a, b}));
        EXPECT_EQ(m.selectedRow(), 1);
        // Moves from b to a, so that the next deletion takes the first row and the selection has
        // to go to the row after it.
        m.OnListKeyDown(Qt::Key_Up);
        m.OnDeletePicture(); // a: b is the first and selected
        EXPECT_EQ(rows(m), QStringList{b});
        EXPECT_EQ(m.selectedRow(), 0);
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, true, true, false}));
        m.OnDeletePicture();
        EXPECT_TRUE(rows(m).isEmpty());
        EXPECT_EQ(m.selectedRow(), -1);
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(m.previewRect().isEmpty());
        m.OnDeletePicture(); // nothing left: nothing happens
        removeWatchedDrive();
    });
}

// The single picture breaks the count rule all along, yet the name's messages are the ones that
// appear, so the name is checked first. The name with "..\" would lead from the mosaic folder into
// Albums, and that is where the test looks for a stray file afterwards.
TEST_F(MosaicDialogTest, SaveRefusesBadNamesBeforeAnyFileIsWritten) {
    const QString a = picture("C:\\Pics\\a.jpg");
    struct Case {
        QString name;
        const char* message;
    };
    const Case cases[] = {
        {QString(51, u'n'), "Mosaic Name is too long. Max size is 50 characters."},
        {"..\\Albums\\varn", "Please use only letters and numbers in the Mosaic Name."},
        {QString(), "Please enter Mosaic Name first."},
    };
    // One message more than there are cases, for the save that starts from the Close question.
    messages.expect(std::size(cases) + 1);
    run([&](Mosaic& m) {
        addPictures(m, {a});
        for (const Case& c : cases) {
            setName(m, c.name);
            m.OnSave();
        }
        // The save question's Yes checks the name too, and a refused save
        // keeps the window open.
        setName(m, "..\\Albums\\varn");
        ModalScript::answerMessage(IDYES);
        m.clickControl(Mosaic::IDC_CLOSE);
        // Answering Yes to a save that is then refused must not lose the pictures by closing.
        EXPECT_FALSE(m.isEnded());
        removeWatchedDrive();
    });
    QStringList expected;
    for (const Case& c : cases)
        expected << QLatin1String(c.message);
    expected << "Please use only letters and numbers in the Mosaic Name.";
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_TRUE(host::files::listFolder(kMosaicFolder).entries.empty());
    EXPECT_FALSE(host::files::exists("C:\\Program Files\\Orvane\\Albums\\varn.pmf"));
    // The count rule after the name's.
    messages.clear();
    messages.expect();
    run([&](Mosaic& m) {
        addPictures(m, {a});
        // The name is good now, so only the number of pictures is left to refuse.
        setName(m, "Trip");
        m.OnSave();
        removeWatchedDrive();
    });
    EXPECT_EQ(messages.texts(), QStringList{"You need at least two pictures."});
}

TEST_F(MosaicDialogTest, SavedViewedAndOpenedAgain) {
    const QString a = picture("C:\\Pics\\a.jpg");
    const QString b = picture("C:\\Card\\b.png", 20, 10, "PNG");
    messages.expect();
    // Kept outside run(), because the saved file's path is read after the dialog has ended.
    Mosaic first;
    EXPECT_EQ(run(
                  [&](Mosaic& m) {
                      // Added as b and then a, so the file and the reopened list can show that the
                      // order is the user's and not the alphabet's.
                      addPictures(m, {b, a});
                      setName(m, "July 4th");
                      m.OnSave();
                      EXPECT_FALSE(m.isModified());
                      EXPECT_TRUE(m.control(Mosaic::IDC_DELETE)->isEnabled());
                      // The mosaic is unchanged since the save, so View ends the dialog with IDOK
                      // and brings no second message.
                      m.clickControl(Mosaic::IDC_VIEW);
                  },
                  &first),
              IDOK);
    const QString pmf = kMosaicFolder + "July 4th.pmf";
    EXPECT_EQ(first.GetSavedFile(), pmf);
    EXPECT_EQ(messages.texts(), QStringList{"Your mosaic was saved successfully."});
    // One line for each picture with its full path, in list order. The mosaic's name is not in the
    // file; on opening it comes from the file name.
    EXPECT_EQ(readFile(pmf),
              "MosaicPicture:" + b.toUtf8() + "\r\nMosaicPicture:" + a.toUtf8() + "\r\n");

    // Opened in another dialog and viewed unchanged: the browser gets the
    // project, not nothing.
    Mosaic second;
    EXPECT_EQ(run(
                  [&](Mosaic& m) {
                      ModalScript::answerPicker({pmf});
                      m.OnOpen();
                      EXPECT_EQ(ModalScript::pickers().back().title, "Select Mosaic");
                      EXPECT_EQ(ModalScript::pickers().back().initialFolder, kMosaicFolder);
                      EXPECT_EQ(m.control<QLineEdit>(Mosaic::IDC_NAME)->text(), "July 4th");
                      EXPECT_EQ(rows(m), (QStringList{b, a}));
                      EXPECT_EQ(m.selectedRow(), 0);
                      EXPECT_FALSE(m.isModified());
                      // Delete is on right after opening, since there is a project file to delete.
                      EXPECT_EQ(enabled(m), (std::vector<bool>{true, true, true, true}));
                      m.clickControl(Mosaic::IDC_VIEW);
                  },
                  &second),
              IDOK);
    EXPECT_EQ(second.GetSavedFile(), pmf);
}

TEST_F(MosaicDialogTest, OpenAsksToSaveAChangedMosaicFirst) {
    const QString a = picture("C:\\Pics\\a.jpg");
    const QString b = picture("C:\\Pics\\b.jpg");
    const QString other = writeFile(kMosaicFolder + "Other.pmf", "MosaicPicture:C:\\x.jpg\r\n");
    messages.expect();
    run([&](Mosaic& m) {
        addPictures(m, {a, b});
        setName(m, "Mine");
        // Yes saves the present mosaic as "Mine" before the picked file takes its place in the
        // list. Both answers must be queued ahead of OnOpen, which uses them in one go.
        ModalScript::answerMessage(IDYES);
        ModalScript::answerPicker({other});
        m.OnOpen();
        EXPECT_EQ(rows(m), QStringList{"C:\\x.jpg"});
        EXPECT_EQ(m.control<QLineEdit>(Mosaic::IDC_NAME)->text(), "Other");
        // A missing picture stays in the list and previews as nothing.
        EXPECT_TRUE(m.previewRect().isEmpty());
        // The mosaic just opened is unchanged, so no answer is queued for this Close.
        m.clickControl(Mosaic::IDC_CLOSE);
    });
    EXPECT_EQ(ModalScript::messages().front().text, "Do you want to save this mosaic?   ");
    EXPECT_EQ(readFile(kMosaicFolder + "Mine.pmf"),
              "MosaicPicture:" + a.toUtf8() + "\r\nMosaicPicture:" + b.toUtf8() + "\r\n");
}

// The name box takes 100 typed characters; the name of a mosaic file opened
// stays whole however long, and Save refuses it as too long.
TEST_F(MosaicDialogTest, TheNameBoxTakesAHundredTypedCharactersAndKeepsALongerOpenedName) {
    // 120 characters are more than both the 100 the box takes by typing and the 50 that Save
    // allows, so a cut to either would show.
    const QString longName(120, u'm');
    const QString pmf = writeFile(kMosaicFolder + longName + ".pmf", "MosaicPicture:C:\\x.jpg\r\n");
    messages.expect();
    run([&](Mosaic& m) {
        auto* name = m.control<QLineEdit>(Mosaic::IDC_NAME);
        // 101 keys are sent and the last one is ignored.
        QTest::keyClicks(name, QString(101, u'n'));
        EXPECT_EQ(name->text(), QString(100, u'n'));
        name->clear();
        ModalScript::answerPicker({pmf});
        m.OnOpen();
        EXPECT_EQ(name->text(), longName);
        m.OnSave();
        m.clickControl(Mosaic::IDC_CLOSE);
    });
    EXPECT_EQ(messages.texts(), QStringList{"Mosaic Name is too long. Max size is 50 characters."});
}

TEST_F(MosaicDialogTest, DeleteAsksAndEmptiesTheMosaic) {
    const QString pmf = writeFile(kMosaicFolder + "Trip.pmf",
                                  "MosaicPicture:C:\\a.jpg\r\nMosaicPicture:C:\\b.jpg\r\n");
    run([&](Mosaic& m) {
        // The two pictures named in the project are not on disk; they are listed and counted
        // nonetheless.
        ModalScript::answerPicker({pmf});
        m.OnOpen();
        // A No must leave both the file and the list as they were.
        ModalScript::answerMessage(IDNO);
        m.clickControl(Mosaic::IDC_DELETE);
        EXPECT_TRUE(host::files::exists(pmf));
        EXPECT_EQ(rows(m).size(), 2);
        EXPECT_EQ(ModalScript::messages().back().text, "Are you sure you want to delete Trip?    ");
        ModalScript::answerMessage(IDYES);
        m.clickControl(Mosaic::IDC_DELETE);
        EXPECT_FALSE(host::files::exists(pmf));
        EXPECT_TRUE(rows(m).isEmpty());
        EXPECT_EQ(m.control<QLineEdit>(Mosaic::IDC_NAME)->text(), "");
        EXPECT_EQ(enabled(m), (std::vector<bool>{false, false, false, false}));
        // Emptying the mosaic through Delete does not count as a change, so the Close that follows
        // has nothing to ask about.
        EXPECT_FALSE(m.isModified());
        m.clickControl(Mosaic::IDC_CLOSE);
    });

    // A project that cannot be removed stays, with the list.
    const QString held = writeFile(kMosaicFolder + "Held.pmf", "MosaicPicture:C:\\a.jpg\r\n");
    // Makes the file behave as if another program held it open, so the removal fails after the
    // user has said Yes.
    host::files::injectFailure(held, host::files::InjectedFailure::HeldOpen);
    messages.expect();
    run([&](Mosaic& m) {
        ModalScript::answerPicker({held});
        m.OnOpen();
        ModalScript::answerMessage(IDYES);
        m.OnDelete();
        EXPECT_EQ(rows(m).size(), 1);
        m.clickControl(Mosaic::IDC_CLOSE);
    });
    EXPECT_EQ(messages.texts(), QStringList{"Unable to delete. File is in use."});
    EXPECT_TRUE(host::files::exists(held));
}

TEST_F(MosaicDialogTest, AProjectThatCannotBeWrittenKeepsTheWindowOpen) {
    const QString a = picture("C:\\Pics\\a.jpg");
    const QString b = picture("C:\\Pics\\b.jpg");
    // Set before the dialog runs, so both attempts to write this project hit the full disk: the
    // one View makes and the one after the Close question.
    host::files::injectFailure(kMosaicFolder + "Trip.pmf", host::files::InjectedFailure::Full);
    messages.expect(2);
    Mosaic mosaic;
    run(
        [&](Mosaic& m) {
            addPictures(m, {a, b});
            setName(m, "Trip");
            m.clickControl(Mosaic::IDC_VIEW);
            EXPECT_FALSE(m.isEnded());
            ModalScript::answerMessage(IDYES);
            m.clickControl(Mosaic::IDC_CLOSE);
            EXPECT_FALSE(m.isEnded());
            // Still marked as changed, so the user can try again and would be asked again on
            // Close.
            EXPECT_TRUE(m.isModified());
            removeWatchedDrive();
        },
        &mosaic);
    // The count has to be right before the first message is read by its index.
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith("Unable to save your mosaic."));
    // With no file written, no path is handed to the caller.
    EXPECT_EQ(mosaic.GetSavedFile(), "");
}

TEST_F(MosaicDialogTest, RemovingTheWatchedDriveClosesWithoutAQuestion) {
    const QString a = picture("C:\\Pics\\a.jpg");
    Mosaic mosaic;
    EXPECT_EQ(run(
                  [&](Mosaic& m) {
                      addPictures(m, {a});
                      // F is bit 5, a mask of 32, and not the watched drive, so the dialog must
                      // stay open.
                      host::devices::VolumeWatcher::instance().injectForTests(
                          host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << ('F' - 'A'));
                      EXPECT_FALSE(m.isEnded());
                      host::devices::VolumeWatcher::instance().injectForTests(
                          host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << ('E' - 'A'));
                      EXPECT_TRUE(m.isEnded());
                  },
                  &mosaic),
              IDCANCEL);
    // The mosaic was changed, yet with its drive gone it closes as cancelled without asking to
    // save.
    EXPECT_TRUE(ModalScript::messages().empty());
}

TEST_F(MosaicDialogTest, BurnCopiesTheListInOrderAndOpensTheWizardOnVideoTs) {
    // Declared before the scope that puts it in use, so it is destroyed after that scope has
    // ended.
    host::burn::FakeBurner fake;
    host::burn::ScopedBurner scoped(fake);
    const QString png = picture("C:\\Pics\\sea.png", 8, 8, "PNG");
    const QString jpg = picture("C:\\Pics\\beach.jpg");
    // A leftover from before must be gone when the new copies are made, or it would be burned
    // along with them.
    writeFile(kBurnFolder + "old.jpg", "from an earlier burn");
    messages.expect(2); // the missing picture, then the wizard's insert-disc
    bool wizardSeen = false;
    // The wizard opens inside the click on Burn, so its script has to be waiting. The flags and
    // the folder are checked while it is up.
    ModalScript::expect<CCdDvdWizardDlg>([&](CCdDvdWizardDlg& wizard) {
        EXPECT_EQ(wizard.dvdVideo, 1);
        EXPECT_EQ(wizard.albumFolder, 0);
        EXPECT_EQ(wizard.watchedFolder(), kBurnFolder);
        wizardSeen = true;
    });
    run([&](Mosaic& m) {
        // The missing picture gets into the list without complaint and is reported only when it is
        // to be copied; the other two are still burned.
        m.OnDropFiles({png, jpg, "C:\\Pics\\gone.jpg"});
        m.clickControl(Mosaic::IDC_BURN);
        EXPECT_TRUE(wizardSeen);
        removeWatchedDrive();
    });
    EXPECT_EQ(messages.texts(), (QStringList{"Unable to add: C:\\Pics\\gone.jpg",
                                             "Please insert a CD or a DVD disk now."}));
    QStringList names;
    for (const auto& entry : host::files::listFolder(kBurnFolder).entries)
        names << entry.name;
    // The copies are named by their place in the list and keep their extension: sea.png is first
    // and becomes 1.png, beach.jpg becomes 2.jpg. Under their own names they would sort the other
    // way round.
    EXPECT_EQ(names, (QStringList{"1.png", "2.jpg"}));
    EXPECT_EQ(readFile(kBurnFolder + "2.jpg"), readFile(jpg));
}

TEST_F(MosaicDialogTest, AlbumHandsTheListOnAfterTheSaveQuestion) {
    const QString a = picture("C:\\Pics\\a.jpg");
    const QString b = picture("C:\\Pics\\b.jpg");
    QStringList handed;
    Mosaic mosaic;
    // Called with the dialog itself, so the album side can read its Windows version and watched
    // folder as well as the pictures.
    mosaic.buildAlbum = [&](Mosaic& owner, const QStringList& pictures) {
        EXPECT_EQ(owner.GetWindowsVersion(), "XP");
        EXPECT_EQ(owner.watchedFolder(), "E:\\");
        handed = pictures;
    };
    run(
        [&](Mosaic& m) {
            addPictures(m, {b, a});
            // A No skips the save but does not stop the album: the list is still handed on, in its
            // own order.
            ModalScript::answerMessage(IDNO);
            m.clickControl(Mosaic::IDC_ALBUM);
            removeWatchedDrive();
        },
        &mosaic);
    EXPECT_EQ(handed, (QStringList{b, a}));
}

TEST_F(MosaicDialogTest, PrintAllPrintsTheListsPicturesWithItsOwnPrompt) {
    const QString a = picture("C:\\Pics\\2001\\a.jpg");
    const QString b = picture("C:\\Pics\\2002\\b.jpg");
    const QString pdf = QStringLiteral("C:\\Prints\\mosaic.pdf");
    // The printed file is written into this folder, so it has to exist first.
    QDir().mkpath(linuxPath("C:\\Prints"));
    ModalScript::expect<CPrintAllPicturesDlg>([](CPrintAllPicturesDlg& d) {
        EXPECT_EQ(d.promptText(), "Print all pictures. Try to fit to 1 page.");
        EXPECT_EQ(d.watchedFolder(), "E:\\");
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
    });
    run([&](Mosaic& m) {
        addPictures(m, {a, b});
        // Printing to a file asks for its name through a picker; the answer must be queued before
        // the click that leads there.
        ModalScript::answerPicker({pdf}); // the printer
        m.clickControl(Mosaic::IDC_PRINT_ALL);
        removeWatchedDrive();
    });
    // Both pictures, from their two folders, on the one page.
    QFile printed(linuxPath(pdf));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // In a PDF the description of an image is plain text, so counting this mark counts the
    // pictures in the file.
    EXPECT_EQ(printed.readAll().count("/Subtype /Image"), 2);
}

TEST_F(MosaicDialogTest, HelpShowsItsPage) {
    QString page;
    QSize size;
    // The page is read while the box is up and kept in the variables outside, so the checks can
    // run after both dialogs have closed.
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        page = QString::fromUtf8(readFile(box.GetPageFile()));
        size = QSize(box.boxWidth, box.boxHeight);
    });
    run([](Mosaic& m) { m.clickControl(Mosaic::IDC_HELP); });
    EXPECT_TRUE(page.contains("<u>Picture Mosaics/DVD Slide Show</u>"));
    EXPECT_TRUE(page.contains("Most DVD players can display only JPG pictures.)"));
    EXPECT_EQ(size, QSize(950, 360));
}

} // namespace
