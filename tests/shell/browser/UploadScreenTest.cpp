// The browser's Upload on a real display (run under xvfb-run), wired as the
// program wires it, to a loopback FTP server: Upload Options, the Upload
// Pictures dialog as it opens, its Help, its bar during the upload and its
// closing message, each photographed.

#include "../../collection/browser/BrowserMachine.h"
#include "../../collection/browser/BrowserOnScreen.h"
#include "BrowserTools.h"
#include "CHtmlMessageDlg.h"
#include "CPictureBrowserDlg.h"
#include "CUploadOptionsDlg.h"
#include "CUploadPicturesDlg.h"
#include "FtpTestServer.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "ftp/Ftp.h"
#include "ui/ModalScript.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>

using host::ui::ModalScript;

namespace {

// libcurl's session, which lets the test look at the window before each file.
class WatchedSession final : public host::ftp::Session {
public:
    // The session wrapped here comes from openCurlSession, so files really travel to the server,
    // and only the moment before each one is observed.
    explicit WatchedSession(std::function<void()> beforeEachFile)
        : real_(host::ftp::openCurlSession()), beforeEachFile_(std::move(beforeEachFile)) {}
    host::ftp::Connected connect(const host::ftp::Login& login) override {
        host::ftp::Connected connected = real_->connect(login);
        // A failed connect goes back unchanged: there is no connection to wrap, and value() may be
        // taken only from a success.
        if (!connected)
            return connected;
        // The real connection is moved out of the result into the wrapper, which owns it from then
        // on. The callback is copied, so the session keeps its own for a further connect.
        return std::unique_ptr<host::ftp::Connection>(
            std::make_unique<WatchedConnection>(std::move(connected).value(), beforeEachFile_));
    }

private:
    // Forwards each call to the connection it owns and adds one thing: putFile runs the callback
    // first. The callback runs inside the call, so the upload waits until it returns.
    class WatchedConnection final : public host::ftp::Connection {
    public:
        WatchedConnection(std::unique_ptr<host::ftp::Connection> real, std::function<void()> before)
            : real_(std::move(real)), before_(std::move(before)) {}
        QString currentFolder() const override { return real_->currentFolder(); }
        host::Status setCurrentFolder(const QString& folder) override {
            return real_->setCurrentFolder(folder);
        }
        host::ftp::Uploaded putFile(const QString& localPath, const QString& name) override {
            // Called before the file is handed on, so at the second file the callback sees the
            // window as the first file left it.
            before_();
            return real_->putFile(localPath, name);
        }

    private:
        std::unique_ptr<host::ftp::Connection> real_;
        std::function<void()> before_;
    };

    std::unique_ptr<host::ftp::Session> real_;
    std::function<void()> beforeEachFile_;
};

// A message box shown long enough for its page to be drawn, photographed,
// and what it said.
void photographNextMessage(const char* name, QString* caption, QString* message = nullptr) {
    // Only queues the expectation. The lambda runs when the box opens, so what caption and message
    // point to must still be alive then, and the call must come before the click that opens the
    // box.
    ModalScript::expect<CHtmlMessageDlg>([name, caption, message](CHtmlMessageDlg& box) {
        box.show();
        // The condition never holds, so this waits its full time and serves as a pause for
        // drawing.
        waitFor([] { return false; }, 2500);
        saveScreenshot(grabWholeScreen(), QString::fromLatin1(name));
        *caption = box.GetCaption();
        // A caller that wants only the caption passes no message, and the page file is then not
        // read.
        if (!message)
            return;
        // A page that cannot be read counts as empty text, so the test goes on to its own
        // expectations.
        const QString page =
            QString::fromUtf8(host::files::readFile(box.GetPageFile()).value_or({}));
        // The 3 steps over the tag itself. In "<b>Done</b>" start becomes 3, the closing tag is
        // found at 7, and mid(3, 4) gives "Done".
        const qsizetype start = page.indexOf(QStringLiteral("<b>")) + 3;
        *message = page.mid(start, page.indexOf(QStringLiteral("</b>"), start) - start);
    });
}

class UploadScreenTest : public BrowserMachine {
protected:
    void TearDown() override {
        // The maker is set for the whole program, not for one dialog, and the test's lambda refers
        // to locals of the test body that are gone by now. Resetting it here also covers a test
        // that an ASSERT left early.
        host::ftp::setSessionMakerForTests({});
        BrowserMachine::TearDown();
    }
};

TEST_F(UploadScreenTest, TheBrowsersUploadSendsTheFolderWithTheBarMoving) {
    // Whole-screen photographs need the X11 platform, so on another one the test is skipped rather
    // than failed.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    const QByteArray harbour = testpictures::encoded(1600, 1200, "JPG", QColor(40, 110, 180));
    writeFile(QStringLiteral("C:\\My Documents\\Trip\\harbour.jpg"), harbour);
    const QByteArray hill = testpictures::encoded(1200, 1600, "JPG", QColor(60, 150, 70));
    writeFile(QStringLiteral("C:\\My Documents\\Trip\\hill.jpg"), hill);
    // The file names server and user but no password, which is why the script fills the password
    // field itself.
    writeFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\ftp.ini"),
              ("Server:" + server.address() + "\r\nUser:ann\r\nFolder:\r\n").toUtf8());

    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    ASSERT_TRUE(ShowBrowserOnScreen(browser, QStringLiteral("C:\\My Documents\\Trip")));

