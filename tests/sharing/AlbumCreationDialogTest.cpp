// Create in the album builder: the album file read back with the container's
// own reader, the password record, the screensaver it may become, and the
// refusals that keep a user's files whole.

#include "AlbumPassword.h"
#include "CCdDvdWizardDlg.h"
#include "CCreateAlbumDlg.h"
#include "CEmailDlg.h"
#include "CEnterPasswordDlg.h"
#include "CHtmlMessageDlg.h"
#include "CSfxWriter.h"
#include "HtmlEscape.h"
#include "MessagePages.h"
#include "RecordingMailer.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "burn/FakeBurner.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// Runs the real builder dialog on the modal script. A test queues what the user will answer, calls
// runBuilder, then looks at the pages shown and the files left. Message answers and picker answers
// are each used in the order queued, so a wrong order gives an answer to the wrong question.
class AlbumCreationDialogTest : public MachineTest {
protected:
    QString picture(const QString& path, int width = 8, int height = 6) {
        return writeFile(path, testpictures::encoded(width, height, "JPG"));
    }
    void expectMessages(int count) {
        // One expectation is queued for each box. The page is read inside the handler, while the
        // box is up, and kept for shown(). A test that expects two boxes calls this once with 2.
        for (int i = 0; i < count; ++i) {
            ModalScript::expect<CHtmlMessageDlg>([this](CHtmlMessageDlg& box) {
                shown_.append(QString::fromUtf8(readFile(box.GetPageFile())));
            });
        }
    }
    QStringList shown() const { return shown_; }
    // Puts the expected text through MessagePageText, so that a comparison covers the whole page
    // shown.
    static QString page(const QString& html) { return MessagePageText(html); }

    // A builder with these pictures titled "Trip"; the action drives it.
    void runBuilder(const QStringList& pictures,
                    const std::function<void(CCreateAlbumDlg&)>& action,
                    const QString& version = QStringLiteral("XP")) {
        CCreateAlbumDlg builder;
        builder.SetPictures(pictures);
        builder.SetWatchedFolder(QStringLiteral("E:\\"));
        builder.SetWindowsVersion(version);
        // Takes the place of a real resize: it writes a 4 by 3 picture into the work folder under
        // the copy's name. The section call keeps what follows the last backslash, so
        // C:\Pics\b.jpg gives _T_b.jpg.
        builder.quickResize = [this](const QString& path) {
            return picture(kWork + QStringLiteral("_T_") + path.section(u'\\', -1), 4, 3);
        };
        // Queued last but run first, as expectations are matched by the type of dialog. Holding
        // the action by reference is enough, because DoModal returns before runBuilder does. The
        // title is set first and names the project, Trip.paf.
        ModalScript::expect<CCreateAlbumDlg>([&action](CCreateAlbumDlg& b) {
            b.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText(QStringLiteral("Trip"));
            action(b);
        });
        builder.DoModal();
    }

    // The names of the container's entries in their order, with each one's bytes.
    struct Entry {
        QString name;
        QByteArray bytes;
    };
    std::vector<Entry> entriesOf(const QString& album) {
        CSfxWriter reader;
        // The index gives each entry's place, counted from the start of the album file, and its
        // bytes are cut straight out of it. A fatal assertion cannot be used in a function that
        // returns a value, hence EXPECT.
        EXPECT_EQ(reader.ReadIndex(album), int(CSfxWriter::Done));
        const QByteArray all = readFile(album);
        std::vector<Entry> entries;
        for (int i = 0; i < reader.count(); ++i) {
            const CSfxFileEntry& e = reader.entry(i);
            entries.push_back({e.name, all.mid(e.offset, e.size)});
        }
        return entries;
    }
    static QStringList namesOf(const std::vector<Entry>& entries) {
        QStringList names;
        for (const Entry& e : entries)
            names.append(e.name);
        return names;
    }

private:
    QStringList shown_;
};

