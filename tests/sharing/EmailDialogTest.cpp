// The Email dialog and its contact dialog as a user drives them: what they
// open with, what they refuse, what they keep in email.ini and contacts.ini,
// and the edited copy they hand back.

#include "CContactInfoDlg.h"
#include "CEmailDlg.h"
#include "EmailRules.h"
#include "HtmlEscape.h"
#include "MessageCatcher.h"
#include "PictureSizeText.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

// Runs the dialogs modally against files written for each test. A test writes its picture and ini
// files, queues scripts for the dialogs and answers for the questions it expects, then opens the
// dialog; the queued script clicks its way through and ends it, and the test then compares the
// result, the messages shown and the bytes left on disk. Queueing has to come before the click or
// call that opens the dialog, since that call does not return until the dialog has closed. The ini
// files in this folder are the shared state: a second dialog in the same test reads what the first
// one left there.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class EmailDialogTest : public MachineTest {
protected:
    // Writes a real JPG of the given dimensions and returns the path, so the dialog has a genuine
    // resolution to read. Writing to a path used before replaces the picture there.
    QString picture(const QString& path, int width, int height) {
        return writeFile(path, testpictures::encoded(width, height, "JPG"));
    }
    // The dialog on an attachment; the action drives it once it is open.
    int run(CEmailDlg& dialog, const QString& attachment,
            const std::function<void(CEmailDlg&)>& action) {
        // Keeps the piece after the last backslash: C:\Pics\cat.jpg gives cat.jpg. Name and path
        // are both set before DoModal because the action already looks at them in the open dialog.
        dialog.SetAttachmentName(attachment.section(u'\\', -1));
        dialog.SetAttachmentPath(attachment);
        // The script must be queued before DoModal, which blocks while the dialog is open. The
        // action itself has to bring the dialog to its end, usually by clicking IDOK or IDCANCEL.
        ModalScript::expect<CEmailDlg>(action);
        return dialog.DoModal();
    }
    // Sets the boxes from the program rather than by keystrokes, so the limits on typed text do
    // not cut what is passed in.
    static void fill(CEmailDlg& d, const QString& to, const QString& subject, const QString& text) {
        d.recipientsEdit()->setText(to);
        d.subjectEdit()->setText(subject);
        d.messageEdit()->setPlainText(text);
    }
    static bool enabled(CEmailDlg& d, int id) { return d.control(id)->isEnabled(); }
    // The next contact dialog answers with these values, or is closed.
    static void answerContact(const QString& name, const QString& email) {
        // Name and email are captured by value because the script runs long after this helper has
        // returned and its arguments are gone. Scripts find their dialog by type: tests queue
        // contact answers before the Email dialog's own script, although the Email dialog opens
        // first. Several answers are used up in the order they were queued.
        ModalScript::expect<CContactInfoDlg>([name, email](CContactInfoDlg& c) {
            c.nameEdit()->setText(name);
            c.emailEdit()->setText(email);
            c.clickControl(IDOK);
        });
    }
    QString contactsFile() const {
        return QString::fromUtf8(readFile(kWork + QStringLiteral("contacts.ini")));
    }

    // A test announces with expect how many messages it will cause, then compares texts() with the
    // full list, so the order of the messages is checked as well as their wording.
    MessageCatcher messages;
};

