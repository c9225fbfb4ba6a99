/*
 * Works the copy-picture window through its controls on a test machine whose Windows paths map to
 * Linux ones, then compares files, window texts and whole message pages with what is expected.
 * Answers for the nested windows (folder picker, name dialog, message boxes) are queued first,
 * because those windows open and block in the middle of a click. The fixture's run() then opens
 * the dialog, lets the test's action work on it, and hands back the DoModal result. The chosen
 * folder is kept in folder.ini, so a second run within one test starts from the destination of the
 * first.
 */
#include "CCopyPictureDlg.h"
#include "CHtmlMessageDlg.h"
#include "CNewPictureNameDlg.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

// Gives the tests a source picture, an empty C:\Pics to copy into, and short helpers for scripting
// the dialog and reading back what it shows.
class CopyPictureTest : public MachineTest {
protected:
    // The base set-up comes first because writeFile and createFolder need the machine it prepares.
    // C:\Pics starts without a cat.jpg; a test that wants a name clash has to write one itself.
    void SetUp() override {
        MachineTest::SetUp();
        picture_ = writeFile(QStringLiteral("C:\\Source\\cat.jpg"), "the picture");
        EXPECT_TRUE(host::files::createFolder(QStringLiteral("C:\\Pics")).ok());
    }

    // Runs the dialog on a picture with the scripted actions in between.
    int run(const QString& picture, const std::function<void(CCopyPictureDlg&)>& action) {
        // The action is queued before DoModal, which does not return until the dialog has ended.
        // It therefore runs while the dialog is open, and an action that leaves the dialog open
        // gets IDCANCEL back from run().
        ModalScript::expect<CCopyPictureDlg>(action);
        // A new dialog object for each run: whatever a later run remembers must have come from
        // disk, not from members of the earlier dialog.
        CCopyPictureDlg dialog;
        dialog.SetPicturePath(picture);
        return dialog.DoModal();
    }
    // The picker's answer has to be queued before the click, since the click opens the picker and
    // waits for it.
    void chooseDestination(CCopyPictureDlg& dialog, const QString& folder) {
        ModalScript::answerPicker({folder});
        dialog.clickControl(CCopyPictureDlg::IDC_SET_DESTINATION);
    }
    // The buffer is filled while the dialog runs, so it must outlive the run() call. One call
    // covers one message box; a test expecting another calls it again.
    static void expectMessage(QByteArray* page) { catchMessagePage(page); }
    // Builds the whole expected page from its inner HTML, so comparisons cover the surrounding
    // markup too. The argument is markup, which means a file name in it must already be escaped by
    // the test.
    static QByteArray messagePage(const char* html) {
        return MessagePageText(QString::fromLatin1(html)).toUtf8();
    }
    QString destinationShown(CCopyPictureDlg& dialog) {
        return dialog.control<QLineEdit>(CCopyPictureDlg::IDC_DESTINATION)->text();
    }

    // Windows path of the source picture, whose content is "the picture"; tests needing another
    // name or extension write their own file.
    QString picture_;
};

