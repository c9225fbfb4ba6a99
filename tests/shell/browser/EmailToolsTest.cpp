// The e-mail of a picture as the program wires it: the browser's Email and the
// e-mail of a screen capture, through the Email dialog to the mail command
// (a recording one), with the editor's Quick Resize/Rotate behind Edit.

#include "EmailTools.h"

#include "BrowserTools.h"
#include "CEmailDlg.h"
#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CPictureBrowserDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CScreenCaptureDlg.h"
#include "CWebBrowser2.h"
#include "MessageCatcher.h"
#include "RecordingMailer.h"
#include "TemporaryCopies.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class EmailToolsTest : public MachineTest {
protected:
    void TearDown() override {
        DeleteMailedCopies();
        MachineTest::TearDown();
    }

    // The Email dialog is filled in and sent; before that, `more` may edit.
    static void answerEmail(const QString& to, const std::function<void(CEmailDlg&)>& more = {}) {
        ModalScript::expect<CEmailDlg>([to, more](CEmailDlg& d) {
            d.recipientsEdit()->setText(to);
            d.subjectEdit()->setText(QStringLiteral("Pictures"));
            d.messageEdit()->setPlainText(QStringLiteral("Look"));
            if (more)
                more(d);
            d.clickControl(IDOK);
        });
    }
    // Edit in the Email dialog: a copy at half the size.
    static void editHalfSize(CEmailDlg& d) {
        ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& q) {
            q.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
            q.resizeList()->setCurrentIndex(50);
            q.clickControl(IDOK);
        });
        d.clickControl(CEmailDlg::IDC_EDIT_PICTURE);
    }
    QStringList sent(const QString& attachment, const QStringList& recipients) const {
        return QStringList{"--utf8", "--subject", "Pictures",           "--body",
                           "Look",   "--attach",  linuxPath(attachment)} +
               recipients;
    }
    // The browser on C:\Pics with its Email pressed.
    void emailFromBrowser() {
        KnownDrives knownDrives;
        CPictureBrowserDlg browser(storedSettings, knownDrives);
        ConnectBrowserTools(browser);
        ViewerSettings settings = browser.GetViewerSettings();
        settings.bookmark = QStringLiteral("C:\\Pics");
        settings.filter = QStringLiteral("jpg,gif,bmp,png");
        browser.SetViewerSettings(settings);
        ModalScript::expect<CPictureBrowserDlg>(
            [](CPictureBrowserDlg& b) { b.clickControl(CPictureBrowserDlg::IDC_EMAIL); });
        browser.DoModal();
    }

    ViewerSettingsFile storedSettings;
};

TEST_F(EmailToolsTest, TheBrowsersEmailSendsTheSelectedPictureToEveryRecipient) {
    RecordingMailer mailer;
    const QString cat =
        writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), testpictures::encoded(64, 48, "JPG"));
    answerEmail(QStringLiteral("ann@example.org;bob@example.org;cy@example.org"));
    emailFromBrowser();
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0],
              sent(cat, {"ann@example.org", "bob@example.org", "cy@example.org"}));
}

TEST_F(EmailToolsTest, AnEditedCopyIsSentAndKeptUntilTheProgramEnds) {
    RecordingMailer mailer;
    const QString cat =
        writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), testpictures::encoded(200, 100, "JPG"));
    // A picture of the user's own with a name like the editor's copies.
    const QString usersOwn = writeFile(kWork + QStringLiteral("_T_cat.jpg"), "the user's");
    QString copy;
    answerEmail(QStringLiteral("ann@example.org"), [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_EDIT_COPY);
        editHalfSize(d);
        copy = d.GetAttachmentPath();
        EXPECT_EQ(d.resolutionText(), QStringLiteral("100 x 50"));
        // A second Edit works on the copy itself.
        editHalfSize(d);
        EXPECT_EQ(d.GetAttachmentPath(), copy);
        EXPECT_EQ(d.resolutionText(), QStringLiteral("50 x 25"));
    });
    emailFromBrowser();
    ASSERT_EQ(copy, kWork + QStringLiteral("_T_cat (2).jpg"));
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0], sent(copy, {"ann@example.org"}));
    // The mail program may read the copy long after the command returned.
    EXPECT_EQ(host::gfx::pictureSize(copy), QSize(50, 25));
    // No later resize of the picture writes over it meanwhile.
    EXPECT_FALSE(TemporaryCopies::IsOurs(copy));
    EXPECT_NE(TemporaryCopies::PathFor(cat), copy);
    DeleteMailedCopies();
    EXPECT_FALSE(host::files::exists(copy));
    EXPECT_EQ(readFile(usersOwn), QByteArray("the user's"));
    EXPECT_EQ(host::gfx::pictureSize(cat), QSize(200, 100));
}

