// Create's routine without the builder: what goes into the album in which
// order, the password step, the screensaver it may become, and failures that
// keep the user's files whole.

#include "AlbumCreation.h"
#include "AlbumPassword.h"
#include "CAppFolders.h"
#include "CSfxWriter.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "system/System.h"

#include <QDir>

namespace {

// The work folder as the tests expect it from GetWorkFolder. It ends in a backslash so that a file
// name can be appended directly; album.ini and password.ini are looked for here after a creation.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class AlbumFileCreationTest : public MachineTest {
protected:
    // Builds the smallest request that succeeds: two real JPEG files on the test machine, a title,
    // an output path and the work folder. Password, music and screensaver stay at their defaults,
    // so a test switches on only what it is about. The title "Trip" is what names the packed
    // project Trip.paf.
    AlbumFileRequest request(const QString& output) {
        AlbumFileRequest r;
        r.project.title = QStringLiteral("Trip");
        for (const char* name : {"a.jpg", "b.jpg"}) {
            const QString path = writeFile(QStringLiteral("C:\\Pics\\") + QLatin1String(name),
                                           testpictures::encoded(4, 3, "JPG"));
            r.project.pictures.append({path, path, QString(), false});
        }
        r.outputPath = output;
        // The program's folders, made as the builder makes them.
        r.workFolder = CAppFolders().GetWorkFolder();
        return r;
    }
    // Reads the names back from the finished album's own index, so the tests see what was really
    // packed and in which order.
    QStringList entryNames(const QString& album) {
        CSfxWriter reader;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a list.
        EXPECT_EQ(reader.ReadIndex(album), int(CSfxWriter::Done));
        QStringList names;
        for (int i = 0; i < reader.count(); ++i)
            names << reader.entry(i).name;
        return names;
    }
    // Nothing of a creation stays in the temporary folder.
    bool stagingLeft() const {
        // Only folders named album-* count, so other content of the temporary folder does not
        // disturb the check. The path is translated first because QDir works on the real file
        // system.
        return !QDir(linuxPath(host::system::tempPath()))
                    .entryList({QStringLiteral("album-*")}, QDir::Dirs)
                    .isEmpty();
    }
    // The password callback for requests without a password. Being called is itself the failure;
    // the default answer it then returns equals a closed dialog, so the creation can still run to
    // its end.
    static PasswordAnswer noQuestion() {
        ADD_FAILURE() << "asked for a password";
        return {};
    }
};

TEST_F(AlbumFileCreationTest, TheAlbumHoldsItsPicturesAlbumIniAndTheProjectAsPacked) {
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    const AlbumCreated created = CreateAlbumFile(request(album), noQuestion);
    EXPECT_TRUE(created.written);
    EXPECT_EQ(created.message.html, QStringLiteral("Your Picture Album was created successfully."));
    EXPECT_EQ(created.message.icon, host::ui::MessageIcon::Information);
    // Pictures come first in the project's order, then album.ini, then the project. Trip.paf is in
    // the album although the last check finds none in the work folder.
    EXPECT_EQ(entryNames(album), (QStringList{"a.jpg", "b.jpg", "album.ini", "Trip.paf"}));
    EXPECT_EQ(readFile(kWork + "album.ini"), QByteArray("Settings:Trip.paf"));
    EXPECT_FALSE(stagingLeft());
    EXPECT_FALSE(host::files::exists(kWork + "Trip.paf")); // the user's saved project is theirs
}

TEST_F(AlbumFileCreationTest, ThePasswordStepAddsTheRecordOrStopsTheCreation) {
    // Each row pairs the answer given to the password question with its outcome. A closed dialog
    // is not a cancel: the album is still written, only without a password. A removed drive or a
    // record that cannot be written stops the creation, and each has its own second sentence in
    // the message.
    struct Case {
        const char* name;
        PasswordAnswer answer;
        bool readOnlyRecord;
        bool written;
        const char* message;
    } cases[] = {
        {"entered",
         {PasswordAnswer::Entered, QStringLiteral("Sun42")},
         false,
         true,
         "Your Picture Album was created successfully."},
        {"dialog closed", {}, false, true, "Your Picture Album was created successfully."},
        {"drive removed",
         {PasswordAnswer::DriveRemoved, QString()},
         false,
         false,
         "Unable to create your Picture Album.<p>The drive was removed."},
        {"record not written",
         {PasswordAnswer::Entered, QStringLiteral("Sun42")},
         true,
         false,
         "Unable to create your Picture Album.<p>Its password could not be recorded."},
    };
    ASSERT_TRUE(host::files::createFolder(QStringLiteral("C:\\Albums")).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString album = QStringLiteral("C:\\Albums\\%1.exe").arg(QLatin1String(c.name));
        // Clearing first keeps the rows independent of their order, as a failure injected for one
        // would otherwise carry over to the next.
        host::files::clearInjectedFailures();
        // Only password.ini is made read-only, so album.ini in the same folder can still be
        // written and the creation gets as far as the question.
        if (c.readOnlyRecord)
            host::files::injectFailure(kWork + "password.ini",
                                       host::files::InjectedFailure::ReadOnly);
        AlbumFileRequest r = request(album);
        r.withPassword = true;
        int asked = 0;
        const AlbumCreated created = CreateAlbumFile(r, [&] {
            ++asked;
            // album.ini is written before the question.
            EXPECT_TRUE(host::files::exists(kWork + "album.ini"));
            return c.answer;
        });
        // Asked exactly once in every row, also where the creation fails afterwards.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(created.written, c.written);
        EXPECT_EQ(created.message.html, QString::fromLatin1(c.message));
        EXPECT_EQ(host::files::exists(album), c.written);
        EXPECT_FALSE(stagingLeft());
        // The album must hold the record after the project, and the record must accept the
        // password. It was entered as "Sun42" and is checked as "sun42", so letter case does not
        // matter.
        if (c.answer.kind == PasswordAnswer::Entered && c.written) {
            const QStringList names = entryNames(album);
            EXPECT_EQ(names.mid(2), (QStringList{"album.ini", "Trip.paf", "password.ini"}));
            EXPECT_EQ(checkPassword(QString::fromLatin1(readFile(kWork + "password.ini")),
                                    QStringLiteral("sun42")),
                      PasswordCheck::Right);
        } else if (c.written) {
            // The index is checked rather than the work folder, since the "entered" row ends with
            // its password.ini still there. Such a leftover must not slip into an album made
            // without a password.
            EXPECT_FALSE(entryNames(album).contains(QStringLiteral("password.ini")));
        }
    }
}

