// The Upload Pictures dialog as a user drives it: what it opens with, what it
// refuses, the bar and the messages of an upload, and what it keeps in
// ftp.ini. An FTP server in memory watches each step; a real one on the
// loopback gets the files of one run.

#include "CHtmlMessageDlg.h"
#include "CUploadPicturesDlg.h"
#include "FakeFtp.h"
#include "FtpTestServer.h"
#include "HtmlEscape.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "TestMachine.h"
#include "UploadRules.h"
#include "devices/VolumeWatcher.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <sys/stat.h>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// The folder in which the dialog keeps ftp.ini. Files placed here before a dialog opens are what
// it loads its fields from.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class UploadDialogTest : public MachineTest {
protected:
    // The dialog on these files; the action drives it once it is open.
    int run(CUploadPicturesDlg& dialog, const QStringList& files,
            const std::function<void(CUploadPicturesDlg&)>& action) {
        // The files go in before DoModal because the caption and the state of the upload button
        // depend on them from the start. The script has to be registered first as well, since
        // DoModal returns only once the dialog has ended. An action therefore has to close the
        // dialog itself, and an upload does not do that for it.
        dialog.AddFiles(files);
        ModalScript::expect<CUploadPicturesDlg>(action);
        return dialog.DoModal();
    }
    static QLineEdit* edit(CUploadPicturesDlg& d, int id) { return d.control<QLineEdit>(id); }
    // Sets all four boxes, so whatever was loaded from ftp.ini is replaced. Leaving out the folder
    // empties that box rather than keeping its saved text.
    static void fill(CUploadPicturesDlg& d, const QString& server, const QString& user,
                     const QString& password, const QString& folder = QString()) {
        edit(d, CUploadPicturesDlg::IDC_SERVER)->setText(server);
        edit(d, CUploadPicturesDlg::IDC_USER)->setText(user);
        edit(d, CUploadPicturesDlg::IDC_PASSWORD)->setText(password);
        edit(d, CUploadPicturesDlg::IDC_FOLDER)->setText(folder);
    }
    // Writes p1.jpg up to the given count, each holding its own number as text. A count of 0
    // writes nothing and gives an empty list.
    QStringList pictures(int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << writeFile(QStringLiteral("C:\\Pics\\p%1.jpg").arg(i), QByteArray::number(i));
        return paths;
    }
    QString ftpIni() const {
        return QString::fromUtf8(readFile(kWork + QStringLiteral("ftp.ini")));
    }

    // Collects the texts the dialog reports, in the order they are said. A test announces with
    // expect how many are to come before it starts the step that causes them.
    MessageCatcher messages;
};

// Pictures are what is left after the HTML and music files are taken off the count. One file that
// is itself the HTML file leaves 0 pictures, so the caption has no number and the upload button is
// disabled, just as with no files at all.
TEST_F(UploadDialogTest, OpensWithItsCountAndTheSavedFields) {
    // The password stands here in clear under the plain Password key, a form the dialog still
    // reads into its box.
    writeFile(kWork + QStringLiteral("ftp.ini"),
              "Server:ftp.example.com\r\nUser:ann\r\nPassword:old secret\r\nFolder:images\r\n");
    struct Case {
        int files, html, music;
        const char* caption;
        bool uploadEnabled;
    } cases[] = {
        {1, 0, 0, "FTP (Upload) 1 Picture", true},
        {3, 0, 0, "FTP (Upload) 3 Pictures", true},
        {1, 1, 0, "FTP (Upload) Pictures", false},
        {0, 0, 0, "FTP (Upload) Pictures", false},
    };
    for (const Case& c : cases) {
        CUploadPicturesDlg dialog;
        dialog.htmlFile = c.html;
        dialog.musicFile = c.music;
        run(dialog, pictures(c.files), [&](CUploadPicturesDlg& d) {
            EXPECT_EQ(d.windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(d.control(IDOK)->isEnabled(), c.uploadEnabled) << c.caption;
            EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_SERVER)->text(), "ftp.example.com");
            EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_USER)->text(), "ann");
            EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_PASSWORD)->text(), "old secret");
            // The saved password is in the box but shown masked.
            EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_FOLDER)->text(), "images");
            EXPECT_EQ(d.progressBar()->value(), 0);
            d.clickControl(IDCANCEL);
        });
    }
}