    QString helpCaption, doneCaption, title;
    QList<int> positionsDuringUpload;
    // Both dialogs are scripted before the Upload click below, because that click runs them
    // modally and returns when they are done.
    ModalScript::expect<CUploadOptionsDlg>([](CUploadOptionsDlg& chooser) {
        chooser.show();
        waitFor([] { return false; }, 1000);
        saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-upload-options.png"));
        chooser.clickControl(CUploadOptionsDlg::IDC_UPLOAD_ALL);
    });
    // Capturing by reference holds here: the lambda runs inside the Upload click, while the test's
    // locals are alive.
    ModalScript::expect<CUploadPicturesDlg>([&](CUploadPicturesDlg& dialog) {
        title = dialog.windowTitle();
        dialog.show();
        dialog.control<QLineEdit>(CUploadPicturesDlg::IDC_PASSWORD)
            ->setText(QString::fromLatin1(FtpTestServer::kPassword));
        waitFor([] { return false; }, 1000);
        saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-upload-dialog.png"));

        photographNextMessage("orvane-upload-help.png", &helpCaption);
        dialog.clickControl(CUploadPicturesDlg::IDC_HELP_BUTTON);

        // Must be in place before OK starts the upload, since the maker is asked for a session
        // only when the upload needs one.
        host::ftp::setSessionMakerForTests([&] {
            return std::make_unique<WatchedSession>([&] {
                // The upload holds the window's loop: what shows is what the
                // window drew on its own.
                positionsDuringUpload << dialog.progressBar()->value();
                // At the second file one picture has gone through, so this photograph catches the
                // bar partly filled.
                if (positionsDuringUpload.size() == 2)
                    saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-upload-progress.png"));
            });
        });
        // Queued before OK, because the closing message opens while that click is still being
        // handled.
        photographNextMessage("orvane-upload-done.png", &doneCaption);
        dialog.clickControl(host::ui::IDOK);
        dialog.clickControl(host::ui::IDCANCEL);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_UPLOAD);

    EXPECT_EQ(title, QStringLiteral("FTP (Upload) 2 Pictures"));
    EXPECT_EQ(helpCaption, QStringLiteral(" Help"));
    EXPECT_EQ(doneCaption, QStringLiteral(" Orvane"));
    // One reading per file: 5 before the first and 55 before the second, so one of two pictures
    // moves the bar by 50. Exactly two readings also show that each file was put once.
    EXPECT_EQ(positionsDuringUpload, (QList<int>{5, 55}));
    // Compared byte by byte with what was written to disk, so a picture that was encoded again on
    // the way would fail.
    EXPECT_EQ(server.file(QStringLiteral("harbour.jpg")), harbour);
    EXPECT_EQ(server.file(QStringLiteral("hill.jpg")), hill);
    browser.EndDialog(host::ui::IDCANCEL);
}

// Upload All over the server's own cat.jpg and dog.jpg, on a server that
// stores atomically, for an account that may not rename: cat.jpg goes over
// its name, dog.jpg's store breaks halfway, and the server's dog.jpg, which
// the broken store left whole, stays.
TEST_F(UploadScreenTest, UploadAllOverTheServersFilesKeepsTheOneWhoseStoreBroke) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    // The last three arguments make the store of dog.jpg break at 4000, a number the size check
    // below depends on.
    FtpTestServer server({QStringLiteral("--atomic"), QStringLiteral("--perm"),
                          QStringLiteral("elradwMT"), QStringLiteral("--fail"),
                          QStringLiteral("dog.jpg"), QStringLiteral("4000")});
    ASSERT_TRUE(server.listens());
    // Short texts that cannot be mistaken for the encoded pictures, so the final comparison tells
    // clearly which content survived.
    server.putFile(QStringLiteral("cat.jpg"), "the old cat.jpg");
    server.putFile(QStringLiteral("dog.jpg"), "the old dog.jpg");
    const QByteArray cat = testpictures::encoded(1600, 1200, "JPG", QColor(200, 140, 60));
    writeFile(QStringLiteral("C:\\My Documents\\Pets\\cat.jpg"), cat);
    const QByteArray dog = testpictures::encoded(1600, 1200, "JPG", QColor(90, 60, 40));
    // A smaller file would be stored whole before the break came, and the test would prove
    // nothing.
    ASSERT_GT(dog.size(), 4000);
    const QString dogPath = writeFile(QStringLiteral("C:\\My Documents\\Pets\\dog.jpg"), dog);
    writeFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\ftp.ini"),
              ("Server:" + server.address() + "\r\nUser:ann\r\nFolder:\r\n").toUtf8());

    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    ASSERT_TRUE(ShowBrowserOnScreen(browser, QStringLiteral("C:\\My Documents\\Pets")));

    QString failedCaption, failed, doneCaption, done;
    ModalScript::expect<CUploadOptionsDlg>([](CUploadOptionsDlg& chooser) {
        chooser.clickControl(CUploadOptionsDlg::IDC_UPLOAD_ALL);
    });
    ModalScript::expect<CUploadPicturesDlg>([&](CUploadPicturesDlg& dialog) {
        dialog.show();
        dialog.control<QLineEdit>(CUploadPicturesDlg::IDC_PASSWORD)
            ->setText(QString::fromLatin1(FtpTestServer::kPassword));
        // The two messages are queued in the order they appear: the failure of dog.jpg comes
        // during the upload, the summary after it.
        photographNextMessage("orvane-upload-over-files-failed.png", &failedCaption, &failed);
        photographNextMessage("orvane-upload-over-files-done.png", &doneCaption, &done);
        dialog.clickControl(host::ui::IDOK);
        dialog.clickControl(host::ui::IDCANCEL);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_UPLOAD);

    EXPECT_EQ(failedCaption, QStringLiteral(" Orvane"));
    EXPECT_EQ(failed, QStringLiteral("Unable to ftp: ") + dogPath);
    // The summary counts only cat.jpg, hence 1 and the singular.
    EXPECT_EQ(done, QStringLiteral("Successfully uploaded 1 picture."));
    EXPECT_EQ(server.file(QStringLiteral("cat.jpg")), cat);
    EXPECT_EQ(server.file(QStringLiteral("dog.jpg")), QByteArray("the old dog.jpg"));
    // Exactly the two names: the broken store leaves no partial or temporary file beside them.
    EXPECT_EQ(server.entries(), (QStringList{"cat.jpg", "dog.jpg"}));
    // The unchanged content alone would not show that no deletion was asked for; the server's log
    // does.
    EXPECT_FALSE(server.log().contains(QStringLiteral("DELE dog.jpg")));
    browser.EndDialog(host::ui::IDCANCEL);
}

} // namespace