TEST_F(EmailDialogTest, APictureOpensWithItsSizeResolutionAndTheSavedSubject) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 640, 480);
    // With these two addresses saved, the To box is expected to open empty while the subject is
    // filled in. The limits test below saves a single address and expects to see it in the box, so
    // a change to how email.ini is read has to satisfy both.
    writeFile(kWork + QStringLiteral("email.ini"),
              "To:ann@example.org;bob@example.org\r\nSubject:Our cat\r\n");
    writeFile(kWork + QStringLiteral("contacts.ini"),
              "Name:Ann\r\nEmail:ann@example.org\r\nName:Bob\r\nEmail:bob@example.org\r\n");
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Email"));
        // The keys go down the window as it reads.
        EXPECT_EQ(d.recipientsEdit()->nextInFocusChain(), d.subjectEdit());
        EXPECT_EQ(d.subjectEdit()->nextInFocusChain(), d.messageEdit());
        EXPECT_TRUE(d.recipientsEdit()->text().isEmpty());
        EXPECT_EQ(d.subjectEdit()->text(), QStringLiteral("Our cat"));
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_FILENAME)->text(), QStringLiteral("cat.jpg"));
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_SIZE)->text(),
                  PictureSizeText(readFile(cat).size()));
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_RESOLUTION)->text(),
                  QStringLiteral("640 x 480"));
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_FILENAME)->palette().color(QPalette::Text),
                  QColor(0, 0, 255));
        EXPECT_TRUE(enabled(d, CEmailDlg::IDC_EDIT_COPY));
        // isVisibleTo asks whether the button would show once the dialog does, so the answer does
        // not depend on the window really being on screen.
        EXPECT_FALSE(d.control(CEmailDlg::IDC_EDIT_PICTURE)->isVisibleTo(&d));
        ASSERT_EQ(d.contactList()->topLevelItemCount(), 2);
        // Rows keep the order of contacts.ini, so row 1 is Bob; column 1 holds the address.
        EXPECT_EQ(d.contactList()->topLevelItem(1)->text(1), QStringLiteral("bob@example.org"));
        EXPECT_EQ(d.contactList()->header()->sectionSize(0), 110);
        EXPECT_EQ(d.contactList()->header()->sectionSize(1), 180);
        // The first contact is selected on opening, which is why the three buttons that act on a
        // contact start enabled.
        EXPECT_EQ(d.selectedContact(), 0);
        EXPECT_TRUE(d.contactList()->topLevelItem(0)->isSelected());
        for (int id : {CEmailDlg::IDC_EDIT_CONTACT, CEmailDlg::IDC_DELETE_CONTACT,
                       CEmailDlg::IDC_ADD_TO_RECIPIENTS})
            EXPECT_TRUE(enabled(d, id)) << id;
        // The first click ticks the box and shows the Edit button, the second unticks it and hides
        // the button again.
        d.clickControl(CEmailDlg::IDC_EDIT_COPY);
        EXPECT_TRUE(d.control(CEmailDlg::IDC_EDIT_PICTURE)->isVisibleTo(&d));
        d.clickControl(CEmailDlg::IDC_EDIT_COPY);
        EXPECT_FALSE(d.control(CEmailDlg::IDC_EDIT_PICTURE)->isVisibleTo(&d));
        fill(d, QStringLiteral("ann@example.org"), QStringLiteral("Cat"), QStringLiteral("Hi"));
        // Clear empties the three boxes the user writes in and leaves the attachment's details
        // alone.
        d.clickControl(CEmailDlg::IDC_CLEAR);
        EXPECT_TRUE(d.recipientsEdit()->text().isEmpty());
        EXPECT_TRUE(d.subjectEdit()->text().isEmpty());
        EXPECT_TRUE(d.messageEdit()->toPlainText().isEmpty());
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_FILENAME)->text(), QStringLiteral("cat.jpg"));
        d.clickControl(IDCANCEL);
    });
}

// The Edit button follows the box however its state changes: a click, the
// Space key, a screen reader's toggle action.
TEST_F(EmailDialogTest, TheEditButtonFollowsTheBoxWithoutAClick) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        auto* box = d.control<QCheckBox>(CEmailDlg::IDC_EDIT_COPY);
        QWidget* edit = d.control(CEmailDlg::IDC_EDIT_PICTURE);
        // The box goes on and off by the screen reader, on by Space, and off by setChecked, so
        // each check sees a real change from the state before it.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(edit->isVisibleTo(&d));
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_FALSE(edit->isVisibleTo(&d));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(edit->isVisibleTo(&d));
        // setChecked emits toggled but not clicked, so a handler tied to clicked alone would leave
        // the Edit button showing here.
        box->setChecked(false);
        EXPECT_FALSE(edit->isVisibleTo(&d));
        d.clickControl(IDCANCEL);
    });
}

