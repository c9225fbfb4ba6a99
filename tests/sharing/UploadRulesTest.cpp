// The Upload Pictures dialog's rules without its window: caption, checks,
// the bar's course, the closing message, and ftp.ini with its protected
// password.

#include "UploadRules.h"

#include "FtpSettings.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The same file that FtpSettingsPath gives. The tests save through that path and then read or
// place the file by this one.
const QString kFtpIni = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\ftp.ini");

// The picture count is the files less the HTML and music ones, so 9 files with one of each make 7.
// The extras are named only beside more than one picture and only when there is an HTML file: 3
// files with one of each say just 1 Picture, and 9 with music alone say 8 Pictures.
TEST(UploadRulesTest, TheCaptionCountsThePictures) {
    struct Case {
        int files, html, music;
        const char* caption;
    } cases[] = {
        {0, 0, 0, "FTP (Upload) Pictures"},
        {1, 1, 0, "FTP (Upload) Pictures"},
        {1, 0, 0, "FTP (Upload) 1 Picture"},
        {3, 1, 1, "FTP (Upload) 1 Picture"},
        {2, 0, 0, "FTP (Upload) 2 Pictures"},
        {9, 1, 0, "FTP (Upload) 8 Pictures and 1 HTML File"},
        {9, 1, 1, "FTP (Upload) 7 Pictures, 1 Music and 1 HTML File"},
        {9, 0, 1, "FTP (Upload) 8 Pictures"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadCaption(c.files, c.html, c.music), QLatin1String(c.caption)) << c.caption;
}

// The first field at fault decides the message, and each field is checked for being empty and then
// for its length before the next is looked at. An overlong server is therefore reported although
// user and password are empty too. The limits are inclusive: 300, 50 and 30 characters pass, one
// more does not.
TEST(UploadRulesTest, TheFieldsAreCheckedInTheirOrder) {
    struct Case {
        QString server, user, password;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"", "", "", "Please enter Server Name first."},
        {QString(301, u's'), "", "", "Server Name is too long. Max size is 300 characters."},
        {"ftp.example.com", "", "", "Please enter User Name first."},
        {"ftp.example.com", QString(51, u'u'), "",
         "User Name is too long. Max size is 50 characters."},
        {"ftp.example.com", "ann", "", "Please enter Password first."},
        {"ftp.example.com", "ann", QString(31, u'p'),
         "Password is too long. Max size is 30 characters."},
        {QString(300, u's'), QString(50, u'u'), QString(30, u'p'), nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckUploadFields(c.server, c.user, c.password);
        if (!c.message) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        // Stops the test here if nothing was refused, since the next lines read the refusal's
        // texts.
        ASSERT_TRUE(refusal.has_value()) << c.message;
        EXPECT_EQ(QLatin1String(refusal->html), QLatin1String(c.message));
        // The plain form is the same sentence with four spaces after it.
        EXPECT_EQ(QLatin1String(refusal->plain), QLatin1String(c.message) + QStringLiteral("    "));
    }
}

TEST(UploadRulesTest, TheBarMovesWithEveryFile) {
    // Seven files: steps of 14 from 5, held at the bar's end.
    QList<int> seven;
    for (int done = 0; done <= 7; ++done)
        seven << UploadProgressPosition(done, 7);
    EXPECT_EQ(seven, (QList<int>{5, 19, 33, 47, 61, 75, 89, 100}));
    // A single file takes the bar from 5 by a step of 100, held at 100.
    EXPECT_EQ(UploadProgressPosition(1, 1), 100);
    EXPECT_EQ(UploadProgressPosition(50, 100), 55);
    // Past 100 files every file still moves it, to the end.
    EXPECT_EQ(UploadProgressPosition(0, 400), 5);
    // A whole-number step of 100 / 400 would be 0 and leave the bar at 5. The share of files done
    // is used instead: 200 of 400 is 50, plus 5 makes 55, and 380 of 400 is 95, which already
    // reaches 100.
    EXPECT_EQ(UploadProgressPosition(200, 400), 55);
    EXPECT_EQ(UploadProgressPosition(380, 400), 100);
    int last = 0;
    bool moved = false;
    for (int done = 1; done <= 1000; ++done) {
        const int position = UploadProgressPosition(done, 1000);
        EXPECT_GE(position, last);
        // Set when the bar has left its start within the first 99 of 1000 files, which a bar
        // standing still until late would fail. The check above it makes sure the bar never goes
        // back.
        moved |= position > 5 && done < 100;
        last = position;
    }
    EXPECT_TRUE(moved);
}

// One uploaded file is always put in the singular and without a total, even as 1 of 3. None is
// given without a total as well, and from two on the total is named. With an HTML file among them
// the message speaks of files instead of pictures.
TEST(UploadRulesTest, TheClosingMessageCountsWhatWentUp) {
    struct Case {
        int uploaded, count, html;
        const char* message;
    } cases[] = {
        {1, 1, 0, "Successfully uploaded 1 picture."},
        {1, 3, 0, "Successfully uploaded 1 picture."},
        {2, 2, 0, "Successfully uploaded 2 out of 2 pictures."},
        {3, 4, 0, "Successfully uploaded 3 out of 4 pictures."},
        {0, 3, 0, "Successfully uploaded 0 pictures."},
        {5, 6, 1, "Successfully uploaded 5 out of 6 files."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadSummary(c.uploaded, c.count, c.html), QLatin1String(c.message));
}

// Both forms of the message, as the reporting convention shows them; the
// key's refusal is put in words that lead to the key, not to ftp.ini.
TEST(UploadRulesTest, APasswordThatCannotBeSealedIsSaidWithItsKey) {
    // The file object serves to name ftp.ini in the text; nothing is loaded or saved here.
    const SettingsFile file(kFtpIni);
    const UnsavedSettingsMessage refused =
        UnsealedPasswordText(file, host::Status(host::ERROR_ACCESS_DENIED));
    EXPECT_EQ(refused.html, QStringLiteral("Unable to save your password in ftp.ini.<p>The key "
                                           "that seals it, user.key, must be a file of your own "
                                           "that nobody else can read or change."));
    // The plain form has four spaces and a line break where the HTML has a paragraph, and four
    // spaces at the end.
    EXPECT_EQ(refused.plain, QStringLiteral("Unable to save your password in ftp.ini.    \nThe "
                                            "key that seals it, user.key, must be a file of your "
                                            "own that nobody else can read or change.    "));
    // Only a denied access gets the advice about who may read the key. For other errors, such as
    // invalid data, the text says that the key cannot be used and adds the system's own words for
    // the error.
    EXPECT_EQ(UnsealedPasswordText(file, host::Status(host::ERROR_INVALID_DATA)).html,
              QStringLiteral("Unable to save your password in ftp.ini.<p>The key that seals it, "
                             "user.key, cannot be used. The data is invalid."));
}

class FtpSettingsTest : public MachineTest {
protected:
    QString ftpIni() const { return QString::fromUtf8(readFile(kFtpIni)); }
    // The settings saved over what ftp.ini holds now, as the dialog saves them.
    static host::Status save(const FtpSettings& settings) {
        // Load has to come first, because Save decides by what was loaded whether to write at all
        // and whether a sealed line is to be kept.
        FtpSettingsFile file(FtpSettingsPath());
        file.Load();
        return file.Save(settings);
    }
};

TEST_F(FtpSettingsTest, ThePasswordIsKeptOnlySealed) {
    const FtpSettings settings{"ftp.example.com", "ann", "pass word 1", "summer/images"};
    ASSERT_TRUE(save(settings).ok());
    const QString file = ftpIni();
    EXPECT_FALSE(file.contains(QStringLiteral("pass word")));
    const QStringList lines = file.split(QStringLiteral("\r\n"));
    // Four settings, each ending in a line break, so the split gives a fifth, empty part. The
    // index 2 used below and in other tests relies on this order of lines.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Server:ftp.example.com"));
    EXPECT_EQ(lines[1], QStringLiteral("User:ann"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ProtectedPassword:")));
    // ProtectedPassword with its colon is 18 characters long, and the rest of the line is the
    // sealed value in upper-case hex.
    const QString hex = lines[2].mid(18);
    EXPECT_EQ(hex, hex.toUpper());
    // The 11 is the length of the password used here, and the other 29 bytes are added by the
    // sealing. With two hex digits to a byte that makes 80.
    EXPECT_EQ(hex.size(), 2 * (1 + 12 + 11 + 16));
    EXPECT_EQ(lines[3], QStringLiteral("Folder:summer/images"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(LoadFtpSettings(kFtpIni), settings);
}

TEST_F(FtpSettingsTest, AnEarlierClearPasswordIsReadAndReplaced) {
    // One character more than the dialog accepts for an upload. Loading must still return it
    // whole.
    const QString password(31, u'p');
    writeFile(kFtpIni, ("Server:ftp.example.com\r\nUser:ann\r\nPassword:" + password.toLatin1() +
                        "\r\nFolder:images\r\n"));
    FtpSettingsFile file(FtpSettingsPath());
    FtpSettings settings = file.Load();
    EXPECT_EQ(settings.password, password);
    settings.password = QStringLiteral("new one");
    ASSERT_TRUE(file.Save(settings).ok());
    // This also rules out the new password standing in clear behind the ProtectedPassword key, as
    // that key ends in the same word.
    EXPECT_FALSE(ftpIni().contains(QStringLiteral("Password:new")));
    EXPECT_TRUE(ftpIni().contains(QStringLiteral("ProtectedPassword:")));
    EXPECT_EQ(LoadFtpSettings(kFtpIni).password, QStringLiteral("new one"));
}

TEST_F(FtpSettingsTest, TheLaterPasswordLineWinsAndAPasswordThatDoesNotOpenIsNone) {
    ASSERT_TRUE(save({"s", "u", "sealed", "f"}).ok());
    // A genuine sealed line made with this machine's key, from which the cases below build their
    // damaged variants.
    const QString sealedLine = ftpIni().split(QStringLiteral("\r\n"))[2];
    struct Case {
        QString passwordLines;
        const char* password;
    } cases[] = {
        {sealedLine + "\r\nPassword:clear", "clear"},
        {"Password:clear\r\n" + sealedLine, "sealed"},
        {"ProtectedPassword:0102", ""},
        {"ProtectedPassword:" + sealedLine.mid(18).chopped(1), ""},
        {"ProtectedPassword:" + sealedLine.mid(18) + "zz", ""},
        {"ProtectedPassword:" + sealedLine.mid(18).toLower(), "sealed"},
    };
    for (const Case& c : cases) {
        writeFile(kFtpIni, ("Server:s\r\n" + c.passwordLines + "\r\nFolder:f\r\n").toUtf8());
        EXPECT_EQ(LoadFtpSettings(kFtpIni).password, QLatin1String(c.password))
            << c.passwordLines.left(40).toStdString();
    }
}

TEST_F(FtpSettingsTest, AFileIsWrittenOnlyForAChangeAndKeptAsideWhenNotReadWhole) {
    // Where the old file goes when it is replaced without having been understood in full.
    const QString aside = kFtpIni + QStringLiteral(".unread");
    struct Case {
        const char* what;
        QByteArray file;
        bool whole;
    };
    // Different line ends lose nothing, so that file counts as read whole. An unknown key, a tab
    // in a value and a line over the longest length allowed all mean that a rewrite would drop
    // something; the last exceeds the limit by the seven characters of its key.
    const Case cases[] = {
        {"other line ends", "Server:s\nUser:u\nFolder:f\n", true},
        {"a line of no key", "Server:s\r\nUser:u\r\nPort:2121\r\nFolder:f\r\n", false},
        {"a tab in the folder", "Server:s\r\nUser:u\r\nFolder:f\tg\r\n", false},
        {"a line past the cap",
         "Server:s\r\nUser:u\r\nFolder:" + QByteArray(int(host::files::longestTextLine), 'f'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kFtpIni, c.file);
        // A copy left by the case before would make the check for its existence meaningless.
        QFile::remove(linuxPath(aside));
        FtpSettingsFile file(FtpSettingsPath());
        const FtpSettings read = file.Load();
        // Saving what was just read changes nothing and must not write, even when part of the file
        // was not understood.
        ASSERT_TRUE(file.Save(read).ok());
        EXPECT_EQ(readFile(kFtpIni), c.file);
        // Now each field differs, so the file is rewritten in its normal form. If it had not been
        // read whole, its original bytes must be found aside.
        ASSERT_TRUE(file.Save({"t", "v", "", "g"}).ok());
        EXPECT_EQ(ftpIni(), QStringLiteral("Server:t\r\nUser:v\r\nFolder:g\r\n"));
        EXPECT_EQ(host::files::exists(aside), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(readFile(aside), c.file);
        }
    }
    // A password kept in clear is sealed by the next save, changed or not.
    writeFile(kFtpIni, "Server:s\r\nUser:u\r\nPassword:secret\r\nFolder:f\r\n");
    FtpSettingsFile file(FtpSettingsPath());
    // Unlike the cases above, the settings are equal to those loaded and the file is written all
    // the same, because its password was in clear.
    ASSERT_TRUE(file.Save(file.Load()).ok());
    EXPECT_FALSE(ftpIni().contains(QStringLiteral("secret")));
    EXPECT_EQ(LoadFtpSettings(kFtpIni), (FtpSettings{"s", "u", "secret", "f"}));
}

// A sealed line outlives a key that cannot open it now (one a copy left
// open to others, one of another machine): only a password sealed anew or
// cleared by the user takes its place, and never a password in clear.
TEST_F(FtpSettingsTest, ASealedLineStaysUntilANewOneIsSealedOrThePasswordIsCleared) {
    // This save also leaves the key file behind, whose bytes are read below so that it can be put
    // back later.
    ASSERT_TRUE(save({"s", "u", "secret", "f"}).ok());
    const QString sealedLine = ftpIni().split(QStringLiteral("\r\n"))[2];
    const QByteArray keyPath = QFile::encodeName(root() + QStringLiteral("/user.key"));
    QFile key(QFile::decodeName(keyPath));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray ownKey = key.readAll();
    key.close();
    // Replaces the key's content and then sets its mode, since opening an existing file for
    // writing leaves the mode as it was. A failed assertion in here leaves only the lambda, not
    // the test.
    const auto putKey = [&](const QByteArray& bytes, mode_t mode) {
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(bytes);
        key.close();
        ASSERT_EQ(::chmod(keyPath.constData(), mode), 0);
    };
    enum KeyFile { Own, OpenToOthers, Another };
    struct Case {
        const char* what;
        QString passwordLines; // as the file holds them
        KeyFile keyFile;
        QString typed;
        QString lineAfter; // none when empty
        // What PasswordFailure must report. It is an error only when there was a password to seal
        // and that failed; with none typed there is nothing to seal, so it is success even if the
        // key is of no use.
        host::WinError unsealed;
    } cases[] = {
        {"typed again, the key open to others", sealedLine, OpenToOthers, "secret", sealedLine,
         host::ERROR_ACCESS_DENIED},
        {"another typed, the key open to others", sealedLine, OpenToOthers, "new one", sealedLine,
         host::ERROR_ACCESS_DENIED},
        {"none typed, the key open to others", sealedLine, OpenToOthers, "", sealedLine,
         host::ERROR_SUCCESS},
        {"none typed, another key", sealedLine, Another, "", sealedLine, host::ERROR_SUCCESS},
        {"a clear line that cannot be sealed", sealedLine + "\r\nPassword:clear", OpenToOthers,
         "clear", sealedLine, host::ERROR_ACCESS_DENIED},
        {"the password cleared", sealedLine, Own, "", "", host::ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the right key with a private mode, whatever the case before left.
        putKey(ownKey, 0600);
        writeFile(kFtpIni,
                  ("Server:s\r\nUser:u\r\n" + c.passwordLines + "\r\nFolder:f\r\n").toUtf8());
        if (c.keyFile == OpenToOthers)
            putKey(ownKey, 0644);
        else if (c.keyFile == Another)
            putKey(QByteArray(32, '\7'), 0600);
        // Loaded after the key was changed, so an unusable key gives an empty password here. That
        // is how an empty password at Save is told apart: if one had been loaded it was cleared
        // and its line goes, and if none could be opened the line stays.
        FtpSettingsFile file(FtpSettingsPath());
        file.Load();
        // The folder changes from f to g, so each case really writes the file. Save succeeds even
        // when the password could not be sealed; that failure is reported separately.
        ASSERT_TRUE(file.Save({"s", "u", c.typed, "g"}).ok());
        EXPECT_EQ(file.PasswordFailure().code(), c.unsealed);
        // In the case with both lines, the clear one was loaded as the later of the two. It could
        // not be sealed, so it is dropped and the older sealed line remains.
        EXPECT_EQ(ftpIni(), "Server:s\r\nUser:u\r\n" +
                                (c.lineAfter.isEmpty() ? QString() : c.lineAfter + "\r\n") +
                                "Folder:g\r\n");
        // With the key mended the password is the one sealed before.
        putKey(ownKey, 0600);
        EXPECT_EQ(LoadFtpSettings(kFtpIni).password,
                  c.lineAfter.isEmpty() ? QString() : QStringLiteral("secret"));
    }
}

TEST_F(FtpSettingsTest, WithoutProtectionThePasswordIsNotStored) {
    // A key file that is not one: nothing can be sealed with it.
    QFile key(root() + QStringLiteral("/user.key"));
    // Put in place before anything is saved, so the first attempt to seal already meets it.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("not a key");
    key.close();
    // The save as a whole succeeds and the other settings are kept; the password is simply left
    // out rather than written in clear.
    ASSERT_TRUE(save({"s", "u", "secret", "f"}).ok());
    EXPECT_EQ(ftpIni(), QStringLiteral("Server:s\r\nUser:u\r\nFolder:f\r\n"));
    // Nor is there a line when there is no password.
    QFile::remove(root() + QStringLiteral("/user.key"));
    ASSERT_TRUE(save({"s", "u", "", "f"}).ok());
    EXPECT_EQ(ftpIni(), QStringLiteral("Server:s\r\nUser:u\r\nFolder:f\r\n"));
}

} // namespace