TEST_F(AlbumCreationDialogTest, TwoPicturesGoInWithAlbumIniAndTheProjectAsTheBuilderShowsIt) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    expectMessages(1);
    ModalScript::answerMessage(IDNO); // not saved first
    ModalScript::answerPicker({album});
    // Lives outside the action because the builder and its model are gone once runBuilder returns.
    QByteArray shownProject;
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        // Moves the selection from a to b, so that OnEdit works on b and a stays the user's own
        // file.
        builder.OnListKeyDown(Qt::Key_Down);
        builder.OnEdit(); // b becomes its copy
        builder.OnOK();
        // The text expected in the album, made from the model after creation: line breaks turned
        // into CR LF, then UTF-8. Without the same two steps the bytes could not be equal.
        shownProject =
            ProjectFileText(builder.model().project(),
                            [](const QString& path) { return host::gfx::pictureSize(path); })
                .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                .toUtf8();
    });
    EXPECT_EQ(shown(),
              QStringList{page(QStringLiteral("Your Picture Album was created successfully."))});
    const auto entries = entriesOf(album);
    // Pictures in album order, then album.ini, then the project. The edited picture goes in as its
    // copy, under the copy's name.
    EXPECT_EQ(namesOf(entries),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("_T_b.jpg"),
                           QStringLiteral("album.ini"), QStringLiteral("Trip.paf")}));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].bytes, readFile(a));
    EXPECT_EQ(entries[1].bytes, readFile(kWork + QStringLiteral("_T_b.jpg")));
    // album.ini points to the project by name, so the two entries have to agree on Trip.paf.
    EXPECT_EQ(entries[2].bytes, QByteArray("Settings:Trip.paf"));
    EXPECT_EQ(entries[3].bytes, shownProject);
    // Declining to save left no project in the work folder, and the album's folder is remembered.
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("Trip.paf")));
    EXPECT_TRUE(
        readFile(kWork + QStringLiteral("folder.ini")).contains("AFolder:C:\\My Documents\\\r\n"));
    // The player's own bytes come first.
    QFile player(QStringLiteral(":/SFX_EXE/133"));
    ASSERT_TRUE(player.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readFile(album).startsWith(player.readAll()));
}

TEST_F(AlbumCreationDialogTest, APasswordAndMusicEndTheAlbumAndAnyCaseOfThePasswordOpensIt) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString music = writeFile(QStringLiteral("C:\\WINDOWS\\Media\\song.mid"), "MThd tune");
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    expectMessages(2); // saved, created
    ModalScript::answerMessage(IDYES);
    // The first picker is the music's and the second the album's, since OnAddMusic runs before
    // OnOK.
    ModalScript::answerPicker({music});
    ModalScript::answerPicker({album});
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg& d) {
        d.passwordEdit()->setText(QStringLiteral("Sun42"));
        d.clickControl(IDOK);
    });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_MUSIC_TICK)->click();
        builder.OnAddMusic();
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_PASSWORD)->click();
        builder.OnOK();
    });
    const auto entries = entriesOf(album);
    // mid(2) skips the two pictures. The password record follows the project, and the music comes
    // last.
    EXPECT_EQ(namesOf(entries).mid(2),
              (QStringList{QStringLiteral("album.ini"), QStringLiteral("Trip.paf"),
                           QStringLiteral("password.ini"), QStringLiteral("song.mid")}));
    ASSERT_EQ(entries.size(), 6u);
    const QString record = QString::fromLatin1(entries[4].bytes);
    EXPECT_EQ(record.size(), 103);
    // The record must be recognised by its form and must not hold the password in any case.
    // Checking takes sUN42 for Sun42, while Sun43 is one digit off and wrong.
    EXPECT_TRUE(isPasswordRecord(record));
    EXPECT_FALSE(record.contains(QStringLiteral("sun42"), Qt::CaseInsensitive));
    EXPECT_EQ(checkPassword(record, QStringLiteral("sUN42")), PasswordCheck::Right);
    EXPECT_EQ(checkPassword(record, QStringLiteral("Sun43")), PasswordCheck::Wrong);
    EXPECT_EQ(entries[5].bytes, QByteArray("MThd tune"));
}