// The full path through the dialog: default destination, picker, copy, message, and then the
// remembered folder on the next opening.
TEST_F(CopyPictureTest, CopiesIntoTheChosenFolderAndRemembersIt) {
    QByteArray message;
    expectMessage(&message);
    const int result = run(picture_, [this](CCopyPictureDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.jpg"));
        // The default destination ends in a backslash while the picked one does not, yet the copy
        // lands at C:\Pics\cat.jpg, so joining folder and name has to cope with a missing
        // separator.
        EXPECT_EQ(destinationShown(dialog), QStringLiteral("C:\\My Documents\\"));
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        EXPECT_EQ(ModalScript::pickers().back().title,
                  QStringLiteral("Select Copy To Location..."));
        EXPECT_EQ(destinationShown(dialog), QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    // A copy ends the dialog by itself with IDOK; no separate OK click is scripted.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\cat.jpg")), QByteArray("the picture"));
    // The three trailing spaces belong to the message, and the comparison is exact.
    EXPECT_EQ(message, messagePage("cat.jpg was copied successfully.   "));

    // folder.ini was written at Set Destination; the next opening starts there.
    EXPECT_TRUE(readFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\folder.ini"))
                    .contains("MFolder:C:\\Pics\r\n"));
    // No copy is made in this run, so no message is expected; it opens the dialog just to read the
    // destination.
    run(picture_, [this](CCopyPictureDlg& dialog) {
        EXPECT_EQ(destinationShown(dialog), QStringLiteral("C:\\Pics"));
    });
}

// Names Windows forbids: the window shows them as the user gave them, and
// the copy reaches the very folder and keeps the very name.
TEST_F(CopyPictureTest, NamesWithForbiddenCharactersAreShownAndCopiedAsTheyAre) {
    // Written straight to its Linux path, so the characters reach the disk unchanged before
    // windowsPath turns the result into the path the dialog is given.
    QFile source(root() + QStringLiteral("/Pictures/<b> cat?.jpg"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("odd name");
    // Closing flushes the content to disk before the dialog reads the file.
    source.close();
    const QString folder = linuxPath(QStringLiteral("C:\\")) + QStringLiteral("/a|b");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray message;
    expectMessage(&message);
    run(host::files::windowsPath(source.fileName()), [&](CCopyPictureDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy <b> cat?.jpg"));
        chooseDestination(dialog, host::files::windowsPath(folder));
        EXPECT_EQ(destinationShown(dialog), QStringLiteral("C:\\a|b"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    // The copy is looked up by its Linux path, so a character replaced during copying would make
    // the open fail.
    QFile copy(folder + QStringLiteral("/<b> cat?.jpg"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("odd name"));
    // The title carries the plain name, but the page is HTML: <b> becomes &lt;b&gt; there, while
    // the question mark needs no escape.
    EXPECT_EQ(message, messagePage("&lt;b&gt; cat?.jpg was copied successfully.   "));
}

// The user types a stem and the extension comes from the source: "Tom" with cat.JPG gives Tom.JPG,
// not Tom.jpg.
TEST_F(CopyPictureTest, ARenamedCopyKeepsTheCaseOfTheExtension) {
    const QString picture = writeFile(QStringLiteral("C:\\Source\\cat.JPG"), "upper case");
    // Queued before run() because ticking the rename box opens this dialog while the copy dialog's
    // own action is still in progress.
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Tom"));
        names.clickControl(IDOK);
    });
    QByteArray message;
    expectMessage(&message);
    run(picture, [this](CCopyPictureDlg& dialog) {
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_RENAME_PICTURE);
        EXPECT_TRUE(dialog.control<QCheckBox>(CCopyPictureDlg::IDC_RENAME_PICTURE)->isChecked());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.JPG To Tom.JPG"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\Tom.JPG")), QByteArray("upper case"));
    // The message names the source picture, not the new name of the copy.
    EXPECT_EQ(message, messagePage("cat.JPG was copied successfully.   "));
}

// Three clicks on the box but two name dialogs: the first click accepts "Tom", the second unticks
// without asking, and the third meets the cancelled dialog. The two expectations are used in the
// order they are queued.
TEST_F(CopyPictureTest, RenameCanBeTakenBackOrCancelled) {
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Tom"));
        names.clickControl(IDOK);
    });
    ModalScript::expect<CNewPictureNameDlg>(
        [](CNewPictureNameDlg& names) { names.clickControl(IDCANCEL); });
    // Caught because the copy ends in a message box; its text is not compared in this test.
    QByteArray message;
    expectMessage(&message);
    run(picture_, [this](CCopyPictureDlg& dialog) {
        auto* rename = dialog.control<QCheckBox>(CCopyPictureDlg::IDC_RENAME_PICTURE);
        dialog.clickControl(CCopyPictureDlg::IDC_RENAME_PICTURE);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.jpg To Tom.jpg"));
        dialog.clickControl(CCopyPictureDlg::IDC_RENAME_PICTURE); // unticked: the name is dropped
        EXPECT_FALSE(rename->isChecked());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.jpg"));
        dialog.clickControl(CCopyPictureDlg::IDC_RENAME_PICTURE); // the name dialog is cancelled
        EXPECT_FALSE(rename->isChecked());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.jpg"));
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    // Neither the dropped name nor the cancelled one may leak into the copy, so the source name is
    // used and Tom.jpg must not exist.
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\cat.jpg")), QByteArray("the picture"));
    EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\Pics\\Tom.jpg")));
}

TEST_F(CopyPictureTest, TheNameIsAskedForWhenTheBoxIsToggledWithoutAClick) {
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Tom"));
        names.clickControl(IDOK);
    });
    QByteArray message;
    expectMessage(&message);
    run(picture_, [this](CCopyPictureDlg& dialog) {
        auto* rename = dialog.control<QCheckBox>(CCopyPictureDlg::IDC_RENAME_PICTURE);
        // Assistive software toggles the box without a mouse click, so the name question has to
        // hang on the change of state. A failing ASSERT inside the lambda leaves just the lambda,
        // and run() still finishes.
        ASSERT_TRUE(toggleByScreenReader(rename));
        EXPECT_TRUE(rename->isChecked());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy cat.jpg To Tom.jpg"));
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\Tom.jpg")), QByteArray("the picture"));
}

// The existing file holds different content from the source, so an overwrite would show in the
// final read.
TEST_F(CopyPictureTest, NeverCopiesOverAnExistingFile) {
    writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "already there");
    QByteArray message;
    expectMessage(&message);
    const int result = run(picture_, [this](CCopyPictureDlg& dialog) {
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    // The result is IDOK even though nothing was copied; success or failure can be told from the
    // message alone.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(message, messagePage("Unable to copy cat.jpg"));
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\cat.jpg")), QByteArray("already there"));
}

// Covers both forms of the message: first the plain text box, used when the page cannot be
// written, then the HTML page. The ampersand stays as it is in the former and becomes &amp; in the
// latter.
TEST_F(CopyPictureTest, AFileNameIsEscapedInTheMessagePageOnly) {
    const QString picture = writeFile(QStringLiteral("C:\\Source\\Tom & Jerry.jpg"), "x");
    host::files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\message.htm"),
                               host::files::InjectedFailure::ReadOnly);
    // Both boxes are scripted: an empty action for the HTML box and an OK for the plain one that
    // carries the text.
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    ModalScript::answerMessage(IDOK);
    run(picture, [this](CCopyPictureDlg& dialog) {
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
    });
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages().front().text,
              QStringLiteral("Tom & Jerry.jpg was copied successfully.   "));
    // The page file must be writable again before the second half, which reads the message from
    // it.
    host::files::clearInjectedFailures();

    QByteArray message;
    expectMessage(&message);
    // No folder is chosen here: C:\Pics is remembered from the first run and already holds the
    // copy, so this attempt fails and gives the other message.
    run(picture,
        [](CCopyPictureDlg& dialog) { dialog.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE); });
    EXPECT_EQ(message, messagePage("Unable to copy Tom &amp; Jerry.jpg"));
}

// Of the three files two count as pictures: the extension check ignores case, so b.PNG is
// included, and notes.txt is left alone.
TEST_F(CopyPictureTest, DeletePicturesEmptiesTheDestinationOfPicturesOnly) {
    for (const char* name : {"a.jpg", "b.PNG", "notes.txt"})
        writeFile(QStringLiteral("C:\\Pics\\") + QLatin1String(name), "x");
    // Used in order: the first click on Delete Pictures is answered No and must leave the files,
    // the second is answered Yes.
    ModalScript::answerMessage(IDNO);
    ModalScript::answerMessage(IDYES);
    QByteArray message;
    expectMessage(&message);
    run(picture_, [this](CCopyPictureDlg& dialog) {
        chooseDestination(dialog, QStringLiteral("C:\\Pics"));
        dialog.clickControl(CCopyPictureDlg::IDC_DELETE_PICTURES);
        EXPECT_TRUE(host::files::exists(QStringLiteral("C:\\Pics\\a.jpg")));
        dialog.clickControl(CCopyPictureDlg::IDC_DELETE_PICTURES);
        // Unlike a copy, emptying the folder leaves the dialog open.
        EXPECT_FALSE(dialog.isEnded());
    });
    ASSERT_GE(ModalScript::messages().size(), 2u);
    // The count is that of the pictures, 2, not of the 3 files. The folder is shown both as a
    // Windows path and as the Linux path behind it.
    EXPECT_EQ(
        ModalScript::messages()[0].text,
        QStringLiteral("Are you sure you want to delete all 2 pictures from:    \nC:\\Pics\n(") +
            host::files::linuxPath(QStringLiteral("C:\\Pics")) + QStringLiteral(")?    "));
    EXPECT_EQ(ModalScript::messages()[0].icon, host::ui::MessageIcon::Question);
    EXPECT_EQ(message, messagePage("Folder was emptied successfully.   "));
    EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\Pics\\a.jpg")));
    EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\Pics\\b.PNG")));
    EXPECT_TRUE(host::files::exists(QStringLiteral("C:\\Pics\\notes.txt")));
}

// Runs one deletion per table row and checks the question, the report and the files left behind.
// Success is reported when pictures were there and none remains.
TEST_F(CopyPictureTest, DeletePicturesReportsSuccessOnlyWhenEveryPictureWent) {
    struct Case {
        const char* name;
        QStringList pictures;
        // Names taken from pictures; they are expected to survive the deletion.
        QStringList heldOpen; // cannot be deleted
        // Whether a confirmation comes first; a folder without pictures goes straight to the
        // message.
        bool asked;
        const char* html;
    };
    // The rows fix the wording for one and for several: three pictures with b.gif held open leave
    // "1 picture remains", two held open give "2 pictures remain". With no pictures at all the
    // same message comes without a count.
    const Case cases[] = {
        {"one picture", {"a.jpg"}, {}, true, "Folder was emptied successfully.   "},
        {"one of three held open",
         {"a.jpg", "b.gif", "c.bmp"},
         {"b.gif"},
         true,
         "Folder does not contain pictures or the drive is read only.   <p>1 picture remains in "
         "the folder."},
        {"two held open",
         {"a.jpg", "b.gif"},
         {"a.jpg", "b.gif"},
         true,
         "Folder does not contain pictures or the drive is read only.   <p>2 pictures remain in "
         "the folder."},
        {"no pictures to delete",
         {},
         {},
         false,
         "Folder does not contain pictures or the drive is read only.   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each row keeps pictures left by an earlier row out of the count.
        const QString folder = QStringLiteral("C:\\Delete ") + QLatin1String(c.name);
        EXPECT_TRUE(host::files::createFolder(folder).ok());
        writeFile(folder + QStringLiteral("\\notes.txt"), "x");
        for (const QString& name : c.pictures)
            writeFile(folder + u'\\' + name, "x");
        for (const QString& name : c.heldOpen)
            host::files::injectFailure(folder + u'\\' + name,
                                       host::files::InjectedFailure::HeldOpen);
        // Records pile up over the loop; clearing them makes messages()[0] the first box of this
        // row.
        ModalScript::clearRecords();
        if (c.asked)
            ModalScript::answerMessage(IDYES);
        QByteArray message;
        expectMessage(&message);
        run(picture_, [&](CCopyPictureDlg& dialog) {
            chooseDestination(dialog, folder);
            dialog.clickControl(CCopyPictureDlg::IDC_DELETE_PICTURES);
        });
        EXPECT_EQ(message, messagePage(c.html));
        // Looks at the first recorded box; the empty check protects the index for the row in which
        // no question is asked.
        const bool askedOnce =
            !ModalScript::messages().empty() &&
            ModalScript::messages()[0].text.startsWith(QStringLiteral("Are you sure"));
        EXPECT_EQ(askedOnce, c.asked);
        if (c.asked) {
            const qsizetype count = c.pictures.size();
            // The question counts the pictures found before deleting, held open or not: 1 gives
            // "delete 1 picture", 3 gives "delete all 3 pictures".
            const QString howMany = count == 1
                                        ? QStringLiteral("delete 1 picture from:")
                                        : QStringLiteral("delete all %1 pictures from:").arg(count);
            EXPECT_TRUE(ModalScript::messages()[0].text.contains(howMany))
                << ModalScript::messages()[0].text.toStdString();
        }
        // A picture must exist afterwards exactly when it was held open: in the second row b.gif
        // stays, and a.jpg and c.bmp are gone.
        for (const QString& name : c.pictures)
            EXPECT_EQ(host::files::exists(folder + u'\\' + name), c.heldOpen.contains(name))
                << name.toStdString();
        EXPECT_TRUE(host::files::exists(folder + QStringLiteral("\\notes.txt")));
        host::files::clearInjectedFailures();
    }
}

TEST_F(CopyPictureTest, AFolderWhoseNameBreaksALineIsRefusedWhereItIsChosen) {
    // Linux allows a line break in a folder name; folder.ini could not keep it.
    const QString folder = QStringLiteral("C:\\Pics\nMFolder:C:\\Other");
    QByteArray message;
    expectMessage(&message);
    run(picture_, [&](CCopyPictureDlg& dialog) {
        chooseDestination(dialog, folder);
        // The refusal comes at the choice itself, so the earlier destination stays in place.
        EXPECT_EQ(destinationShown(dialog), QStringLiteral("C:\\My Documents\\"));
    });
    // The three bytes are the UTF-8 form of U+240A, the visible symbol for a line feed, shown
    // where the real break stood.
    EXPECT_TRUE(message.contains("C:\\Pics\xe2\x90\x8aMFolder:C:\\Other"));
    EXPECT_TRUE(message.contains("Please rename it or choose another one."));
    EXPECT_FALSE(
        readFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\folder.ini")).contains("Pics"));
}

TEST_F(CopyPictureTest, TheDestinationLooksAsReadOnlyAsItIs) {
    run(picture_, [](CCopyPictureDlg& dialog) {
        auto* destination = dialog.control<QLineEdit>(CCopyPictureDlg::IDC_DESTINATION);
        EXPECT_TRUE(destination->isReadOnly());
        // On the dialog's face, not the white of a box that takes typing.
        EXPECT_EQ(destination->palette().color(QPalette::Active, QPalette::Base),
                  dialog.palette().color(QPalette::Window));
        EXPECT_NE(destination->palette().color(QPalette::Active, QPalette::Base),
                  QLineEdit().palette().color(QPalette::Active, QPalette::Base));
        // The "To:" label keeps its transparent face.
        EXPECT_EQ(dialog.control<QLineEdit>(CCopyPictureDlg::IDC_TO_LABEL)
                      ->palette()
                      .color(QPalette::Base)
                      .alpha(),
                  0);
    });
}

// With an empty path there is nothing to act on, so the four controls are disabled and the title
// is the general one without a file name.
TEST_F(CopyPictureTest, WithoutAPictureNothingCanBeDone) {
    run(QString(), [](CCopyPictureDlg& dialog) {
        for (int id : {CCopyPictureDlg::IDC_COPY_PICTURE, CCopyPictureDlg::IDC_SET_DESTINATION,
                       CCopyPictureDlg::IDC_DELETE_PICTURES, CCopyPictureDlg::IDC_RENAME_PICTURE})
            EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy Picture To Another Location"));
    });
}

// A removed drive makes the dialog check whether its picture can still be found. The first pass
// keeps the picture and the dialog stays; the second hides it and the dialog closes.
TEST_F(CopyPictureTest, ClosesAsCancelledWhenThePictureWentWithARemovedDrive) {
    for (bool gone : {false, true}) {
        bool closed = false;
        const int result = run(picture_, [&](CCopyPictureDlg& dialog) {
            if (gone)
                host::files::injectFailure(picture_, host::files::InjectedFailure::Missing);
            // The mask has one bit per drive letter starting with A, so E is 1 << 4 = 16. The
            // picture is on C:, which shows that its presence decides and not the letter.
            host::devices::VolumeWatcher::instance().injectForTests(
                host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << ('E' - 'A'));
            // Must be read inside the action: after DoModal the dialog has ended in both passes,
            // and the result is IDCANCEL in both.
            closed = dialog.isEnded();
        });
        EXPECT_EQ(closed, gone);
        EXPECT_EQ(result, IDCANCEL);
        host::files::clearInjectedFailures();
    }
}

} // namespace