// A screen reader reads each box of the dialog and of its contact dialog by
// the static text above or beside it.
TEST_F(EmailDialogTest, EveryBoxIsKnownByItsLabel) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    CEmailDlg dialog;
    QStringList names, contactNames;
    run(dialog, cat, [&](CEmailDlg& d) {
        for (int id : {CEmailDlg::IDC_TO, CEmailDlg::IDC_SUBJECT, CEmailDlg::IDC_MESSAGE,
                       CEmailDlg::IDC_FILENAME, CEmailDlg::IDC_SIZE, CEmailDlg::IDC_RESOLUTION})
            names << accessibleNameOf(d.control(id));
        // Queued from inside the running Email script, but still ahead of the Add click that opens
        // the contact dialog. Cancelling it adds no contact, so the test leaves the list as it
        // was.
        ModalScript::expect<CContactInfoDlg>([&](CContactInfoDlg& c) {
            contactNames << accessibleNameOf(c.nameEdit()) << accessibleNameOf(c.emailEdit());
            c.clickControl(IDCANCEL);
        });
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
        d.clickControl(IDCANCEL);
    });
    // The names are gathered while the dialogs are open and compared here in one go, so a mismatch
    // shows the whole list and not just the first wrong label.
    EXPECT_EQ(names, QStringList({"Email To (Email Address):", "Email Subject:", "Email Message:",
                                  "Filename:", "Size:", "Resolution:"}));
    EXPECT_EQ(contactNames, QStringList({"Name:", "Email:"}));
}

TEST_F(EmailDialogTest, AZipIsNeitherEditableNorOfferedAResize) {
    // 3000 bytes are about 2.9 times 1024, and the size is expected as 2KB: the fraction is
    // dropped, not rounded up.
    const QString zip = writeFile(QStringLiteral("C:\\Albums\\Trip.zip"), QByteArray(3000, 'z'));
    CEmailDlg dialog;
    const int result = run(dialog, zip, [&](CEmailDlg& d) {
        EXPECT_FALSE(enabled(d, CEmailDlg::IDC_EDIT_COPY));
        EXPECT_EQ(d.resolutionText(), QStringLiteral("n/a"));
        EXPECT_EQ(d.sizeText(), QStringLiteral("2KB"));
        for (int id : {CEmailDlg::IDC_EDIT_CONTACT, CEmailDlg::IDC_DELETE_CONTACT,
                       CEmailDlg::IDC_ADD_TO_RECIPIENTS})
            EXPECT_FALSE(enabled(d, id)) << id;
        // With no contacts.ini there are no rows, and -1 stands for no selection; the three
        // contact buttons are disabled to match.
        EXPECT_EQ(d.selectedContact(), -1);
        fill(d, QStringLiteral("ann@example.org"), QStringLiteral("Trip"), QStringLiteral("Here"));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The getters are read after the dialog has ended, the way a caller would use them, so the
    // values must outlive the modal run.
    EXPECT_EQ(dialog.GetRecipients(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(dialog.GetSubject(), QStringLiteral("Trip"));
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("Here"));
    EXPECT_EQ(dialog.GetAttachmentPath(), zip);
    EXPECT_EQ(dialog.m_attachmentEdited, 0);
    // Email saves the recipients and the subject with CRLF line ends. The message text is not
    // among what is kept.
    EXPECT_EQ(readFile(kWork + QStringLiteral("email.ini")),
              QByteArray("To:ann@example.org\r\nSubject:Trip\r\n"));
}

TEST_F(EmailDialogTest, ARefusedFieldKeepsTheDialogOpenAsTyped) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    messages.expect(2);
    CEmailDlg dialog;
    const int result = run(dialog, cat, [&](CEmailDlg& d) {
        // Recipients and message are acceptable, so the empty subject is the one reason for the
        // first refusal.
        fill(d, QStringLiteral("ann@example.org"), QString(), QStringLiteral("Hi"));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.recipientsEdit()->text(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(d.messageEdit()->toPlainText(), QStringLiteral("Hi"));
        d.subjectEdit()->setText(QStringLiteral("Cat"));
        // 201 characters is one past the limit of 200. Set by the program, the text is not cut on
        // entry, so the check at Email has to catch it.
        d.messageEdit()->setPlainText(QString(201, u'm'));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Please enter Email Subject first.",
                           "Email Message is too long. Max size is 200 characters."}));
    // Close writes no email.ini.
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("email.ini")));
}