TEST_F(UploadDialogTest, RefusesMissingAndLongFieldsBeforeConnecting) {
    FakeFtp server;
    messages.expect(4);
    CUploadPicturesDlg dialog;
    // Each click on OK meets one more valid field than the last, so the four refusals come in the
    // order server, user, password, password length. The dialog stays open after each of them,
    // which lets one run try them all.
    run(dialog, pictures(1), [&](CUploadPicturesDlg& d) {
        fill(d, "", "ann", "secret");
        d.clickControl(IDOK);
        fill(d, "ftp.example.com", "", "secret");
        d.clickControl(IDOK);
        fill(d, "ftp.example.com", "ann", "");
        d.clickControl(IDOK);
        // Longer than can be typed, as an earlier ftp.ini could hold it.
        fill(d, "ftp.example.com", "ann", QString(31, u'p'));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{"Please enter Server Name first.", "Please enter User Name first.",
                           "Please enter Password first.",
                           "Password is too long. Max size is 30 characters."}));
    // The checks come before any connection and before any save, so a refused upload leaves no
    // trace on the server or on disk.
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("ftp.ini")));
}

TEST_F(UploadDialogTest, ThePasswordBoxTakesThirtyTypedCharactersButKeepsALongerSavedOne) {
    // 35 characters is over the limit of 30 for typing, yet the box has to show the saved password
    // whole. Cutting it on load would silently turn it into another password.
    writeFile(kWork + QStringLiteral("ftp.ini"), ("Password:" + QByteArray(35, 'o') + "\r\n"));
    CUploadPicturesDlg dialog;
    run(dialog, pictures(1), [&](CUploadPicturesDlg& d) {
        QLineEdit* password = edit(d, CUploadPicturesDlg::IDC_PASSWORD);
        EXPECT_EQ(password->text().size(), 35);
        // End puts the cursor after the last character and drops any selection. The typed x could
        // then only lengthen the text, which is refused, and Backspace has a character to remove.
        QTest::keyClick(password, Qt::Key_End);
        QTest::keyClicks(password, "x");
        EXPECT_EQ(password->text().size(), 35);
        QTest::keyClick(password, Qt::Key_Backspace);
        EXPECT_EQ(password->text().size(), 34);
        password->clear();
        // Starting from an empty box, the 31st typed character is the one that is dropped.
        QTest::keyClicks(password, QString(31, u'n'));
        EXPECT_EQ(password->text(), QString(30, u'n'));
        d.clickControl(IDCANCEL);
    });
}

TEST_F(UploadDialogTest, SevenFilesMoveTheBarByTheirStepsAndAFailureIsCounted) {
    FakeFtp server;
    // The third of seven fails, so the test sees both that the later files are still sent and that
    // the bar moves past a failure.
    server.state().failingFiles = {QStringLiteral("p3.jpg")};
    const QStringList files = pictures(7);
    CUploadPicturesDlg dialog;
    QList<int> positions;
    messages.expect(2);
    run(dialog, files, [&](CUploadPicturesDlg& d) {
        // Called before each file is sent, so it records the bar as it stands with that many files
        // done. The hook refers to this dialog and is of use only while the action runs.
        server.state().beforePut = [&](const QString&) { positions << d.progressBar()->value(); };
        fill(d, "ftp.example.com", "ann", "secret", "summer/images");
        d.clickControl(IDOK);
        // The eighth value, taken once the upload is over.
        positions << d.progressBar()->value();
        EXPECT_FALSE(d.isEnded());
        // The fields stay for another upload.
        EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_FOLDER)->text(), "summer/images");
        d.clickControl(IDCANCEL);
    });
    // The step is 100 / 7 = 14, starting at 5. Before the seventh file the bar is at 5 + 6 * 14 =
    // 89, and the last step would reach 103 but is held at 100.
    EXPECT_EQ(positions, (QList<int>{5, 19, 33, 47, 61, 75, 89, 100}));
    // One connection serves the whole upload, with the folder set once before the first file. The
    // server sees bare file names, while the failure message below gives the full local path.
    EXPECT_EQ(server.calls(),
              (QStringList{"connect ftp.example.com ann secret", "folder summer/images",
                           "put p1.jpg", "put p2.jpg", "put p3.jpg", "put p4.jpg", "put p5.jpg",
                           "put p6.jpg", "put p7.jpg", "close"}));
    // A failed file is reported when it fails and the count follows at the end, so the summary is
    // the second message. The path is escaped because the messages are HTML.
    EXPECT_EQ(messages.texts(), (QStringList{"Unable to ftp: " + HtmlEscape(files[2]),
                                             "Successfully uploaded 6 out of 7 pictures."}));
    // The settings are saved although one file failed, and the password is written under its
    // sealed key.
    EXPECT_TRUE(ftpIni().startsWith("Server:ftp.example.com\r\nUser:ann\r\nProtectedPassword:"));
    EXPECT_TRUE(ftpIni().endsWith("\r\nFolder:summer/images\r\n"));
}