TEST_F(AlbumCreationDialogTest, APasswordThatCannotBeRecordedStopsCreation) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    // The record is written to the work folder on its way into the album. Making that file
    // read-only lets the picker and the password dialog be answered before the failure comes.
    host::files::injectFailure(kWork + QStringLiteral("password.ini"),
                               host::files::InjectedFailure::ReadOnly);
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg& d) {
        d.passwordEdit()->setText(QStringLiteral("Sun42"));
        d.clickControl(IDOK);
    });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_PASSWORD)->click();
        builder.OnOK();
    });
    EXPECT_EQ(shown(),
              QStringList{page(QStringLiteral(
                  "Unable to create your Picture Album.<p>Its password could not be recorded."))});
    EXPECT_FALSE(host::files::exists(album));
}

TEST_F(AlbumCreationDialogTest, RemovingTheWatchedDriveDuringThePasswordStopsWithoutWriting) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    ModalScript::expect<CEnterPasswordDlg>([](CEnterPasswordDlg&) {
        // The drive goes while the password dialog is still up. The mask has one bit for each
        // drive letter: 'E' - 'A' is 4, so 1 << 4 = 16 stands for E, the drive of the watched
        // folder set in runBuilder.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
    });
    bool builderOpen = false;
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_PASSWORD)->click();
        builder.OnOK();
        builderOpen = !builder.isEnded();
    });
    EXPECT_FALSE(host::files::exists(album));
    // One box only: the removal is told once, with no general failure message after it.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], page(QStringLiteral(
                              "Unable to create your Picture Album.<p>The drive was removed.")));
    (void)builderOpen;
}

TEST_F(AlbumCreationDialogTest, AFailedWriteLeavesTheAlbumThatWasThere) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album =
        writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), "the album of last year");
    // The new album is written beside the old one as Trip.exe.partial. The disk filling up hits
    // that file alone, which is why last year's bytes are still whole.
    host::files::injectFailure(album + QStringLiteral(".partial"),
                               host::files::InjectedFailure::Full);
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    ModalScript::answerMessage(IDYES); // replace last year's
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) { builder.OnOK(); });
    EXPECT_EQ(shown(), QStringList{page(QStringLiteral("Unable to create your Picture Album."))});
    EXPECT_EQ(readFile(album), QByteArray("the album of last year"));
    // Lifted before looking for a leftover, so the injected failure has no part in the answer.
    host::files::clearInjectedFailures();
    EXPECT_FALSE(host::files::exists(album + QStringLiteral(".partial")));
}

TEST_F(AlbumCreationDialogTest, TheEmailChoiceMailsTheAlbumAsAZipThatStaysBesideIt) {
    // Has to exist before the builder runs. It keeps the arguments of each mailer run, which are
    // compared word for word below.
    RecordingMailer mailer;
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    const QString zip = QStringLiteral("C:\\My Documents\\Trip.zip");
    expectMessages(1); // created
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    ModalScript::expect<CEmailDlg>([](CEmailDlg& d) {
        EXPECT_EQ(d.control<QLineEdit>(CEmailDlg::IDC_FILENAME)->text(),
                  QStringLiteral("Trip.zip"));
        EXPECT_FALSE(d.control(CEmailDlg::IDC_EDIT_COPY)->isEnabled());
        d.recipientsEdit()->setText(QStringLiteral("ann@example.org"));
        d.subjectEdit()->setText(QStringLiteral("Our trip"));
        d.messageEdit()->setPlainText(QStringLiteral("The album"));
        d.clickControl(IDOK);
    });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.clickControl(CCreateAlbumDlg::IDC_EMAIL);
        builder.OnOK();
    });
    EXPECT_EQ(shown(),
              QStringList{page(QStringLiteral("Your Picture Album was created successfully."))});
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0],
              (QStringList{"--utf8", "--subject", "Our trip", "--body", "The album", "--attach",
                           linuxPath(zip), "ann@example.org"}));
    QProcess unzip;
    // The unzip tool reads the file independently of the program: one entry, deflated. The second
    // run unpacks that entry to standard output, to be compared with the album byte by byte.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-Z"), QStringLiteral("-v"), linuxPath(zip)});
    unzip.waitForFinished();
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("central directory contains 1 entry.")));
    EXPECT_TRUE(listing.contains(
        QStringLiteral("compression method:                             deflated")));
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), linuxPath(zip), QStringLiteral("Trip.exe")});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.readAllStandardOutput(), readFile(album));
}