// Typing stops at each box's limit and a paste is cut there; a text the
// program puts there (a remembered To, a contact read from contacts.ini)
// stays whole and is refused at Email or Save, as too long, rather than cut
// unseen.
TEST_F(EmailDialogTest, TheBoxesTakeTypedTextUpToTheirLimitsAndKeepWhatWasRead) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    // 590 letters plus the 12 characters of @example.org make 602, past the limit of 500 for the
    // To box.
    const QString longTo = QString(590, u'a') + QStringLiteral("@example.org");
    writeFile(kWork + QStringLiteral("email.ini"),
              ("To:" + longTo + "\r\nSubject:Cat\r\n").toUtf8());
    const QString longName = QString(150, u'n');
    writeFile(kWork + QStringLiteral("contacts.ini"),
              ("Name:" + longName + "\r\nEmail:ann@example.org\r\n").toUtf8());
    messages.expect(2);
    // This script waits until the Edit contact click further down. The contact it finds has a name
    // of 150 characters, past the limit of 100, so saving it unchanged is refused.
    ModalScript::expect<CContactInfoDlg>([&](CContactInfoDlg& c) {
        EXPECT_EQ(c.nameEdit()->text(), longName);
        c.clickControl(IDOK);
        EXPECT_FALSE(c.isEnded());
        for (QLineEdit* box : {c.nameEdit(), c.emailEdit()}) {
            box->clear();
            // 101 keystrokes leave 100 characters: the last one is ignored.
            QTest::keyClicks(box, QString(101, u'x'));
            EXPECT_EQ(box->text().size(), 100);
            // A paste is cut to the room left.
            box->setText(QString(90, u'x'));
            // With 90 characters in the box there is room for 10 more, so half of the 20 pasted
            // ones go in and the text already there stays.
            QApplication::clipboard()->setText(QString(20, u'p'));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QString(90, u'x') + QString(10, u'p'));
        }
        c.clickControl(IDCANCEL);
    });
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        EXPECT_EQ(d.recipientsEdit()->text(), longTo);
        d.messageEdit()->setPlainText(QStringLiteral("Hi"));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        // Edits the contact selected on opening, the one with the overlong name, and so runs the
        // script queued above.
        d.clickControl(CEmailDlg::IDC_EDIT_CONTACT);
        struct Box {
            QWidget* edit;
            int limit;
        };
        const Box boxes[] = {
            {d.recipientsEdit(), 500}, {d.subjectEdit(), 50}, {d.messageEdit(), 200}};
        // The boxes must be empty before typing: the To box still holds 602 characters and would
        // take none, and leftovers in the others would be counted in the lengths below.
        d.subjectEdit()->clear();
        d.messageEdit()->clear();
        d.recipientsEdit()->clear();
        // The message box is a QPlainTextEdit and the other two are QLineEdits. The cast is valid
        // only because the message box has been singled out first; a new box of another class
        // would need its own branch.
        const auto textOf = [&](const Box& box) {
            return box.edit == d.messageEdit() ? d.messageEdit()->toPlainText()
                                               : static_cast<QLineEdit*>(box.edit)->text();
        };
        for (const Box& box : boxes) {
            QTest::keyClicks(box.edit, QString(box.limit + 1, u'y'));
            EXPECT_EQ(textOf(box).size(), box.limit) << box.limit;
        }
        // A paste longer than an empty box is cut to its limit.
        d.clickControl(CEmailDlg::IDC_CLEAR);
        for (const Box& box : boxes) {
            // The boxes are full from the typing, hence the Clear before this loop. Each paste is
            // 300 characters over: for the subject, 350 are offered and the first 50 stay.
            QApplication::clipboard()->setText(QString(box.limit + 300, u'p'));
            QTest::keyClick(box.edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(textOf(box), QString(box.limit, u'p')) << box.limit;
        }
        d.clickControl(IDCANCEL);
    });
    // The To message comes first because Email is clicked before the contact is opened for
    // editing.
    EXPECT_EQ(messages.texts(),
              (QStringList{"To Address is too long. Max size is 500 characters.",
                           "Contact Name is too long. Max size is 100 characters."}));
}