TEST_F(UploadDialogTest, ARefusedLoginIsSavedAsTypedARefusedFolderIsNot) {
    FakeFtp server;
    server.state().refuseLogin = true;
    messages.expect(1);
    CUploadPicturesDlg dialog;
    run(dialog, pictures(2), [&](CUploadPicturesDlg& d) {
        // The angle brackets show the two treatments of one text: escaped in the HTML message, but
        // raw in ftp.ini and in the call to the server.
        fill(d, "ftp.<example>.com", "ann", "wrong");
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.texts(), QStringList{"Unable to connect to: ftp.&lt;example&gt;.com"});
    EXPECT_TRUE(ftpIni().startsWith("Server:ftp.<example>.com\r\nUser:ann\r\n"));
    // A refused login ends the attempt there: no folder is set, nothing is sent and there is no
    // connection to close.
    EXPECT_EQ(server.calls(), (QStringList{"connect ftp.<example>.com ann wrong"}));

    // The first half left its own ftp.ini behind. Without removing it, the last check could not
    // tell whether the second upload saved anything.
    QFile::remove(linuxPath(kWork + QStringLiteral("ftp.ini")));
    server.state().refuseLogin = false;
    server.state().refusedFolders = {QStringLiteral("nowhere")};
    server.state().calls.clear();
    messages.expect(1);
    CUploadPicturesDlg again;
    run(again, pictures(2), [&](CUploadPicturesDlg& d) {
        fill(d, "ftp.example.com", "ann", "secret", "nowhere");
        d.clickControl(IDOK);
        // The bar does not take its starting position of 5 until the folder has been accepted.
        EXPECT_EQ(d.progressBar()->value(), 0);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Unable to change directory to: nowhere"));
    // Here the login had worked, so the connection is closed, but no file was sent.
    EXPECT_EQ(server.calls(),
              (QStringList{"connect ftp.example.com ann secret", "folder nowhere", "close"}));
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("ftp.ini")));
}

TEST_F(UploadDialogTest, FtpIniIsWrittenOnlyForAChangeAndAFailedSaveIsSaid) {
    FakeFtp server;
    const QString path = kWork + QStringLiteral("ftp.ini");
    // What the dialog reads as it would write it, in another form: an
    // upload that changes nothing leaves it so.
    const QByteArray unchanged = "Server:ftp.example.com\nUser:ann\nFolder:images\n";
    writeFile(path, unchanged);
    messages.expect(1);
    CUploadPicturesDlg same;
    run(same, pictures(1), [&](CUploadPicturesDlg& d) {
        // No password is kept; the one typed is the change.
        edit(d, CUploadPicturesDlg::IDC_PASSWORD)->setText(QStringLiteral("secret"));
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_TRUE(ftpIni().contains(QStringLiteral("ProtectedPassword:")));
    // The exact bytes after the first save are the yardstick for the rest of the test, both for an
    // upload that changes nothing and for a save that fails.
    const QByteArray sealed = readFile(path);
    messages.expect(1);
    CUploadPicturesDlg again;
    run(again, pictures(1), [&](CUploadPicturesDlg& d) {
        // The boxes hold what was loaded, so this upload has nothing new to save, and the file
        // must keep its bytes.
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Successfully uploaded 1 picture."));
    EXPECT_EQ(readFile(path), sealed);

    // From here on writing ftp.ini fails. The changed folder below is needed to bring about a save
    // at all, since unchanged settings would not be written and nothing would be reported.
    host::files::injectFailure(path, host::files::InjectedFailure::ReadOnly);
    // The texts of the earlier runs are still collected, and the check below compares the complete
    // list.
    messages.clear();
    messages.expect(2);
    CUploadPicturesDlg refused;
    run(refused, pictures(1), [&](CUploadPicturesDlg& d) {
        edit(d, CUploadPicturesDlg::IDC_FOLDER)->setText(QStringLiteral("summer"));
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    // The upload itself is unaffected by the failed save: its summary comes first and the settings
    // message after it.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Successfully uploaded 1 picture.",
                           "Unable to save your FTP settings in ftp.ini.<p>Access is denied."}));
    EXPECT_EQ(readFile(path), sealed);
}

// A key a copy left open to others: the password typed again is not kept,
// the dialog says so, and the one sealed before stays for the mended key.
TEST_F(UploadDialogTest, APasswordThatCannotBeSealedIsSaidAndTheSealedOneStays) {
    FakeFtp server;
    const QString path = kWork + QStringLiteral("ftp.ini");
    // Saved through the settings class rather than a dialog, so the sealed line and its key exist
    // before the first dialog opens. Load comes before Save because Save compares with what was
    // loaded.
    FtpSettingsFile saved(FtpSettingsPath());
    saved.Load();
    ASSERT_TRUE(saved.Save({"ftp.example.com", "ann", "secret", ""}).ok());
    const QByteArray sealed = readFile(path);
    ASSERT_TRUE(sealed.contains("ProtectedPassword:"));
    const QByteArray key = QFile::encodeName(root() + QStringLiteral("/user.key"));
    // Mode 0644 lets group and others read the key, which is enough for it to be refused.
    ASSERT_EQ(::chmod(key.constData(), 0644), 0);

    messages.expect(2);
    CUploadPicturesDlg again;
    run(again, pictures(1), [&](CUploadPicturesDlg& d) {
        // With the key refused, the sealed password cannot be opened and the box starts empty.
        // Server and user still come from the file, so only the password has to be typed for the
        // upload to go ahead.
        EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_PASSWORD)->text(), QString());
        edit(d, CUploadPicturesDlg::IDC_PASSWORD)->setText(QStringLiteral("secret"));
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{"Successfully uploaded 1 picture.",
                           "Unable to save your password in ftp.ini.<p>The key that seals it, "
                           "user.key, must be a file of your own that nobody else can read or "
                           "change."}));
    // Server, user and folder are unchanged and the sealed line is kept, so the file stays the
    // same to the byte.
    EXPECT_EQ(readFile(path), sealed);

    ASSERT_EQ(::chmod(key.constData(), 0600), 0);
    CUploadPicturesDlg mended;
    run(mended, pictures(1), [&](CUploadPicturesDlg& d) {
        // Once the key is private again, the old sealed line opens and the password is back
        // without being typed.
        EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_PASSWORD)->text(), QStringLiteral("secret"));
        d.clickControl(IDCANCEL);
    });
}

