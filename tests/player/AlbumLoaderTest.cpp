/*
 * These tests write an album with the fixture, let AlbumLoader::Load unpack it, and check the exit
 * code, the message boxes and the files in the extraction folder. Load opens its dialogs itself,
 * so the answers are queued with ModalScript beforehand, in the order the dialogs will come. The
 * answers run inside Load and leave what they saw in the fixture's two lists, which the test reads
 * once Load has returned.
 */
#include "AlbumLoader.h"

#include "AlbumFixture.h"
#include "AlbumPassword.h"
#include "CAlbumPasswordDlg.h"
#include "CHtmlMessageDlg.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <sys/stat.h>
#include <unistd.h>

using host::ui::ModalScript;

namespace {

class AlbumLoaderTest : public AlbumTest {
protected:
    // Answers the next HTML message box; its page lands in the list.
    void expectMessage() {
        // One call answers one box, so a case that shows two boxes needs two calls. The page is
        // read while the box is up, and its text is kept for the checks after Load.
        ModalScript::expect<CHtmlMessageDlg>([this](CHtmlMessageDlg& box) {
            messages << QString::fromUtf8(readFile(box.GetPageFile()));
        });
    }
    QStringList withPassword(const QString& record) {
        QStringList files = pictureFiles(2);
        files << writeFile(source + "password.ini", record.toUtf8());
        return files;
    }
    // The check for an empty list comes first because back() must not be called on one. A box that
    // never came thus gives a failed expectation and not a crash.
    bool lastMessageSays(const char* text) const {
        return !messages.isEmpty() && messages.back().contains(QString::fromUtf8(text));
    }

    QStringList messages;
    // The files in the extraction folder at the moment the password box was up. It also stays
    // empty when no such box comes.
    QStringList whileAsked;
};

} // namespace

TEST_F(AlbumLoaderTest, AlbumWithoutPasswordOpens) {
    makeAlbum(pictureFiles(2));
    AlbumLoader loader(albumPath);
    ASSERT_EQ(loader.Load(), AlbumLoader::Loaded);
    EXPECT_FALSE(loader.hadPassword());
    const QString folder = loader.folder();
    // Only the start of the name is fixed. The rest differs between loaders, which is what keeps
    // two albums apart.
    EXPECT_TRUE(folder.startsWith(host::system::tempPath() + QStringLiteral("album")));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(linuxPath(folder)).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // entryList sorts by name, so the files are listed in that order here and not in the order
    // they were added to the album.
    EXPECT_EQ(QDir(linuxPath(folder)).entryList(QDir::Files),
              (QStringList{"album.ini", "beach.paf", "p1.jpg", "p2.jpg"}));
    loader.RemoveExtractFolder();
    EXPECT_FALSE(QFileInfo::exists(linuxPath(folder)));
}