TEST_F(EmailDialogTest, ALargePictureIsOfferedAResizeAndTheEditedCopyIsHandedBack) {
    struct Case {
        QSize size;
        int answer; // 0: no question expected
        bool edited;
    };
    // 1200 x 800 brings up the question, while 1024 x 1024 does not, so 1024 in both directions
    // still passes as small enough. The two 1200 x 800 rows differ only in the answer given.
    const Case cases[] = {
        {{1200, 800}, IDYES, true},
        {{1200, 800}, IDNO, false},
        {{1024, 1024}, 0, false},
    };
    for (const Case& c : cases) {
        const QString big =
            picture(QStringLiteral("C:\\Pics\\big.jpg"), c.size.width(), c.size.height());
        // The copy is made beforehand at 600 x 400, a size none of the originals has, so the
        // resolution shown at the end tells which of the two files the dialog is holding.
        const QString copy = picture(kWork + QStringLiteral("_T_big.jpg"), 600, 400);
        // An answer is queued only where a question is expected. If the dialog failed to ask, the
        // answer would stay queued and the pendingAnswers check below would see it.
        if (c.answer)
            ModalScript::answerMessage(c.answer);
        QStringList edits;
        CEmailDlg dialog;
        // Stands in for the picture editor: it records the path it was given and hands back the
        // ready-made copy.
        dialog.editPicture = [&](const QString& path) {
            edits << path;
            return copy;
        };
        const int result = run(dialog, big, [&](CEmailDlg& d) {
            fill(d, QStringLiteral("ann@example.org"), QStringLiteral("Big"), QStringLiteral("x"));
            d.clickControl(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(ModalScript::pendingAnswers(), 0);
        // The editor is called once, with the original's path, after Yes. After No, or with no
        // question, it is not called and the original remains the attachment.
        EXPECT_EQ(edits, c.edited ? QStringList{big} : QStringList());
        EXPECT_EQ(dialog.m_attachmentEdited, c.edited ? 1 : 0);
        EXPECT_EQ(dialog.GetAttachmentPath(), c.edited ? copy : big);
        EXPECT_EQ(dialog.resolutionText(),
                  c.edited ? QStringLiteral("600 x 400") : ResolutionText(c.size));
    }
    ASSERT_FALSE(ModalScript::messages().empty());
    EXPECT_EQ(ModalScript::messages().front().text, QString::fromLatin1(kResizeQuestion));
}

TEST_F(EmailDialogTest, ContactsAreAddedEditedAndDeletedAndSurviveClose) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    // Saved settings are put in place so the end of the test can show that Close stores the
    // contacts but leaves email.ini untouched.
    writeFile(kWork + QStringLiteral("email.ini"), "To:old@example.org\r\nSubject:Old\r\n");
    messages.expect(2);
    // Five answers for five openings of the contact dialog: four clicks on Add, then one on Edit.
    // A click added or removed below shifts the answers that follow it.
    answerContact(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    answerContact(QStringLiteral("Ann twice"), QStringLiteral("ann@example.org"));
    answerContact(QStringLiteral("Ann at work"), QStringLiteral("Ann@example.org"));
    answerContact(QStringLiteral("Bob & Co"), QStringLiteral("bob@example.org"));
    answerContact(QStringLiteral("Cy"), QStringLiteral("cy@example.org")); // the edit of row 2
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
        EXPECT_EQ(d.selectedContact(), 0);
        EXPECT_TRUE(enabled(d, CEmailDlg::IDC_DELETE_CONTACT));
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT); // the same address: refused
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT); // another case: a row of its own
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
        // Four were added and one refused: row 0 is Ann, row 1 Ann at work, row 2 Bob & Co.
        // Addresses are compared with regard to case, so ann@ and Ann@ count as different
        // contacts.
        ASSERT_EQ(d.contacts().count(), 3);

        d.recipientsEdit()->setText(QStringLiteral("jbob@example.org"));
        d.contactList()->setCurrentItem(d.contactList()->topLevelItem(2));
        EXPECT_EQ(d.selectedContact(), 2);
        d.clickControl(CEmailDlg::IDC_ADD_TO_RECIPIENTS); // inside jbob@: there already
        d.contactList()->setCurrentItem(d.contactList()->topLevelItem(0));
        // The address is appended after a semicolon, behind what the user had already typed.
        d.clickControl(CEmailDlg::IDC_ADD_TO_RECIPIENTS);
        EXPECT_EQ(d.recipientsEdit()->text(), QStringLiteral("jbob@example.org;ann@example.org"));

        d.contactList()->setCurrentItem(d.contactList()->topLevelItem(2));
        d.clickControl(CEmailDlg::IDC_EDIT_CONTACT);
        EXPECT_EQ(d.contacts().rows()[2], (Contact{"Cy", "cy@example.org"}));
        d.contactList()->setCurrentItem(d.contactList()->topLevelItem(1));
        d.clickControl(CEmailDlg::IDC_DELETE_CONTACT);
        // Deleting row 1 of three leaves Ann and Cy, and the selection is expected on row 0, both
        // in the dialog's own index and in the list the user sees.
        EXPECT_EQ(d.selectedContact(), 0);
        EXPECT_TRUE(d.contactList()->topLevelItem(0)->isSelected());
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.texts(), (QStringList{"ann@example.org is already in your contacts.",
                                             "bob@example.org is already in your To: list."}));
    EXPECT_EQ(contactsFile(), QStringLiteral("Name:Ann\r\nEmail:ann@example.org\r\n"
                                             "Name:Cy\r\nEmail:cy@example.org\r\n"));
    EXPECT_EQ(readFile(kWork + QStringLiteral("email.ini")),
              QByteArray("To:old@example.org\r\nSubject:Old\r\n"));
}