TEST_F(UploadDialogTest, HelpNamesAnExampleServerInRed) {
    CUploadPicturesDlg dialog;
    // The help box opens from inside the dialog's own action, so its script has to be registered
    // before run starts the dialog. Scripts are registered by dialog class, which keeps the two
    // apart.
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        EXPECT_EQ(box.GetCaption(), QStringLiteral(" Help"));
        EXPECT_EQ(QSize(box.boxWidth, box.boxHeight), QSize(950, 320));
        // The page is read while the box is still open, from the file the box shows.
        const QString page = QString::fromUtf8(readFile(box.GetPageFile()));
        EXPECT_EQ(page, HelpPageText(QStringLiteral("FTP (Upload) Pictures"), UploadHelpText()));
        EXPECT_TRUE(page.contains("<font color=\"red\">ftp.example.com</font>"));
    });
    run(dialog, pictures(1), [](CUploadPicturesDlg& d) {
        d.clickControl(CUploadPicturesDlg::IDC_HELP_BUTTON);
        d.clickControl(IDCANCEL);
    });
}

// Only a watched drive root closes the dialog, and only when its own drive goes. A folder on that
// drive does not, nor does the removal of another drive.
TEST_F(UploadDialogTest, ClosesWhenTheWatchedRootsDriveGoes) {
    struct Case {
        const char* watched;
        // One bit for each drive letter, with A as bit 0. E is bit 4, which is 16, and F is bit 5,
        // which is 32.
        quint32 removed;
        bool closes;
    } cases[] = {
        {"E:\\", 1u << ('E' - 'A'), true},
        {"E:\\Pics", 1u << ('E' - 'A'), false},
        {"E:\\", 1u << ('F' - 'A'), false},
    };
    for (const Case& c : cases) {
        CUploadPicturesDlg dialog;
        dialog.SetWatchedFolder(QString::fromLatin1(c.watched));
        run(dialog, pictures(1), [&](CUploadPicturesDlg& d) {
            host::devices::VolumeWatcher::instance().injectForTests(
                host::ui::DBT_DEVICEREMOVECOMPLETE, c.removed);
            EXPECT_EQ(d.isEnded(), c.closes) << c.watched;
            // A dialog that the removal has already ended must not be clicked again; the others
            // still need Cancel for DoModal to return.
            if (!d.isEnded())
                d.clickControl(IDCANCEL);
        });
    }
}