TEST_F(AlbumCreationDialogTest, AZipOfTheUsersOwnIsReplacedOnlyAfterAYesAndAFailureSaysSo) {
    RecordingMailer mailer;
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    const QString zip = writeFile(QStringLiteral("C:\\My Documents\\Trip.zip"), "the user's own");
    expectMessages(4);
    // Seven message answers in all. Run 0: do not save, keep Trip.zip. Run 1: do not save, replace
    // the album, replace Trip.zip. Run 2: do not save, replace the album; the zip's name is free
    // by then, so nothing is asked about it. The four boxes are one for run 0, two for run 1 and
    // one for run 2.
    for (int run = 0; run < 3; ++run) {
        ModalScript::answerMessage(IDNO); // not saved first
        ModalScript::answerPicker({album});
        if (run > 0)
            ModalScript::answerMessage(IDYES); // replace the album made before
        if (run < 2)
            ModalScript::answerMessage(run == 0 ? IDNO : IDYES); // replace Trip.zip?
    }
    // Only the third run gets as far as this dialog; the first keeps the old zip and the second
    // cannot write one.
    ModalScript::expect<CEmailDlg>([](CEmailDlg& d) { d.clickControl(host::ui::IDCANCEL); });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.clickControl(CCreateAlbumDlg::IDC_EMAIL);
        builder.OnOK(); // kept
        EXPECT_EQ(readFile(zip), QByteArray("the user's own"));
        // A folder that has taken the name cannot be replaced.
        ASSERT_TRUE(host::files::deleteFile(zip).ok());
        // The name is now held by a folder: the user agrees to replace it, but the write fails and
        // the zip's own message follows the one for the album.
        ASSERT_TRUE(host::files::createFolder(zip).ok());
        builder.OnOK();
        ASSERT_TRUE(host::files::removeFolder(zip).ok());
        builder.OnOK(); // written, then the Email dialog closed
    });
    const QString created = page(QStringLiteral("Your Picture Album was created successfully."));
    EXPECT_EQ(shown(),
              (QStringList{created, created,
                           page(QStringLiteral("Unable to create your Zip File.")), created}));
    // Nothing left over means that each queued question was really asked, in the second run too.
    EXPECT_EQ(ModalScript::pendingAnswers(), 0);
    EXPECT_TRUE(mailer.runs().isEmpty());
    // PK opens a zip file, so the user's old one has been replaced. Closing the Email dialog sends
    // nothing but leaves the zip.
    EXPECT_TRUE(readFile(zip).startsWith("PK"));
    bool asked = false;
    // The question ends in four spaces, which are part of the text compared.
    for (const auto& message : ModalScript::messages())
        asked |= message.text ==
                 QStringLiteral("Trip.zip already exists.\nDo you want to replace it?    ");
    EXPECT_TRUE(asked);
}