TEST_F(EmailDialogTest, DeletingTheLastContactDisablesItsButtons) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    writeFile(kWork + QStringLiteral("contacts.ini"), "Name:Ann\r\nEmail:ann@example.org\r\n");
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_DELETE_CONTACT);
        EXPECT_EQ(d.contacts().count(), 0);
        for (int id : {CEmailDlg::IDC_EDIT_CONTACT, CEmailDlg::IDC_DELETE_CONTACT,
                       CEmailDlg::IDC_ADD_TO_RECIPIENTS})
            EXPECT_FALSE(enabled(d, id)) << id;
        d.clickControl(IDCANCEL);
    });
    // QString compares a null string equal to an empty one, so this holds when the file reads back
    // with no text in it.
    EXPECT_EQ(contactsFile(), QString());
}

TEST_F(EmailDialogTest, AContactAddressIsEscapedWhereAPageShowsIt) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    writeFile(kWork + QStringLiteral("contacts.ini"), "Name:X\r\nEmail:<script>@example.org\r\n");
    QString page;
    catchMessagePage(&page);
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        // The same address is already in the To box, so Add to recipients answers with a message
        // that quotes it. That message is the page being caught.
        d.recipientsEdit()->setText(QStringLiteral("<script>@example.org"));
        d.clickControl(CEmailDlg::IDC_ADD_TO_RECIPIENTS);
        d.clickControl(IDCANCEL);
    });
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    // The first check alone would also pass on an empty page; this one proves that the address was
    // shown, in its escaped form.
    EXPECT_TRUE(page.contains(HtmlEscape(QStringLiteral("<script>@example.org"))));
}