TEST_F(AlbumFileCreationTest, AFailedWriteOrAMissingFileLeavesWhatWasThere) {
    const QString album = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), "last year's");
    // The album is written under the name with ".partial" added, so a full disk strikes that file
    // and the old album at the final name keeps its bytes.
    host::files::injectFailure(album + ".partial", host::files::InjectedFailure::Full);
    AlbumCreated created = CreateAlbumFile(request(album), noQuestion);
    EXPECT_FALSE(created.written);
    EXPECT_EQ(created.message.html, QStringLiteral("Unable to create your Picture Album."));
    EXPECT_EQ(readFile(album), QByteArray("last year's"));
    // Cleared here so that the second half fails for its missing music file alone.
    host::files::clearInjectedFailures();
    EXPECT_FALSE(host::files::exists(album + ".partial"));

    // The second failure comes from the input: the music is wanted, but its file does not exist.
    // The message names that path, and the old album must again survive.
    AlbumFileRequest r = request(album);
    r.withMusic = true;
    r.project.musicPath = QStringLiteral("C:\\gone.mid");
    created = CreateAlbumFile(r, noQuestion);
    EXPECT_FALSE(created.written);
    EXPECT_EQ(created.message.html,
              QStringLiteral("Unable to create your Picture Album.<p>Unable to add: C:\\gone.mid"));
    // The same message in its plain form: four spaces and a line break stand where the HTML form
    // has <p>.
    EXPECT_EQ(created.message.plain, QStringLiteral("Unable to create your Picture Album.    \n"
                                                    "Unable to add: C:\\gone.mid"));
    EXPECT_EQ(readFile(album), QByteArray("last year's"));
    EXPECT_FALSE(stagingLeft());
}

TEST_F(AlbumFileCreationTest, AScreensaverInASystemFolderBecomesTheActiveOne) {
    // Both rows ask for a screensaver and both succeed; only the folder differs, and with it the
    // added sentence about the active screensaver.
    struct Case {
        QString path;
        const char* message;
    } cases[] = {
        {QStringLiteral("C:\\WINDOWS\\system32\\Trip.scr"),
         "Your Screensaver was created successfully.<p>It was also set as your active "
         "screensaver."},
        {QStringLiteral("C:\\My Documents\\Trip.scr"),
         "Your Screensaver was created successfully."},
    };
    for (const Case& c : cases) {
        AlbumFileRequest r = request(c.path);
        r.project.screensaver = true;
        const AlbumCreated created = CreateAlbumFile(r, noQuestion);
        EXPECT_TRUE(created.written) << c.message;
        EXPECT_EQ(created.message.html, QString::fromLatin1(c.message));
    }
    // Checked after both rows, so it also shows that the second screensaver, saved outside a
    // system folder, did not replace the first one's entry.
    EXPECT_EQ(readFile(QStringLiteral("C:\\WINDOWS\\system.ini")),
              QByteArray("[boot]\r\nSCRNSAVE.EXE=C:\\WINDOWS\\system32\\Trip.scr\r\n"));
}

// The files an album adds itself count towards the limit. Without password and music these are
// album.ini and the project: 254 + 2 = 256 passes. With both there are three of its own and the
// music: 252 + 4 = 256 still passes, 253 + 4 = 257 is refused. An empty result means the count is
// accepted.
TEST(AlbumFileCountTest, AnAlbumHoldsAtMost256Files) {
    EXPECT_FALSE(CheckAlbumFileCount(254, false, false).has_value());
    EXPECT_FALSE(CheckAlbumFileCount(252, true, true).has_value());
    const auto refused = CheckAlbumFileCount(253, true, true);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->html, QStringLiteral("Your album has too many pictures.<p>An album holds at "
                                            "most 256 files: its pictures, its music and 3 files "
                                            "of its own."));
    // The plain form carries the first sentence only, without the explanation of the limit.
    EXPECT_EQ(refused->plain, QStringLiteral("Your album has too many pictures.    "));
}

} // namespace