TEST_F(AlbumCreationDialogTest, ANameTypedWithoutItsExtensionAsksBeforeReplacingThatAlbum) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const struct {
        const char* what;
        int answer;
        bool replaced;
    } cases[] = {{"declined", IDNO, false}, {"agreed to", IDYES, true}};
    for (const auto& c : cases) {
        const QString album =
            writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), "the album of last year");
        // Leaves only this case's messages to be counted: the offer to save and the question about
        // Trip.exe.
        ModalScript::clearRecords();
        expectMessages(c.replaced ? 1 : 0);
        ModalScript::answerMessage(IDNO); // not saved first
        // The name comes without an extension. The question has to be about the completed name,
        // Trip.exe, which is the file that would be lost.
        ModalScript::answerPicker({QStringLiteral("C:\\Albums\\Trip")});
        ModalScript::answerMessage(c.answer);
        // A no leads back to the picker, so a second answer is needed; being empty, it cancels and
        // no success box appears.
        if (!c.replaced)
            ModalScript::answerPicker({}); // then the dialog is cancelled
        runBuilder({a, b}, [&](CCreateAlbumDlg& builder) { builder.OnOK(); });
        ASSERT_EQ(ModalScript::messages().size(), 2u) << c.what;
        EXPECT_EQ(ModalScript::messages()[1].text,
                  QStringLiteral("Trip.exe already exists.\nDo you want to replace it?"))
            << c.what;
        EXPECT_EQ(ModalScript::messages()[1].caption, QStringLiteral("Create Picture Album"))
            << c.what;
        EXPECT_EQ(readFile(album) == QByteArray("the album of last year"), !c.replaced) << c.what;
        EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\Albums\\Trip"))) << c.what;
    }
}

// Two pictures of one name from two folders (or of one name in another
// case) land in one folder when the album is unpacked: each goes in under a
// name of its own, the one the packed project gives it.
TEST_F(AlbumCreationDialogTest, PicturesOfOneNameGoInUnderNamesOfTheirOwn) {
    // The contents are plain text, so no size can be read from them and the project lists width
    // and height 0.
    const QString a = writeFile(QStringLiteral("C:\\Pics\\a.jpg"), "first");
    const QString other = writeFile(QStringLiteral("C:\\Other\\a.jpg"), "second");
    const QString upper = writeFile(QStringLiteral("C:\\Pics\\A.JPG"), "third");
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    runBuilder({a, other, upper}, [&](CCreateAlbumDlg& builder) { builder.OnOK(); });
    EXPECT_EQ(shown(),
              QStringList{page(QStringLiteral("Your Picture Album was created successfully."))});
    const auto entries = entriesOf(album);
    ASSERT_EQ(entries.size(), 5u);
    // The number goes before the extension and counts on: 2 for the second a.jpg, 3 for A.JPG,
    // which clashes though its case differs and keeps its own capitals.
    EXPECT_EQ(namesOf(entries).mid(0, 3), (QStringList{"a.jpg", "a (2).jpg", "A (3).JPG"}));
    EXPECT_EQ(entries[1].bytes, QByteArray("second"));
    // Three pictures and album.ini come before the project, hence entry 4. It has to use the new
    // names, or several pictures would be listed under one file.
    EXPECT_TRUE(entries[4].bytes.contains("File:a.jpg\r\nWidth:0\r\nHeight:0\r\n"
                                          "File:a (2).jpg\r\nWidth:0\r\nHeight:0\r\n"
                                          "File:A (3).JPG\r\n"));
}

// An album reported made must hold every file it names.
TEST_F(AlbumCreationDialogTest, AFileThatCannotBeAddedStopsCreation) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        // Deleted only after the builder has taken it in, so the album is already being made when
        // b.jpg turns out to be gone.
        ASSERT_TRUE(host::files::deleteFile(b).ok());
        builder.OnOK();
    });
    EXPECT_EQ(shown(), QStringList{page(QStringLiteral("Unable to create your Picture Album.<p>"
                                                       "Unable to add: C:\\Pics\\b.jpg"))});
    EXPECT_FALSE(host::files::exists(album));
}

