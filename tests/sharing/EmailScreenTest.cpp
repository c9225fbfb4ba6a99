// The Email dialog and its contact dialog on a real display (run under
// xvfb-run), photographed as a user sees them.

#include "CContactInfoDlg.h"
#include "CEmailDlg.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// The tests read pixels back from the screen, so they are skipped on platforms other than xcb. A
// skip in SetUp keeps the test body from running.
class EmailScreen : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
    }
    // Shown and given a moment to paint.
    static QImage photograph(QWidget& window, const char* name) {
        window.show();
        window.raise();
        // The condition stays false, so this is a plain pause of the full time in which the window
        // can paint.
        waitFor([] { return false; }, 1200);
        const QImage shot = grabWindowOnScreen(window);
        saveScreenshot(shot, QString::fromLatin1(name));
        return shot;
    }
};

TEST_F(EmailScreen, ThePictureItsContactsAndTheEditButton) {
    const QString harbour = writeFile(QStringLiteral("C:\\My Documents\\harbour.jpg"),
                                      testpictures::encoded(1600, 1200, "JPG"));
    writeFile(kWork + QStringLiteral("contacts.ini"),
              "Name:Ann Lee\r\nEmail:ann@example.org\r\nName:Bob Marsh\r\nEmail:bob@example.org\r\n"
              "Name:Cy Ortiz\r\nEmail:cy.ortiz@example.net\r\n");
    writeFile(kWork + QStringLiteral("email.ini"), "To:ann@example.org\r\nSubject:The harbour\r\n");
    // Created after the picture and both .ini files are written, so their contents are there
    // whenever the dialog reads them.
    CEmailDlg dialog;
    dialog.SetAttachmentName(QStringLiteral("harbour.jpg"));
    dialog.SetAttachmentPath(harbour);
    // Registered before DoModal, which does not return until the dialog ends; the script has to
    // end it by pressing Cancel.
    ModalScript::expect<CEmailDlg>([&](CEmailDlg& d) {
        d.messageEdit()->setPlainText(QStringLiteral("The harbour at dawn, from the hill."));
        // The rows follow the file, so index 2 is the third contact, Cy Ortiz.
        d.contactList()->setCurrentItem(d.contactList()->topLevelItem(2));
        d.clickControl(CEmailDlg::IDC_ADD_TO_RECIPIENTS);
        d.clickControl(CEmailDlg::IDC_EDIT_COPY);
        d.show();
        d.raise();
        // The picture's name in blue, once the window has painted.
        QWidget* name = d.control(CEmailDlg::IDC_FILENAME);
        const QRect nameArea(name->mapTo(&d, QPoint(0, 0)), name->size());
        QImage shot;
        // The condition takes a new shot at every try and keeps it, so the picture saved is the
        // last one examined, also when the wait runs out.
        const bool blueName = waitFor(
            [&] {
                shot = grabWindowOnScreen(d);
                return holdsColour(shot.copy(nameArea), QColor(0, 0, 255), 40);
            },
            30000);
        saveScreenshot(shot, QStringLiteral("email-dialog.png"));
        EXPECT_TRUE(blueName) << "the picture's name never showed in blue";
        EXPECT_TRUE(d.control(CEmailDlg::IDC_EDIT_PICTURE)->isVisible());
        // Has to be in place before the click below, because that click opens the contact dialog
        // and waits for it to close.
        ModalScript::expect<CContactInfoDlg>([](CContactInfoDlg& c) {
            photograph(c, "contact-information.png");
            c.clickControl(IDCANCEL);
        });
        d.clickControl(CEmailDlg::IDC_EDIT_CONTACT);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A paste through the display's clipboard, as a user makes it with Ctrl+V:
// cut to the room the box has left.
TEST_F(EmailScreen, ALongPasteIsCutToTheRoomLeft) {
    const QString harbour = writeFile(QStringLiteral("C:\\My Documents\\harbour.jpg"),
                                      testpictures::encoded(640, 480, "JPG"));
    const QString subject =
        QStringLiteral("The harbour at dawn, from the hill above the town, with the boats");
    const QString message = QString(500, u'm');
    CEmailDlg dialog;
    dialog.SetAttachmentName(QStringLiteral("harbour.jpg"));
    dialog.SetAttachmentPath(harbour);
    ModalScript::expect<CEmailDlg>([&](CEmailDlg& d) {
        d.show();
        // The text must be on the clipboard and the box in focus before the key is sent, or the
        // paste would bring old text or land elsewhere.
        const auto paste = [](QWidget* box, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        };
        paste(d.messageEdit(), message);
        // The box starts empty, so its room is the full 200 characters, and 300 of the 500 pasted
        // are cut.
        EXPECT_EQ(d.messageEdit()->toPlainText(), message.left(200));
        paste(d.subjectEdit(), subject);
        // The subject has 65 characters; the first 50 end just after "above the town,".
        EXPECT_EQ(d.subjectEdit()->text(), subject.left(50));
        photograph(d, "email-subject-paste.png");
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