// The clean-up makes what it removes writable: a link planted among the
// album's files is removed itself, and what it points to keeps its
// permissions.
TEST_F(AlbumLoaderTest, CleanUpNeverChangesWhatALinkPointsTo) {
    makeAlbum(pictureFiles(1));
    AlbumLoader loader(albumPath);
    ASSERT_EQ(loader.Load(), AlbumLoader::Loaded);
    const QString victim = writeFile(QStringLiteral("C:\\My Documents\\locked.txt"), "mine");
    const QByteArray victimPath = QFile::encodeName(linuxPath(victim));
    // Without any write bit, a clean-up that followed the link to make its target writable would
    // show as a changed mode below.
    ASSERT_EQ(::chmod(victimPath.constData(), 0444), 0);
    const QString folder = linuxPath(loader.folder());
    // The link has to be planted after Load, since the folder does not exist earlier.
    ASSERT_EQ(
        ::symlink(victimPath.constData(), QFile::encodeName(folder + "/link.jpg").constData()), 0);
    loader.RemoveExtractFolder();
    struct stat st;
    ASSERT_EQ(::stat(victimPath.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readFile(victim), QByteArray("mine"));
}

TEST_F(AlbumLoaderTest, TwoAlbumsNeverShareAFolder) {
    makeAlbum(pictureFiles(1));
    AlbumLoader first(albumPath), second(albumPath);
    ASSERT_EQ(first.Load(), AlbumLoader::Loaded);
    ASSERT_EQ(second.Load(), AlbumLoader::Loaded);
    EXPECT_NE(first.folder(), second.folder());
    second.RemoveExtractFolder();
    EXPECT_TRUE(QFileInfo::exists(linuxPath(first.folder() + "\\p1.jpg")));
}

TEST_F(AlbumLoaderTest, PasswordDecidesTheExitCode) {
    // The cases type this password back as sESAME42 and sesame42, which must open the album, and
    // as sesame43, which must not: letter case is ignored, the characters are not.
    const QString record = makePasswordRecord(QStringLiteral("Sesame42"));
    struct Case {
        const char* name;
        QString record;
        const char* entry; // null: Close
        int code;
        const char* message;
        // The default lets the other rows leave this out. Only the last row sets it.
        bool folderFailsAfterAsking = false;
    } cases[] = {
        {"right password in other case", record, "sESAME42", AlbumLoader::Loaded, nullptr},
        {"wrong password", record, "sesame43", AlbumLoader::WrongPassword,
         "Password is not correct."},
        {"closed password box", record, nullptr, AlbumLoader::PasswordNotGiven,
         "This album is password protected."},
        {"damaged record", QStringLiteral("10000:abc:def"), nullptr, AlbumLoader::AlbumUnreadable,
         "Unable to extract all pictures."},
        // A password.ini that cannot be read is a damaged album, never one
        // without a password: a line past any line's length, and a file
        // larger than a record could be, which is not even unpacked.
        {"a record line past its cap", QString(int(host::files::longestTextLine) + 1, u'a'),
         nullptr, AlbumLoader::AlbumUnreadable, "Unable to extract all pictures."},
        {"a file past its cap", QString(int(host::files::largestSettingsFile) + 1, u'a'), nullptr,
         AlbumLoader::AlbumUnreadable, "Unable to extract all pictures."},
        {"folder fails after the password", record, "sesame42", AlbumLoader::SecondExtractionFailed,
         "Unable to extract all files.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so pages and file names from the case before would
        // otherwise count for this one.
        messages.clear();
        whileAsked.clear();
        makeAlbum(withPassword(c.record));
        AlbumLoader loader(albumPath);
        const bool damaged = c.code == AlbumLoader::AlbumUnreadable;
        if (damaged) {
            // A damaged album shows two boxes, one for the failed opening and one for the failed
            // extraction. Only the text of the second is compared in this test.
            expectMessage();
            expectMessage();
        } else {
            // The folder is known once made; the dialog looks into it.
            ModalScript::expect<CAlbumPasswordDlg>([&](CAlbumPasswordDlg& d) {
                // This runs inside Load, which is why the loader is captured by reference and its
                // folder asked for only now.
                whileAsked = QDir(linuxPath(loader.folder())).entryList(QDir::Files);
                if (c.folderFailsAfterAsking)
                    host::files::injectFailure(loader.folder(), host::files::InjectedFailure::Full);
                // With an entry the box is confirmed with OK, even if the password is wrong. A
                // null entry means that the box is cancelled.
                if (c.entry) {
                    d.edit()->setText(QString::fromUtf8(c.entry));
                    d.clickControl(host::ui::IDOK);
                } else {
                    d.clickControl(host::ui::IDCANCEL);
                }
            });
            // Queued after the password box because the message follows it. The right password
            // brings no message, and an answer queued for it would stay pending and fail the count
            // below.
            if (c.message)
                expectMessage();
        }
        EXPECT_EQ(loader.Load(), c.code);
        // The failure must go before the next case, which needs a working folder again.
        host::files::clearInjectedFailures();
        // Anything above zero means that a dialog the case expects never came.
        EXPECT_EQ(ModalScript::pendingAnswers(), 0);
        if (c.message) {
            EXPECT_TRUE(lastMessageSays(c.message));
        }
        // No picture, nor the record, was on the disk while the password was asked.
        EXPECT_TRUE(whileAsked.isEmpty()) << whileAsked.join(u',').toStdString();
        // A folder that was removed lists as empty too, so the failed cases pass whether Load
        // deletes the folder or just empties it.
        const QStringList left = QDir(linuxPath(loader.folder())).entryList(QDir::Files);
        if (c.code == AlbumLoader::Loaded)
            EXPECT_EQ(left, (QStringList{"album.ini", "beach.paf", "p1.jpg", "p2.jpg"}));
        else
            EXPECT_TRUE(left.isEmpty());
    }
}

TEST_F(AlbumLoaderTest, DamagedAlbumsGiveCodeTwo) {
    makeAlbum(pictureFiles(1));
    // Kept in memory because the loop overwrites the album file. The first case is this content
    // without its last three bytes, the second has no container behind the player at all.
    QByteArray whole = readFile(albumPath);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() - 3)},
        {"bare player", QByteArray("PLAYER")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        writeFile(albumPath, c.bytes);
        expectMessage();
        expectMessage();
        AlbumLoader loader(albumPath);
        EXPECT_EQ(loader.Load(), AlbumLoader::AlbumUnreadable);
        // This has to stop the test on a mismatch, as the next two lines index into the list.
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[0].contains(u"Unable to open your picture album."));
        EXPECT_TRUE(messages[1].contains(u"Unable to extract all pictures."));
    }
}

TEST_F(AlbumLoaderTest, UnusableTemporaryFolderGivesCodeOne) {
    makeAlbum(pictureFiles(1));
    // The result is not used. The call comes before the failure is injected, so that anything it
    // has to set up is not refused by the read-only folder.
    host::system::tempPath();
    host::files::injectFailure(QStringLiteral("C:\\WINDOWS\\Temp"),
                               host::files::InjectedFailure::ReadOnly);
    expectMessage();
    AlbumLoader loader(albumPath);
    EXPECT_EQ(loader.Load(), AlbumLoader::FolderUnusable);
    // The message names the path only as far as the fixed start of the folder's name, the part
    // that can be known in advance.
    EXPECT_TRUE(lastMessageSays("Unable to create: C:\\WINDOWS\\Temp\\album"));
}