// What the dialog read and did not change it leaves as it was, however the
// file looked; a change keeps a file it did not read whole aside.
TEST_F(EmailDialogTest, ClosingWithoutAChangeLeavesTheFilesAsTheyWere) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    const QString contactsPath = kWork + QStringLiteral("contacts.ini");
    // Bare LF line ends, whereas the dialog writes CRLF. Saving the same values again would
    // therefore change the bytes and fail the comparison.
    const QByteArray email = "To:ann@example.org\nSubject:Our cat\n";
    struct Case {
        const char* what;
        QByteArray contacts;
        int rows;
    };
    // The unknown line does not stop Ann from being read, giving one row. In the second case the
    // run of zeros is one byte past the longest line a text file may have, and the file yields no
    // rows, not even the contact ahead of the zeros.
    const Case cases[] = {
        {"a line the dialog does not know", "Name:Ann\r\nEmail:ann@example.org\r\nNickname:Bob\r\n",
         1},
        {"a crash's zero-filled tail",
         "Name:Ann\r\nEmail:ann@example.org\r\n" +
             QByteArray(int(host::files::longestTextLine) + 1, '\0'),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(contactsPath, c.contacts);
        writeFile(kWork + QStringLiteral("email.ini"), email);
        // Both ways out are tried. With IDOK the recipients and subject are the ones already
        // saved, and the message is not stored in email.ini, so there is nothing to write.
        for (int button : {IDCANCEL, IDOK}) {
            CEmailDlg dialog;
            run(dialog, cat, [&](CEmailDlg& d) {
                EXPECT_EQ(d.contacts().count(), c.rows);
                d.messageEdit()->setPlainText(QStringLiteral("Hi"));
                d.clickControl(button);
            });
            EXPECT_EQ(readFile(contactsPath), c.contacts);
            EXPECT_EQ(readFile(kWork + QStringLiteral("email.ini")), email);
        }
        // Adding Bob is a real change, so now contacts.ini is rewritten and its former bytes must
        // turn up unaltered under the .unread name.
        answerContact(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        CEmailDlg dialog;
        run(dialog, cat, [&](CEmailDlg& d) {
            d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
            d.clickControl(IDCANCEL);
        });
        EXPECT_EQ(readFile(contactsPath + QStringLiteral(".unread")), c.contacts);
        // Only the end is compared, because what precedes Bob differs with how much of the old
        // file could be read.
        EXPECT_TRUE(
            contactsFile().endsWith(QStringLiteral("Name:Bob\r\nEmail:bob@example.org\r\n")));
        // Removes the kept file so the next case cannot pass on one left over from this round.
        ASSERT_TRUE(host::files::deleteFile(contactsPath + QStringLiteral(".unread")).ok());
    }
}

TEST_F(EmailDialogTest, ATabPastedIntoAContactIsRefusedAtSave) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    messages.expect(2);
    ModalScript::expect<CContactInfoDlg>([](CContactInfoDlg& c) {
        c.nameEdit()->setText(QStringLiteral("Ann\tLee"));
        c.emailEdit()->setText(QStringLiteral("ann@example.org"));
        c.clickControl(IDOK);
        EXPECT_FALSE(c.isEnded());
        c.nameEdit()->setText(QStringLiteral("Ann Lee"));
        // The line break sits at the very end of the address. It is refused like one in the
        // middle, not trimmed away, and the name has to be valid by now or its message would come
        // first.
        c.emailEdit()->setText(QStringLiteral("ann@example.org\n"));
        c.clickControl(IDOK);
        EXPECT_FALSE(c.isEnded());
        c.emailEdit()->setText(QStringLiteral("ann@example.org"));
        c.clickControl(IDOK);
    });
    CEmailDlg dialog;
    run(dialog, cat, [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{
                  "Contact Name cannot include tabs, line breaks or other control characters.",
                  "Contact Email cannot include tabs, line breaks or other control characters."}));
    EXPECT_EQ(contactsFile(), QStringLiteral("Name:Ann Lee\r\nEmail:ann@example.org\r\n"));
}

