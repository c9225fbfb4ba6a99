/*
 * Checks the dialogs that ask for a new name and for a picture's keyword: which texts they accept,
 * what they say when they refuse, and when a removed drive closes them. A scripted action types
 * and clicks while DoModal is running, and the test reads the result and the getters once it has
 * returned. A refused text leaves the dialog open, so the script cancels it, and a cancelled
 * dialog gives back an empty text. Message boxes opened along the way have to be scripted before
 * DoModal.
 */
#include "CHtmlMessageDlg.h"
#include "CKeywordDlg.h"
#include "CNewPictureNameDlg.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// Drive masks hold one bit per letter with A as bit 0: E is 1 << 4 = 16 and F is 1 << 5 = 32, so
// both together are 48.
constexpr quint32 kDriveE = 1u << ('E' - 'A');
constexpr quint32 kDriveF = 1u << ('F' - 'A');

// Announces that the drives in the mask are gone. Callers test isEnded() on the next line, so the
// notice must have reached the dialog by the time this returns.
void removeDrives(quint32 mask) {
    host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                            mask);
}

class NamingDialogsTest : public MachineTest {
protected:
    // The next message box: its page is read back when it opens.
    static void expectMessage(QByteArray* page) { catchMessagePage(page); }
    // Takes markup, not plain text: the <p> in an expected message goes into the page as a tag.
    static QByteArray messagePage(const QString& html) { return MessagePageText(html).toUtf8(); }
};

// Types a name and presses OK; returns the dialog's result and what it showed.
struct NameRun {
    int result = 0;
    QString name;
    QByteArray message;
    // Taken right after OK, before the script cancels a dialog that refused the name.
    bool stayedOpen = false;
};

// Checks each typed name for one of two outcomes: accepted with IDOK and returned unchanged, or
// refused with its message while the dialog stays open.
TEST_F(NamingDialogsTest, NewPictureNameRefusesWhatTheRulesRefuseAndStaysOpen) {
    struct Case {
        QString typed;
        QString message; // empty: accepted
    };
    // The limit lies between 100 and 101 characters. Spaces beside letters and digits pass and are
    // kept, even at the ends, while a name of nothing but spaces counts as empty. A hyphen is
    // refused, and so is the accented letter in the last row.
    const Case cases[] = {
        {QStringLiteral("Trip 2005"), {}},
        {QStringLiteral(" Trip 2005 "), {}},
        {QString(100, u'n'), {}},
        {QString(101, u'n'), QStringLiteral("New name is too long. Max size is 100 characters.")},
        {QString(), QStringLiteral("Please enter new name first.")},
        {QStringLiteral("   "), QStringLiteral("Please enter new name first.")},
        {QStringLiteral("Trip-2005"),
         QStringLiteral("New name must include letters and numbers "
                        "only.<p>No spaces or any special characters.")},
        {QStringLiteral("Caf\u00e9"),
         QStringLiteral("New name must include letters and numbers "
                        "only.<p>No spaces or any special characters.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        NameRun run;
        // A message is awaited for the refused rows only; an accepted name opens no box.
        if (!c.message.isEmpty())
            expectMessage(&run.message);
        ModalScript::expect<CNewPictureNameDlg>([&](CNewPictureNameDlg& dialog) {
            dialog.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(c.typed);
            dialog.clickControl(IDOK);
            run.stayedOpen = !dialog.isEnded();
            // An accepted name has already ended the dialog, so Cancel is clicked only where OK
            // was refused.
            if (run.stayedOpen)
                dialog.clickControl(IDCANCEL);
        });
        CNewPictureNameDlg dialog;
        run.result = dialog.DoModal();
        if (c.message.isEmpty()) {
            EXPECT_EQ(run.result, IDOK);
            EXPECT_EQ(dialog.GetName(), c.typed);
        } else {
            EXPECT_TRUE(run.stayedOpen);
            EXPECT_EQ(run.message, messagePage(c.message));
            EXPECT_EQ(run.result, IDCANCEL);
            // The refused text must not come back through the getter after Cancel.
            EXPECT_EQ(dialog.GetName(), QString());
        }
    }
}

TEST_F(NamingDialogsTest, ARefusalFallsBackToThePlainBoxWhenItsPageCannotBeWritten) {
    // With the page file read-only the message cannot be shown as HTML, so its text has to arrive
    // in an ordinary message box.
    host::files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\message.htm"),
                               host::files::InjectedFailure::ReadOnly);
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    ModalScript::answerMessage(IDOK);
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& dialog) {
        dialog.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("a.b"));
        dialog.clickControl(IDOK);
    });
    CNewPictureNameDlg dialog;
    dialog.DoModal();
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    const host::ui::MessageRecord& shown = ModalScript::messages().front();
    // The plain box cannot show markup, so the <p> of the page version turns into a line break
    // followed by four spaces.
    EXPECT_EQ(shown.text, QStringLiteral("New name must include letters and numbers only.\n    No "
                                         "spaces or any special characters."));
    EXPECT_EQ(shown.caption, QStringLiteral("Orvane"));
    EXPECT_EQ(shown.icon, host::ui::MessageIcon::Error);
}