// A server that lets the old file move aside but will not give it its name
// back: the failure says where the server's file is kept, and it is there.
TEST_F(UploadDialogTest, AFailedFileSaysWhereTheServersFileIsKept) {
    FtpTestServer server({QStringLiteral("--no-replace"), QStringLiteral("--no-rename-from"),
                          QStringLiteral(".part"), QStringLiteral("--no-rename-back")});
    ASSERT_TRUE(server.listens());
    // The server already has a file of this name with different content, so the test can tell
    // afterwards which of the two was kept.
    server.putFile(QStringLiteral("images/cat.jpg"), "the old cat.jpg");
    const QString cat = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "the new cat.jpg");
    messages.expect(2);
    CUploadPicturesDlg dialog;
    run(dialog, {cat}, [&](CUploadPicturesDlg& d) {
        fill(d, server.address(), FtpTestServer::kUser, FtpTestServer::kPassword, "images");
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(messages.texts().size(), 2);
    const QString failed = messages.texts()[0];
    const QString lead = QStringLiteral("Unable to ftp: ") + HtmlEscape(cat) +
                         QStringLiteral("<p>The server's file is kept as: ");
    ASSERT_TRUE(failed.startsWith(lead)) << failed.toStdString();
    // What follows the lead is the path alone. Its ending is not fixed, so only the beginning is
    // compared, and the path is then used as it stands to fetch the file.
    const QString kept = failed.mid(lead.size());
    EXPECT_TRUE(kept.startsWith(QStringLiteral("/images/.cat.jpg."))) << kept.toStdString();
    EXPECT_EQ(server.file(kept), QByteArray("the old cat.jpg"));
    // The summary is said even when nothing arrived, and a count of 0 is given without a total.
    EXPECT_EQ(messages.texts()[1], QStringLiteral("Successfully uploaded 0 pictures."));
}

// The whole way on a real server: what arrives, and what stays in ftp.ini.
TEST_F(UploadDialogTest, UploadsToARealServerAndKeepsNoClearPassword) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    // An empty file is placed in images so that the folder is there when the upload changes to it.
    server.putFile(QStringLiteral("images/.keep"), "");
    QStringList files;
    QList<QByteArray> contents;
    for (int i = 0; i < 3; ++i) {
        // Sizes of 100000, 100001 and 100002 bytes, filled with a, b and c. A file that is cut
        // short or stored under another's name would not compare equal.
        contents << QByteArray(100000 + i, char('a' + i));
        files << writeFile(QStringLiteral("C:\\Pics\\beach %1.jpg").arg(i), contents.last());
    }
    messages.expect(1);
    CUploadPicturesDlg dialog;
    run(dialog, files, [&](CUploadPicturesDlg& d) {
        fill(d, server.address(), FtpTestServer::kUser, FtpTestServer::kPassword, "images");
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Successfully uploaded 3 out of 3 pictures."));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.file(QStringLiteral("images/beach %1.jpg").arg(i)), contents[i]);
    EXPECT_FALSE(ftpIni().contains(QLatin1String(FtpTestServer::kPassword)));
    // The leading line feed matters: without it the search would also match the end of the
    // ProtectedPassword key, which is meant to be there.
    EXPECT_FALSE(ftpIni().contains(QStringLiteral("\nPassword:")));

    // The next opening has the password back from its sealed form.
    messages.expect(1);
    CUploadPicturesDlg again;
    run(again, {files[0]}, [&](CUploadPicturesDlg& d) {
        EXPECT_EQ(edit(d, CUploadPicturesDlg::IDC_PASSWORD)->text(), FtpTestServer::kPassword);
        // The upload runs with the password as it came out of ftp.ini, so the server's login
        // confirms it too. It also sends a file that the server already has.
        d.clickControl(IDOK);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Successfully uploaded 1 picture."));
}

} // namespace