TEST_F(EmailDialogTest, ASaveThatFailsIsSaidNamingItsFile) {
    const QString cat = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    const QByteArray contacts = "Name:Ann\r\nEmail:ann@example.org\r\n";
    writeFile(kWork + QStringLiteral("contacts.ini"), contacts);
    writeFile(kWork + QStringLiteral("email.ini"), "To:ann@example.org\r\nSubject:Old\r\n");
    // Both files can still be read, so the dialogs open with Ann and the old subject; it is
    // writing to them that fails.
    for (const char* file : {"contacts.ini", "email.ini"})
        host::files::injectFailure(kWork + QLatin1String(file),
                                   host::files::InjectedFailure::ReadOnly);
    // One message from the dialog that is closed, which saves contacts alone, and two from the one
    // that is sent.
    messages.expect(3);
    CEmailDlg closed;
    run(closed, cat, [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_DELETE_CONTACT);
        d.clickControl(IDCANCEL);
    });
    CEmailDlg sent;
    const int result = run(sent, cat, [&](CEmailDlg& d) {
        // The first deletion never reached the disk, so this dialog has loaded Ann again and there
        // is a contact to delete.
        d.clickControl(CEmailDlg::IDC_DELETE_CONTACT);
        fill(d, QStringLiteral("bob@example.org"), QStringLiteral("New"), QStringLiteral("Hi"));
        d.clickControl(IDOK);
    });
    // The e-mail goes on: it does not depend on the settings.
    EXPECT_EQ(result, IDOK);
    // The expected order fixes the order of saving at Email: the email settings first, then the
    // contacts.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Unable to save your contacts in contacts.ini.<p>Access is denied.",
                           "Unable to save your email settings in email.ini.<p>Access is denied.",
                           "Unable to save your contacts in contacts.ini.<p>Access is denied."}));
    EXPECT_EQ(readFile(kWork + QStringLiteral("contacts.ini")), contacts);
}

// Opens the contact dialog on its own, without an Email dialog around it. SetName and SetEmail
// supply what the boxes show on opening.
TEST_F(EmailDialogTest, TheContactDialogRefusesInOrderAndCloseForgetsWhatWasTyped) {
    messages.expect(2);
    CContactInfoDlg contact;
    contact.SetName(QStringLiteral("Ann"));
    contact.SetEmail(QStringLiteral("ann@example.org"));
    ModalScript::expect<CContactInfoDlg>([](CContactInfoDlg& c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Contact Information"));
        EXPECT_EQ(c.nameEdit()->nextInFocusChain(), c.emailEdit());
        EXPECT_EQ(c.nameEdit()->text(), QStringLiteral("Ann"));
        // The address has no @, so it is refused as not valid while the name is still present.
        c.emailEdit()->setText(QStringLiteral("ann.example.org"));
        c.clickControl(IDOK);
        // Now both boxes are wrong, an empty name and the bad address, and the message is about
        // the name: the name is checked first.
        c.nameEdit()->clear();
        c.clickControl(IDOK);
        EXPECT_FALSE(c.isEnded());
        c.clickControl(IDCANCEL);
    });
    EXPECT_EQ(contact.DoModal(), IDCANCEL);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Contact Email is not valid.", "Please enter Contact Name first."}));
    // After Close the getters return nothing, not even the values set before opening, so a caller
    // must not count on getting its own input back.
    EXPECT_TRUE(contact.GetName().isEmpty());
    EXPECT_TRUE(contact.GetEmail().isEmpty());
}

TEST_F(EmailDialogTest, TheDialogClosesWhenItsAttachmentGoesWithItsDrive) {
    const QString onC = picture(QStringLiteral("C:\\Pics\\cat.jpg"), 64, 48);
    // The mask has one bit per drive letter, with A as bit 0: E - A is 4, so the value passed is 1
    // shifted left by 4, or 16.
    const auto removeDriveE = [] {
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
    };
    CEmailDlg stays;
    EXPECT_EQ(run(stays, onC,
                  [&](CEmailDlg& d) {
                      // Another drive goes while the picture on C: is still there, so the dialog
                      // stays open.
                      removeDriveE();
                      EXPECT_FALSE(d.isEnded());
                      // The picture went meanwhile, whichever drive it was on.
                      ASSERT_TRUE(host::files::deleteFile(onC).ok());
                      answerContact(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
                      d.clickControl(CEmailDlg::IDC_ADD_CONTACT);
                      // The same event for E: now ends the dialog although the attachment was on
                      // C:. What counts is whether the file can still be found, not which drive
                      // letter was reported. No button is clicked to close it, so the IDCANCEL
                      // below comes from the event.
                      removeDriveE();
                      EXPECT_TRUE(d.isEnded());
                  }),
              IDCANCEL);
    // Closed as by Close: the contact added is kept.
    EXPECT_EQ(contactsFile(), QStringLiteral("Name:Ann\r\nEmail:ann@example.org\r\n"));
}

} // namespace