// "Trip" would be accepted on OK, so the empty name at the end is due to Cancel alone.
TEST_F(NamingDialogsTest, NewPictureNameShowsItsTitleAndCancelGivesNothing) {
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Folder Name"));
        dialog.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Trip"));
        dialog.clickControl(IDCANCEL);
    });
    CNewPictureNameDlg dialog;
    dialog.SetTitle(QStringLiteral("New Folder Name"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetName(), QString());
}

// The dialog can watch in two ways: by the drive letter of a folder, or by whether a picture file
// still exists. The setter called before DoModal picks the way.
TEST_F(NamingDialogsTest, NewPictureNameWatchesAFoldersDriveOrItsPicture) {
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "x");
    struct Case {
        const char* mode;
        bool rootMode;
        // Mask of the drives announced as removed; it may name several at once.
        quint32 removed;
        bool pictureGone;
        bool closes;
    };
    // Root mode compares bits: the mask 48 contains E's 16 and closes the dialog, F's 32 alone
    // does not. File mode goes by the picture, which lies on C:, so neither E nor F matters there.
    const Case cases[] = {
        {"root mode, its drive", true, kDriveE, false, true},
        {"root mode, another drive", true, kDriveF, false, false},
        {"root mode, a broadcast naming both", true, kDriveE | kDriveF, false, true},
        {"file mode, picture still there", false, kDriveE, false, false},
        {"file mode, picture gone", false, kDriveF, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        bool closed = false;
        ModalScript::expect<CNewPictureNameDlg>([&](CNewPictureNameDlg& dialog) {
            // The picture has to be missing before the notice goes out, because the dialog looks
            // for it on receiving the notice.
            if (c.pictureGone)
                host::files::injectFailure(picture, host::files::InjectedFailure::Missing);
            removeDrives(c.removed);
            closed = dialog.isEnded();
        });
        CNewPictureNameDlg dialog;
        // E:\Photos is not created by this test, and the dialog still stays open when F goes: the
        // letter counts, not the folder's presence.
        if (c.rootMode)
            dialog.SetWatchedFolder(QStringLiteral("E:\\Photos"));
        else
            dialog.SetPicturePath(picture);
        EXPECT_EQ(dialog.rootMode(), c.rootMode ? 1 : 0);
        dialog.DoModal();
        EXPECT_EQ(closed, c.closes);
        // An injected failure would otherwise carry over and hide the picture from later rows.
        host::files::clearInjectedFailures();
    }
}

// The flag compares the final text with the opening one, with case taken into account. Clearing a
// keyword counts as a change, and leaving an empty one empty does not.
TEST_F(NamingDialogsTest, TheKeywordChangedFlagFollowsTheTextExactly) {
    struct Case {
        const char* opening;
        QString typed;
        int changed;
    };
    // The row with 30 characters also marks the longest keyword accepted.
    const Case cases[] = {
        {"cat", QStringLiteral("cat"), 0},
        {"cat", QStringLiteral("Cat"), 1},
        {"cat", QString(), 1},
        {"", QString(30, u'k'), 1},
        {"", QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ModalScript::expect<CKeywordDlg>([&c](CKeywordDlg& dialog) {
            auto* edit = dialog.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD);
            EXPECT_EQ(edit->text(), QLatin1String(c.opening));
            edit->setText(c.typed);
            dialog.clickControl(IDOK);
        });
        CKeywordDlg dialog;
        dialog.SetPicturePath(QStringLiteral("C:\\Pics\\cat.jpg"));
        dialog.SetPictureName(QStringLiteral("cat.jpg"));
        dialog.SetKeyword(QLatin1String(c.opening));
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.keywordChanged, c.changed);
        // The getter returns the text after OK whether or not it changed; the flag alone tells the
        // two apart.
        EXPECT_EQ(dialog.GetKeyword(), c.typed);
    }
}

// The text is cleaned before it is measured against the opening keyword "cat", so both the kept
// text and the flag are checked.
TEST_F(NamingDialogsTest, APastedKeywordLosesItsLineBreaksAndControlCharacters) {
    // Each would otherwise start a line of its own in keywords.ini.
    struct Case {
        QString pasted;
        QString kept;
        int changed;
    };
    // "cat" with a line end is cleaned back to "cat" and counts as unchanged, while a lone line
    // break becomes empty and counts as a removal. Tab, DEL and U+0085 go the same way as CR and
    // LF. The first row keeps 25 characters, within the limit of 30.
    const Case cases[] = {
        {QStringLiteral("sea\nFile:C:\\x.jpg\r\nKeyword:y"),
         QStringLiteral("seaFile:C:\\x.jpgKeyword:y"), 1},
        {QStringLiteral("cat\r\n"), QStringLiteral("cat"), 0},
        {QStringLiteral("\tdog\x7f\u0085"), QStringLiteral("dog"), 1},
        {QStringLiteral("\n"), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        ModalScript::expect<CKeywordDlg>([&c](CKeywordDlg& dialog) {
            dialog.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD)->setText(c.pasted);
            dialog.clickControl(IDOK);
        });
        CKeywordDlg dialog;
        dialog.SetPicturePath(QStringLiteral("C:\\Pics\\cat.jpg"));
        dialog.SetPictureName(QStringLiteral("cat.jpg"));
        dialog.SetKeyword(QStringLiteral("cat"));
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetKeyword(), c.kept);
        EXPECT_EQ(dialog.keywordChanged, c.changed);
    }
}

