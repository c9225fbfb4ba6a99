/*
 * Runs the password, share choice and text options dialogs without a user and checks what they
 * hand back and what they write to disk. A script for each dialog is set with ModalScript before
 * DoModal is called, acts on the controls while the dialog is open, and the test reads the result
 * from the dialog object afterwards. Removing a drive is imitated by an event sent through the
 * shared VolumeWatcher. The password rules are also checked directly, with no dialog.
 */
#include "CEnterPasswordDlg.h"
#include "CHtmlMessageDlg.h"
#include "CSharePicturesDlg.h"
#include "CTextOptionsDlg.h"
#include "MessagePages.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// The folder where the text options dialog keeps options.ini and its preview page help.htm.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");
// Drive masks have one bit per letter, starting with A at bit 0, so E is 1 << 4, or 0x10.
constexpr quint32 kDriveE = 1u << ('E' - 'A');

// Delivers the removal event for the drives in the mask to the shared watcher. A dialog reacts
// only if SetWatchedFolder has named a folder on such a drive, so that call must come first.
void removeDrive(quint32 mask) {
    host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                            mask);
}

class SharingDialogsTest : public MachineTest {};

// A plain TEST is enough here, since CheckPasswordEntry is given nothing but the text.
TEST(PasswordEntryTest, RefusalsInTheirOrder) {
    struct Case {
        QString entry;
        const char* message; // nullptr: accepted
        bool emptied = false;
    };
    // Fifty-one hyphens break two rules and get the length message, so length is checked before
    // characters. Spaces alone count as no password and also ask for the box to be emptied, while
    // spaces inside a word are a character error. An accented letter is refused too: only
    // unaccented letters and digits pass here.
    const Case cases[] = {
        {QString(), "Please enter password first."},
        {QStringLiteral("   "), "Please enter password first.", true},
        {QString(50, u'a'), nullptr},
        {QString(51, u'a'), "Password is too long. Max size is 50 characters."},
        {QString(51, u'-'), "Password is too long. Max size is 50 characters."},
        {QStringLiteral("ab cd"), "Password must include letters and numbers only."},
        {QStringLiteral("caf\u00e9"), "Password must include letters and numbers only."},
        {QStringLiteral("MixedCase123"), nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckPasswordEntry(c.entry);
        if (!c.message) {
            EXPECT_FALSE(refusal.has_value()) << c.entry.toStdString();
            continue;
        }
        // Stops the test before the lines below read a refusal that is not there.
        ASSERT_TRUE(refusal.has_value()) << c.entry.toStdString();
        EXPECT_EQ(refusal->message.html, QLatin1String(c.message));
        EXPECT_EQ(refusal->message.plain, QLatin1String(c.message) + QStringLiteral("    "));
        EXPECT_EQ(refusal->emptyBox, c.emptied);
    }
}

TEST_F(SharingDialogsTest, ThePasswordDialogStaysOpenOnARefusalAndHandsBackTheEntry) {
    QString page;
    // The message box opens from inside the password dialog's click, so its script must be in
    // place before DoModal starts. The page is read while the box is still open and compared at
    // the end.
    ModalScript::expect<CHtmlMessageDlg>(
        [&](CHtmlMessageDlg& box) { page = QString::fromUtf8(readFile(box.GetPageFile())); });
    CEnterPasswordDlg dialog;
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg& d) {
        d.passwordEdit()->setText(QStringLiteral("   "));
        // This click brings up the message box and returns once it is closed. The dialog must then
        // still be open, with the spaces cleared from its box.
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        EXPECT_TRUE(d.passwordEdit()->text().isEmpty());
        d.passwordEdit()->setText(QStringLiteral("Secret7"));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPassword(), QStringLiteral("Secret7"));
    EXPECT_EQ(page, MessagePageText(QStringLiteral("Please enter password first.")));
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(SharingDialogsTest, ThePasswordBoxTakesFiftyTypedCharacters) {
    CEnterPasswordDlg dialog;
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg& d) {
        // The keys are typed one by one, and the box itself drops the 51st. OK therefore finds 50
        // characters and accepts them, and no message box needs a script.
        QTest::keyClicks(d.passwordEdit(), QString(51, u'a'));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPassword(), QString(50, u'a'));
}

TEST_F(SharingDialogsTest, RemovingTheWatchedDriveClosesThePasswordDialogAndSaysSo) {
    CEnterPasswordDlg dialog;
    dialog.SetWatchedFolder(QStringLiteral("E:\\"));
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg& d) {
        // Text is entered first so that the empty password at the end shows the entry was not
        // handed back, rather than never made.
        d.passwordEdit()->setText(QStringLiteral("abc"));
        removeDrive(kDriveE);
    });
    // A removal ends the dialog with the same result as Cancel; closedByRemoval is what tells the
    // two apart.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.closedByRemoval, 1);
    EXPECT_TRUE(dialog.GetPassword().isEmpty());
}