TEST_F(AlbumCreationDialogTest, MoreFilesThanAnAlbumHoldsAreRefusedBeforeAnythingIsAsked) {
    QStringList pictures;
    // p0.jpg to p254.jpg, kept to 2 by 2 pixels as only their number matters.
    for (int i = 0; i < 255; ++i)
        pictures.append(picture(QStringLiteral("C:\\Many\\p%1.jpg").arg(i), 2, 2));
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    runBuilder(pictures, [&](CCreateAlbumDlg& builder) { builder.OnOK(); });
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("Your album has too many pictures.")));
    // No picker came up, so the refusal precedes the choice of a file name.
    EXPECT_TRUE(ModalScript::pickers().empty());
}

TEST_F(AlbumCreationDialogTest, AScreensaverInTheSystemFolderBecomesTheActiveOne) {
    struct Case {
        const char* name;
        QString path;
        QString message;
        bool active;
    };
    const QString plain = QStringLiteral("Your Screensaver was created successfully.");
    const Case cases[] = {
        {"a short path", QStringLiteral("C:\\a.scr"), plain, false},
        {"the system folder", QStringLiteral("C:\\WINDOWS\\system32\\Trip.scr"),
         QStringLiteral(
             "Your Screensaver was created successfully.<p>It was also set as your active "
             "screensaver."),
         true},
        {"another folder", QStringLiteral("C:\\My Documents\\Savers\\Trip.scr"), plain, false},
    };
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString systemIni = QStringLiteral("C:\\WINDOWS\\system.ini");
    // Makes sure the Savers folder exists before a screensaver is written to it.
    writeFile(QStringLiteral("C:\\My Documents\\Savers\\keep.txt"), "");
    for (const Case& c : cases) {
        // A system.ini left by the round before would make this round look active.
        host::files::deleteFile(systemIni).ignore(host::Because::CleanUp);
        expectMessages(1);
        ModalScript::answerMessage(IDNO);
        ModalScript::answerPicker({c.path});
        // Clears what was recorded, not what is queued: the answers given just above are still
        // used.
        ModalScript::clearRecords();
        runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
            // Index 1 is the screensaver. OnKindChange is called by hand after the box is set, so
            // that the kind is in force before OnOK.
            builder.control<QComboBox>(CCreateAlbumDlg::IDC_KIND)->setCurrentIndex(1);
            builder.OnKindChange();
            builder.OnOK();
        });
        ASSERT_FALSE(ModalScript::pickers().empty()) << c.name;
        // The picker starts in the system folder in each round, even right after a.scr was saved
        // to the root of C.
        EXPECT_EQ(ModalScript::pickers().back().initialFolder,
                  QStringLiteral("C:\\WINDOWS\\system32\\"))
            << c.name;
        // shown() grows over the rounds, so this round's page is the last one.
        EXPECT_EQ(shown().back(), page(c.message)) << c.name;
        EXPECT_EQ(host::files::exists(systemIni), c.active) << c.name;
        if (c.active) {
            // The file did not exist, so it must come out with the section, the one key and the
            // full path, and nothing else.
            EXPECT_EQ(readFile(systemIni),
                      QByteArray("[boot]\r\nSCRNSAVE.EXE=C:\\WINDOWS\\system32\\Trip.scr\r\n"));
        }
        const auto entries = entriesOf(c.path);
        ASSERT_EQ(entries.size(), 4u) << c.name;
        EXPECT_TRUE(entries[3].bytes.contains("Screensaver:Yes\r\n")) << c.name;
    }
}