// One character over the limit: OK shows the message and leaves the dialog open, and the script
// then cancels.
TEST_F(NamingDialogsTest, AKeywordOfThirtyOneCharactersIsRefusedAndTheDialogStays) {
    QByteArray message;
    expectMessage(&message);
    ModalScript::expect<CKeywordDlg>([](CKeywordDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture: cat.jpg"));
        dialog.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD)->setText(QString(31, u'k'));
        dialog.clickControl(IDOK);
        EXPECT_FALSE(dialog.isEnded());
        dialog.clickControl(IDCANCEL);
    });
    CKeywordDlg dialog;
    dialog.SetPictureName(QStringLiteral("cat.jpg"));
    dialog.SetKeyword(QStringLiteral("cat"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(message,
              messagePage(QStringLiteral("Keyword is too long. Max size is 30 characters.")));
    // The opening keyword "cat" does not come back after Cancel. An empty text can also mean a
    // removed keyword, so a caller needs the result or keywordChanged to tell the cases apart.
    EXPECT_EQ(dialog.GetKeyword(), QString());
    EXPECT_EQ(dialog.keywordChanged, 0);
}

// A keyword read from keywords.ini longer than the box takes is shown whole
// and refused, not cut unseen.
TEST_F(NamingDialogsTest, AStoredKeywordLongerThanTheBoxTakesIsShownWholeAndRefused) {
    const QString stored(150, u'k');
    QByteArray message;
    expectMessage(&message);
    ModalScript::expect<CKeywordDlg>([&](CKeywordDlg& dialog) {
        auto* edit = dialog.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD);
        // Checked before OK is pressed: a box that cut the text to its limit would otherwise let a
        // shortened keyword pass as valid.
        EXPECT_EQ(edit->text(), stored);
        dialog.clickControl(IDOK);
        EXPECT_FALSE(dialog.isEnded());
        dialog.clickControl(IDCANCEL);
    });
    CKeywordDlg dialog;
    dialog.SetPictureName(QStringLiteral("cat.jpg"));
    dialog.SetKeyword(stored);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(message,
              messagePage(QStringLiteral("Keyword is too long. Max size is 30 characters.")));
}

TEST_F(NamingDialogsTest, KeywordHelpShowsItsPageInTheHelpBox) {
    QByteArray page;
    // Queued before the keyword dialog runs, since the help button opens this box from within that
    // dialog's action. The page is read while the box is open and examined after both have closed.
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        EXPECT_EQ(box.GetCaption(), QStringLiteral(" Help"));
        EXPECT_EQ(box.boxWidth, 900);
        EXPECT_EQ(box.boxHeight, 280);
        page = readFile(box.GetPageFile());
    });
    ModalScript::expect<CKeywordDlg>(
        [](CKeywordDlg& dialog) { dialog.clickControl(CKeywordDlg::IDC_HELP_BUTTON); });
    CKeywordDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(page.contains("<u>Picture Keywords</u>"));
    EXPECT_TRUE(page.contains("<font color=\"red\" size=\"4\" face=\"Arial\"><b>Tip: To remove a "
                              "keyword, delete it and press the OK button.</b></font>"));
}

// Sends the same drive notice twice, first with the picture in place and then with it missing; the
// dialog closes in the second pass. The removed drive is E while the picture is on C:, so the
// file's presence decides.
TEST_F(NamingDialogsTest, KeywordClosesOnlyWhenItsPictureWentWithTheDrive) {
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "x");
    for (bool gone : {false, true}) {
        bool closed = false;
        ModalScript::expect<CKeywordDlg>([&](CKeywordDlg& dialog) {
            if (gone)
                host::files::injectFailure(picture, host::files::InjectedFailure::Missing);
            removeDrives(kDriveE);
            // Read before the action ends, because after DoModal the dialog has ended in either
            // pass.
            closed = dialog.isEnded();
        });
        CKeywordDlg dialog;
        dialog.SetPicturePath(picture);
        dialog.SetKeyword(QStringLiteral("cat"));
        const int result = dialog.DoModal();
        EXPECT_EQ(closed, gone);
        if (gone) {
            EXPECT_EQ(result, IDCANCEL);
            // Closing because of the lost picture acts like Cancel: the keyword set beforehand is
            // not handed back.
            EXPECT_EQ(dialog.GetKeyword(), QString());
        }
        host::files::clearInjectedFailures();
    }
}

} // namespace