TEST_F(SharingDialogsTest, TheShareChooserHandsBackTheChoice) {
    struct Case {
        const char* name;
        int albumsEnabled;
        int press; // button id, 0: Escape
        int result;
        int choice;
    };
    const Case cases[] = {
        {"albums", 1, CSharePicturesDlg::IDC_ALBUMS, IDOK, 1},
        {"mosaics", 1, CSharePicturesDlg::IDC_MOSAICS, IDOK, 2},
        {"mosaics with albums off", 0, CSharePicturesDlg::IDC_MOSAICS, IDOK, 2},
        {"escape", 1, 0, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        CSharePicturesDlg chooser;
        // Set before DoModal, because the script checks the button's state as soon as the dialog
        // is open. It affects the albums button only: mosaics can still be chosen with albums off.
        chooser.firstChoiceEnabled = c.albumsEnabled;
        // A row with button 0 calls the dialog's reject slot by name, which is where Qt sends the
        // Escape key.
        ModalScript::expect<CSharePicturesDlg>([&c](CSharePicturesDlg& d) {
            EXPECT_EQ(d.control(CSharePicturesDlg::IDC_ALBUMS)->isEnabled(), c.albumsEnabled != 0);
            if (c.press)
                d.clickControl(c.press);
            else
                QMetaObject::invokeMethod(&d, "reject");
        });
        EXPECT_EQ(chooser.DoModal(), c.result) << c.name;
        // The choice is 1 for albums and 2 for mosaics, and it stays 0 when the chooser is
        // cancelled.
        EXPECT_EQ(chooser.choice, c.choice) << c.name;
    }
}

TEST_F(SharingDialogsTest, RemovingTheWatchedDriveClosesTheChooserWithoutAChoice) {
    CSharePicturesDlg chooser;
    chooser.SetWatchedFolder(QStringLiteral("E:\\"));
    // The script presses nothing, so only the removal can end the dialog.
    ModalScript::expect<CSharePicturesDlg>([](CSharePicturesDlg&) { removeDrive(kDriveE); });
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(chooser.choice, 0);
}

TEST_F(SharingDialogsTest, TextOptionsOpenOnTheFilesChoicesAndSaveThem) {
    // Gives just two of the seven settings. The dialog must show these and fill in the rest
    // itself, such as Arial for the font.
    writeFile(kWork + QStringLiteral("options.ini"), "Size:1\r\nColor:black\r\n");
    CTextOptionsDlg dialog;
    dialog.albumNote = 1;
    ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) {
        EXPECT_EQ(d.control<QComboBox>(CTextOptionsDlg::IDC_SIZE)->currentText(),
                  QStringLiteral("1"));
        EXPECT_EQ(d.control<QComboBox>(CTextOptionsDlg::IDC_COLOR)->currentText(),
                  QStringLiteral("black"));
        EXPECT_EQ(d.control<QComboBox>(CTextOptionsDlg::IDC_FONT)->currentText(),
                  QStringLiteral("Arial"));
        // The file has no lines for the styles, so the boxes start unticked and one click turns
        // each on.
        d.control<QCheckBox>(CTextOptionsDlg::IDC_BOLD)->click();
        d.control<QCheckBox>(CTextOptionsDlg::IDC_UNDERLINE)->click();
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Saving writes all seven lines in a fixed order, including those the file lacked. Italic was
    // not touched and is written as No.
    EXPECT_EQ(readFile(kWork + QStringLiteral("options.ini")),
              QByteArray("Font:Arial\r\nSize:1\r\nColor:black\r\nBackground:black\r\nBold:Yes\r\n"
                         "Italic:No\r\nUnderline:Yes\r\n"));
    // The preview page must carry the same choices as the file: bold and underline without italic,
    // in black at size 1.
    EXPECT_TRUE(readFile(kWork + QStringLiteral("help.htm"))
                    .contains("<b><u>Preview</b></u></font><br><font color=\"black\" size=\"1\""));
}

// The style boxes count however they are ticked, a screen reader's toggle
// as much as a click: Save keeps what they show.
TEST_F(SharingDialogsTest, TextOptionsTakeABoxToggledWithoutAClick) {
    CTextOptionsDlg dialog;
    ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) {
        ASSERT_TRUE(toggleByScreenReader(d.control(CTextOptionsDlg::IDC_ITALIC)));
        // Asked while the dialog is still open, so the style has to follow the toggle before OK is
        // pressed.
        EXPECT_TRUE(d.style().italic);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(readFile(kWork + QStringLiteral("options.ini")).contains("Italic:Yes\r\n"));
}

TEST_F(SharingDialogsTest, ClosingTextOptionsWritesAMissingFileOnlyThen) {
    {
        // The inner block destroys this dialog before the second one is created, so nothing it
        // holds carries over into the other half of the test.
        CTextOptionsDlg dialog;
        ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) { d.clickControl(IDCANCEL); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // There was no file, so even Cancel leaves one behind, filled with the default choices.
    EXPECT_EQ(readFile(kWork + QStringLiteral("options.ini")),
              QByteArray("Font:Arial\r\nSize:4\r\nColor:white\r\nBackground:black\r\nBold:No\r\n"
                         "Italic:No\r\nUnderline:No\r\n"));
    // Now a file exists, though with a single setting. Cancel must leave its bytes alone: neither
    // the italic tick nor the six missing lines may be written.
    writeFile(kWork + QStringLiteral("options.ini"), "Size:2\r\n");
    CTextOptionsDlg dialog;
    ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) {
        d.control<QCheckBox>(CTextOptionsDlg::IDC_ITALIC)->click();
        d.clickControl(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(readFile(kWork + QStringLiteral("options.ini")), QByteArray("Size:2\r\n"));
}

} // namespace