// The mail program is handed files by path, and a name that is no UTF-8 is
// none it can take: the picture goes as a copy under the name the user sees,
// kept until the program ends as an edited copy is; the picture stays as
// it was.
TEST_F(EmailToolsTest, APictureNamedInBytesThatAreNoUtf8IsSentAsACopyUnderItsShownName) {
    RecordingMailer mailer;
    const QByteArray jpeg = testpictures::encoded(64, 48, "JPG");
    writeNamedFile(QStringLiteral("C:\\Pics"), "\xe9t\xe9.jpg", jpeg);
    const QString picture = QStringLiteral("C:\\Pics\\\uF0E9t\uF0E9.jpg");
    // A file of the user's under the shown name stays theirs.
    const QString usersOwn = writeFile(kWork + QStringLiteral("\uFFFDt\uFFFD.jpg"), "the user's");
    answerEmail(QStringLiteral("ann@example.org"));
    emailFromBrowser();
    const QString copy = kWork + QStringLiteral("\uFFFDt\uFFFD (2).jpg");
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0], sent(copy, {"ann@example.org"}));
    EXPECT_EQ(readFile(copy), jpeg);

    // An edited copy is named after the picture as well.
    QString edited;
    answerEmail(QStringLiteral("ann@example.org"), [&](CEmailDlg& d) {
        d.clickControl(CEmailDlg::IDC_EDIT_COPY);
        editHalfSize(d);
        edited = d.GetAttachmentPath();
    });
    emailFromBrowser();
    const QString editedCopy = kWork + QStringLiteral("_T_\uFFFDt\uFFFD.jpg");
    ASSERT_EQ(mailer.runs().size(), 2);
    EXPECT_EQ(mailer.runs()[1], sent(editedCopy, {"ann@example.org"}));
    EXPECT_EQ(host::gfx::pictureSize(editedCopy), QSize(32, 24));

    DeleteMailedCopies();
    for (const QString& made : {copy, edited, editedCopy})
        EXPECT_FALSE(host::files::exists(made)) << made.toStdString();
    EXPECT_EQ(readFile(usersOwn), QByteArray("the user's"));
    const host::Result<QByteArray> left = host::files::readFile(picture);
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(*left, jpeg);
}

TEST_F(EmailToolsTest, AFailedSendIsReportedAndAMissingMailerSendsNothing) {
    writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), testpictures::encoded(64, 48, "JPG"));
    MessageCatcher messages;
    messages.expect(2);
    {
        RecordingMailer mailer;
        mailer.setExitCode(4);
        answerEmail(QStringLiteral("ann@example.org"));
        emailFromBrowser();
        EXPECT_EQ(mailer.runs().size(), 1);
    }
    qputenv("ORVANE_MAILER", "/nonexistent/mailer");
    answerEmail(QStringLiteral("ann@example.org"));
    emailFromBrowser();
    qunsetenv("ORVANE_MAILER");
    EXPECT_EQ(messages.texts(),
              (QStringList{"Unable to send email.<p>Make sure you use a MAPI client.",
                           "Unable to send email.<p>Make sure you use a MAPI client."}));
}

TEST_F(EmailToolsTest, AScreenCaptureIsMailedWhenItsDialogAskedForIt) {
    RecordingMailer mailer;
    host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 30)));
    const QString start =
        writeFile(QStringLiteral("C:\\Pics\\p1.jpg"), testpictures::encoded(40, 30, "JPG"));
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(qRgb(10, 120, 200));
    CMainViewerDlg viewer;
    viewer.SetWindowsVersion(QStringLiteral("XP"));
    viewer.SetStartFile(start);
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    // As the program's start wires it.
    viewer.onEmailCapture = [&viewer](const QString& jpeg) {
        EmailPictureWithEditor(&viewer, jpeg);
    };
    const QString capture =
        QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\07-04-2005.jpg");
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        QGuiApplication::clipboard()->setImage(shot);
        ModalScript::expect<CScreenCaptureDlg>([](CScreenCaptureDlg& d) {
            d.clickControl(CScreenCaptureDlg::IDC_EMAIL);
            d.clickControl(IDOK);
        });
        answerEmail(QStringLiteral("ann@example.org"), [&](CEmailDlg& d) {
            EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_FILENAME)->text(),
                      QStringLiteral("07-04-2005.jpg"));
        });
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Insert);
    });
    viewer.DoModal();
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0], sent(capture, {"ann@example.org"}));
    EXPECT_TRUE(host::files::exists(capture));
}

} // namespace