TEST_F(AlbumCreationDialogTest, ALongScreensaverNameIsRefusedAfterTheFolderIsRemembered) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    // 26 letters before the extension, one more than the 25 allowed.
    const QString path =
        QStringLiteral("C:\\Savers\\") + QString(26, u'n') + QStringLiteral(".scr");
    expectMessages(1);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({path});
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QComboBox>(CCreateAlbumDlg::IDC_KIND)->setCurrentIndex(1);
        builder.OnKindChange();
        builder.OnOK();
    });
    EXPECT_EQ(shown(), QStringList{page(QStringLiteral(
                           "Your screensaver name should be 25 characters or less.<p>(Necessary to "
                           "work properly on all versions of Windows.)"))});
    // The folder is stored once the picker returns, although the name is then refused, and it ends
    // in a backslash.
    EXPECT_TRUE(
        readFile(kWork + QStringLiteral("folder.ini")).contains("AFolder:C:\\Savers\\\r\n"));
}

TEST_F(AlbumCreationDialogTest, TheBurnTickBurnsTheAlbumAloneFromTheBurnFolderIntoPictureAlbum) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    const QString burnFolder = QStringLiteral("C:\\Program Files\\Orvane\\Burn\\");
    // Must be gone by the time the wizard opens, or it would be burned with the new album: the
    // wizard's folder is listed below with Trip.exe as its one entry.
    writeFile(burnFolder + QStringLiteral("last time.exe"), "an album burned before");
    host::burn::FakeBurner fake;
    fake.writers = {{"/dev/sr0", "HL-DT-ST", "DVDRAM", {.writesDvdPlusRw = true}}};
    // Puts the fake, with its one drive, in use while this object lives, so it has to stay in
    // scope over runBuilder.
    const host::burn::ScopedBurner burner(fake);
    expectMessages(2); // created, insert a disc
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    ModalScript::expect<CCdDvdWizardDlg>([&](CCdDvdWizardDlg& wizard) {
        // The wizard gets the burn folder, not the folder the user saved to. The copy in it must
        // equal the album byte for byte.
        EXPECT_EQ(wizard.watchedFolder(), burnFolder);
        EXPECT_EQ(wizard.albumFolder, 1);
        EXPECT_EQ(wizard.dvdVideo, 0);
        // The wizard is worked by hand: no wait cursor over it.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        const host::files::Listing listing = host::files::listFolder(burnFolder);
        ASSERT_EQ(listing.entries.size(), 1u);
        EXPECT_EQ(listing.entries[0].name, QStringLiteral("Trip.exe"));
        EXPECT_EQ(readFile(burnFolder + QStringLiteral("Trip.exe")), readFile(album));
        wizard.clickControl(CCdDvdWizardDlg::IDC_BURN_DVD);
        // Burning goes on after the click. The handler waits up to 10 seconds, since leaving
        // earlier could end the wizard before the log holds finalize.
        EXPECT_TRUE(waitFor([&wizard] { return !wizard.isRunning(); }, 10000));
    });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_BURN)->click();
        builder.OnOK();
    });
    EXPECT_EQ(shown(),
              (QStringList{page(QStringLiteral("Your Picture Album was created successfully.")),
                           page(QStringLiteral("Please insert a CD or a DVD disk now."))}));
    EXPECT_TRUE(fake.log().contains(QStringLiteral("add ") + linuxPath(burnFolder) +
                                    QStringLiteral(" in Picture Album")));
    EXPECT_TRUE(fake.log().contains(QStringLiteral("finalize")));
}

TEST_F(AlbumCreationDialogTest, AnAlbumThatCannotBeCopiedForBurningIsNamedAndNotBurned) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    // The full disk hits only the copy in the burn folder, so the album itself is made and
    // reported first.
    host::files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Burn\\Trip.exe"),
                               host::files::InjectedFailure::Full);
    expectMessages(2);
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({album});
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_BURN)->click();
        builder.OnOK();
    });
    ASSERT_EQ(shown().size(), 2);
    // The message gives the album's own path, not that of the failed copy. No wizard is queued in
    // this test, as burning stops at this point.
    EXPECT_EQ(shown()[1], page(HtmlEscape(QStringLiteral("Unable to add: ") + album)));
}

} // namespace
