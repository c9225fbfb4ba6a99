/*
 * Installs the programs on a simulated Windows machine, runs the uninstaller and checks what has
 * gone, what stays and what the user was told. Apart from the test of the question's wording, each
 * test starts with installAndUse(), may add files of the user's own, and queues the answers to
 * message boxes before the run that will show them. uninstall() then runs the program and checks
 * its closing window, after which the test compares folders, registry and recorded messages.
 * Files, registry and ModalScript records are state shared by these steps, so their order matters.
 */
#include "CInstallerApp.h"
#include "CUninstallApp.h"
#include "CUninstallDlg.h"
#include "OwnFiles.h"
#include "SetupFixture.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "scan/ScannerControl.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>

namespace files = host::files;
namespace registry = host::registry;
using host::ui::MessageIcon;
using host::ui::ModalScript;
using registry::Hive;

namespace {

const QString kAlbums = QStringLiteral("C:\\Program Files\\Orvane\\Albums");
const QString kMosaic = QStringLiteral("C:\\Program Files\\Orvane\\Mosaic");
const QString kCaptures = QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture");
const QString kBurn = QStringLiteral("C:\\Program Files\\Orvane\\Burn");
const QString kUninstallExe = QStringLiteral("C:\\Program Files\\Orvane\\uninstall.exe");
const QString kFontKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3");

// The Windows name goes to useWindows() and also becomes the test's name suffix, so it must be
// unique and hold only characters GoogleTest accepts in a name. The two paths are where the
// shortcuts must be after the install and must be gone after the uninstall.
struct ShortcutCase {
    const char* windows;
    const char* desktop;
    const char* startMenu;
};

} // namespace

class UninstallTest : public SetupTest {
protected:
    // An installed machine on which Varn has run and left its settings, pages
    // and burn image, a sub-folder in Mosaic and one of the user's own beside
    // the program's files; the archive holds an archived picture.
    void installAndUse(const char* windows = "XP") {
        // The version has to be set before the installer runs, because the places of the shortcuts
        // depend on it.
        useWindows(windows);
        installPrograms();
        CInstallerApp installer;
        installer.Run();
        startVarnOnce();
        // Only the existence of these files matters, not their text. The first three should go
        // with their folders; notes.txt, readme.txt and beach.jpg are the ones expectWhatStays()
        // looks for afterwards.
        for (const QString& file :
             {kAlbums + "\\varn.ini", kAlbums + "\\page.htm", kBurn + "\\disc.iso",
              kMosaic + "\\Old\\notes.txt", kProgramFolder + "\\Extras\\readme.txt",
              QStringLiteral("C:\\Orvane Archive\\07-04-2005\\beach.jpg")})
            writeFile(file, "kept or not");
        // Windows refuses to delete a read-only file, so the tests that expect Albums to disappear
        // also prove that this attribute doesn't stop the uninstaller. The same holds for the
        // fonts file, which must be missing from the program folder's final listing.
        ASSERT_TRUE(files::setReadOnly(kAlbums + "\\varn.ini", true).ok());
        ASSERT_TRUE(files::setReadOnly(kProgramFolder + "\\orvane-fonts.conf", true).ok());
        // The running uninstaller's own file cannot go.
        files::injectFailure(kUninstallExe, files::InjectedFailure::HeldOpen);
        // Drops what the install and the first start recorded, so that a test can count from zero
        // the messages of the uninstall.
        ModalScript::clearRecords();
    }

    // The user's own files among the program's.
    void addOwnFiles() {
        // Two captures, one mosaic and one album project: the question's text in
        // AsksOnceBeforeTheUsersOwnFilesGo spells out these counts, so a change here must be made
        // there too.
        for (const QString& file : {kCaptures + "\\07-04-2005.jpg", kCaptures + "\\07-05-2005.bmp",
                                    kMosaic + "\\Beach.pmf", kAlbums + "\\Trip.paf"})
            writeFile(file, "the user's");
        ASSERT_TRUE(files::setReadOnly(kAlbums + "\\Trip.paf", true).ok());
    }

    // Runs the uninstaller as the program does; its window must show.
    int uninstall() {
        // The handler holds its own share of the flag, so the flag lives as long as the handler
        // does, even if that outlasts this call.
        auto shown = std::make_shared<bool>(false);
        // Must be registered before Run(), which opens the window. The same two lines are expected
        // whether the user's files were deleted or kept.
        ModalScript::expect<CUninstallDlg>([shown](CUninstallDlg& dialog) {
            *shown = true;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orvane Uninstaller"));
            EXPECT_EQ(dialog.control<QLabel>(CUninstallDlg::IDC_FIRST_LINE)->text(),
                      QStringLiteral("Orvane has been removed from your computer."));
            EXPECT_EQ(dialog.control<QLabel>(CUninstallDlg::IDC_FIRST_LINE + 1)->text(),
                      QStringLiteral("To finish, please delete folder: C:\\Program Files\\Orvane"));
            EXPECT_FALSE(dialog.windowIcon().isNull());
        });
        CUninstallApp app;
        const int exitCode = app.Run();
        // The checks inside the handler run only if the window opens; without this line a run that
        // showed no window would pass.
        EXPECT_TRUE(*shown);
        return exitCode;
    }

    // What stays whatever the user answers: the program folder with the
    // uninstaller, its other sub-folders and whatever could not go, the
    // archive, the .jpg association, the font size and the registration.
    void expectWhatStays() {
        EXPECT_TRUE(files::exists(kUninstallExe));
        EXPECT_TRUE(files::exists(kProgramFolder + "\\Extras\\readme.txt"));
        EXPECT_TRUE(files::exists(kMosaic + "\\Old\\notes.txt"));
        EXPECT_TRUE(files::exists(QStringLiteral("C:\\Orvane Archive\\07-04-2005\\beach.jpg")));
        EXPECT_EQ(registry::queryValue(Hive::ClassesRoot, ".jpg", "")->text(),
                  QStringLiteral("jpg_auto_file"));
        // Tests only that the value is present, not which size it holds.
        EXPECT_TRUE(registry::queryValue(Hive::CurrentUser, kFontKey, "IEFontSize"));
        // The registration still names the control although the .ocx itself is no longer in the
        // program folder's listing after a full run.
        EXPECT_EQ(host::scan::registeredControl(), kProgramFolder + "\\TwainControlX.ocx");
    }

    // The caller passes the shortcuts because their paths differ between Windows versions. The
    // user's own files aren't covered here, so a test that adds them has to check them itself.
    void expectNothingRemoved(const QStringList& shortcuts) {
        EXPECT_TRUE(files::exists(kVarnExe));
        EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, kUninstallKey));
        for (const QString& shortcut : shortcuts)
            EXPECT_TRUE(files::exists(shortcut)) << shortcut.toStdString();
        for (const QString& file : {kAlbums + "\\varn.ini", kAlbums + "\\options.ini",
                                    kBurn + "\\disc.iso", kProgramFolder + "\\TwainControlX.ocx"})
            EXPECT_TRUE(files::exists(file)) << file.toStdString();
    }
};

class UninstallOnVersion : public UninstallTest,
                           public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(UninstallOnVersion, RemovesWhatVarnPutInPlaceAndLeavesTheRest) {
    const ShortcutCase& c = GetParam();
    installAndUse(c.windows);
    const QStringList shortcuts = {QString::fromLatin1(c.desktop),
                                   QString::fromLatin1(c.startMenu)};
    // Without this check the later expectation that the shortcuts are gone would also pass if the
    // installer had never put them there.
    for (const QString& shortcut : shortcuts)
        ASSERT_TRUE(files::exists(shortcut)) << shortcut.toStdString();

    EXPECT_EQ(uninstall(), 0);
    // Nothing of the user's was there, so nothing was asked.
    EXPECT_TRUE(ModalScript::messages().empty());
    EXPECT_FALSE(files::exists(kVarnExe));
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, kUninstallKey));
    for (const QString& shortcut : shortcuts)
        EXPECT_FALSE(files::exists(shortcut)) << shortcut.toStdString();
    for (const QString& folder : {kAlbums, kCaptures, kBurn})
        EXPECT_FALSE(files::exists(folder)) << folder.toStdString();
    // A trailing backslash marks a folder in these listings. Mosaic survives only because Old is
    // still inside it; the comparison is exact, so one leftover file or a different order fails
    // it.
    EXPECT_EQ(entriesOf(kMosaic), QStringList{"Old\\"});
    EXPECT_EQ(entriesOf(kProgramFolder), (QStringList{"Extras\\", "Mosaic\\", "uninstall.exe"}));
    expectWhatStays();

    // A second run finds nothing new to remove and says the same.
    EXPECT_EQ(uninstall(), 0);
    // The test doesn't clear the records between the two runs, so this covers both.
    EXPECT_TRUE(ModalScript::messages().empty());
    EXPECT_EQ(entriesOf(kProgramFolder), (QStringList{"Extras\\", "Mosaic\\", "uninstall.exe"}));
    expectWhatStays();
}

// XP and 2000 expect the same paths, 98 has no All Users level, and NT keeps its shortcuts under
// Profiles. The last argument names each case after its version, so the first one ends in "/XP".
INSTANTIATE_TEST_SUITE_P(
    Versions, UninstallOnVersion,
    ::testing::Values(
        ShortcutCase{"XP", "C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk",
                     "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Orvane.lnk"},
        ShortcutCase{"98", "C:\\Windows\\Desktop\\Orvane.lnk",
                     "C:\\Windows\\Start Menu\\Programs\\Orvane.lnk"},
        ShortcutCase{"NT", "C:\\Windows\\Profiles\\All Users\\Desktop\\Orvane.lnk",
                     "C:\\Windows\\Profiles\\All Users\\Start Menu\\Programs\\Orvane.lnk"},
        ShortcutCase{"2000", "C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk",
                     "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Orvane.lnk"}),
    [](const auto& info) { return std::string(info.param.windows); });

TEST_F(UninstallTest, WhileVarnRunsNothingIsRemovedAndTheExitCodeIsOne) {
    installAndUse();
    addOwnFiles();
    // A held program file stands for Varn still running.
    holdFile(kVarnExe);
    ModalScript::answerMessage(host::ui::IDOK);
    // Run directly and not through uninstall(), which would fail the test because the closing
    // window isn't expected here.
    CUninstallApp app;
    EXPECT_EQ(app.Run(), 1);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    const host::ui::MessageRecord& box = ModalScript::messages()[0];
    EXPECT_EQ(box.text, QStringLiteral("Please close Orvane first and then try again.   "));
    EXPECT_EQ(box.caption, QStringLiteral("Orvane"));
    EXPECT_EQ(box.icon, MessageIcon::Information);
    expectNothingRemoved(
        {QStringLiteral("C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk")});
    EXPECT_TRUE(files::exists(kCaptures + "\\07-04-2005.jpg"));

    // Once Varn has ended, the next run removes it.
    releaseFiles();
    // The refused run left the user's files in place, so this one comes to the question about them
    // and needs an answer.
    ModalScript::answerMessage(host::ui::IDYES);
    EXPECT_EQ(uninstall(), 0);
    EXPECT_FALSE(files::exists(kVarnExe));
}

TEST_F(UninstallTest, WithVarnAlreadyGoneTheRestIsStillRemoved) {
    installAndUse();
    ASSERT_TRUE(files::deleteFile(kVarnExe).ok());
    EXPECT_EQ(uninstall(), 0);
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, kUninstallKey));
    EXPECT_FALSE(files::exists(kAlbums));
    EXPECT_EQ(entriesOf(kProgramFolder), (QStringList{"Extras\\", "Mosaic\\", "uninstall.exe"}));
}

TEST_F(UninstallTest, AsksOnceBeforeTheUsersOwnFilesGo) {
    installAndUse();
    addOwnFiles();
    ModalScript::answerMessage(host::ui::IDYES);
    EXPECT_EQ(uninstall(), 0);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    const host::ui::MessageRecord& question = ModalScript::messages()[0];
    EXPECT_EQ(question.text,
              QStringLiteral("C:\\Program Files\\Orvane holds files you made with Orvane: 2 "
                             "screen captures, 1 mosaic and 1 album project.   \n\nDelete them "
                             "too?   \n\nNo keeps them; move them elsewhere before you delete "
                             "the folder.   "));
    EXPECT_EQ(question.buttons, host::ui::MessageButtons::YesNo);
    EXPECT_EQ(question.caption, QStringLiteral("Orvane"));
    for (const QString& folder : {kAlbums, kCaptures})
        EXPECT_FALSE(files::exists(folder)) << folder.toStdString();
    // Beach.pmf went with the Yes, but the folder stays for the sake of Old.
    EXPECT_EQ(entriesOf(kMosaic), QStringList{"Old\\"});
    expectWhatStays();
}

TEST_F(UninstallTest, NoKeepsTheUsersOwnFilesAndTheirFolders) {
    installAndUse();
    addOwnFiles();
    ModalScript::answerMessage(host::ui::IDNO);
    EXPECT_EQ(uninstall(), 0);
    EXPECT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(entriesOf(kCaptures), (QStringList{"07-04-2005.jpg", "07-05-2005.bmp"}));
    EXPECT_EQ(entriesOf(kMosaic), (QStringList{"Beach.pmf", "Old\\"}));
    // No protects only the user's project: varn.ini, page.htm and options.ini still go from the
    // same folder.
    EXPECT_EQ(entriesOf(kAlbums), QStringList{"Trip.paf"});
    EXPECT_FALSE(files::exists(kBurn));
    EXPECT_FALSE(files::exists(kVarnExe));
    expectWhatStays();
}

// Needs no installed machine, since the text is built from the counts alone. They stand in the
// order captures, mosaics, album projects; a zero is left out, so {0, 1, 3} gives "1 mosaic and 3
// album projects".
TEST_F(UninstallTest, TheQuestionNamesWhatItFound) {
    struct Case {
        OwnFiles found;
        const char* list;
    } cases[] = {
        {{1, 0, 0}, "1 screen capture"},
        {{0, 2, 0}, "2 mosaics"},
        {{0, 1, 3}, "1 mosaic and 3 album projects"},
        {{4, 2, 1}, "4 screen captures, 2 mosaics and 1 album project"},
    };
    for (const Case& c : cases) {
        // The full stop, spaces and line break after the list pin its end; otherwise "2 mosaics"
        // would also match a text that went on with more items.
        EXPECT_TRUE(OwnFilesQuestion(c.found).startsWith(
            QStringLiteral("C:\\Program Files\\Orvane holds files you made with Orvane: ") +
            QLatin1String(c.list) + QStringLiteral(".   \n")))
            << c.list;
    }
}

// The user linked a file of theirs into each of the program's folders: the
// links go, the files they point to keep their permissions.
TEST_F(UninstallTest, ALinkToAFileElsewhereGoesAsALink) {
    installAndUse();
    QStringList links;
    QStringList outside;
    for (const QString& folder : {kAlbums, kMosaic, kCaptures, kBurn, kProgramFolder}) {
        // Both lists grow together, so links[i] and outside[i] are a pair in the checks after the
        // run.
        links << folder + QStringLiteral("\\linked.jpg");
        outside << linkToOutsideFile(links.last());
    }
    // The one in ScreenCapture counts as a capture of the user's.
    ModalScript::answerMessage(host::ui::IDYES);
    EXPECT_EQ(uninstall(), 0);
    for (qsizetype i = 0; i < links.size(); ++i)
        expectOnlyTheLinkWent(links[i], outside[i]);
}

TEST_F(UninstallTest, NeverEntersAFolderThatIsALink) {
    installAndUse();
    // The user keeps the mosaics and captures elsewhere and linked the
    // program's folders there; the work folder links to a picture and to a
    // folder of theirs.
    const QString elsewhere = root() + QStringLiteral("/Pictures");
    QDir().mkpath(elsewhere + QStringLiteral("/Mosaics"));
    QDir().mkpath(elsewhere + QStringLiteral("/Captures"));
    QDir().mkpath(elsewhere + QStringLiteral("/Holiday"));
    for (const char* file :
         {"/Mosaics/notes.txt", "/Captures/shot.jpg", "/Holiday/sea.jpg", "/beach.jpg"}) {
        QFile picture(elsewhere + QLatin1String(file));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    // A link can't be created where something already exists, so the real folders go first.
    // Old\notes.txt goes with Mosaic, which is why this test can't use expectWhatStays().
    QDir(linuxPath(kMosaic)).removeRecursively();
    QDir(linuxPath(kCaptures)).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/Mosaics"), linuxPath(kMosaic)));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/Captures"), linuxPath(kCaptures)));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/beach.jpg"),
                            linuxPath(kAlbums) + QStringLiteral("/beach.jpg")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/Holiday"),
                            linuxPath(kAlbums) + QStringLiteral("/Holiday")));

    // No answer is queued: shot.jpg lies behind a linked folder and, unlike a capture in a real
    // one, isn't expected to raise the question.
    EXPECT_EQ(uninstall(), 0);
    for (const char* file :
         {"/Mosaics/notes.txt", "/Captures/shot.jpg", "/Holiday/sea.jpg", "/beach.jpg"})
        EXPECT_TRUE(QFile::exists(elsewhere + QLatin1String(file))) << file;
    EXPECT_TRUE(files::isLink(kMosaic));
    EXPECT_TRUE(files::isLink(kCaptures));
    // Of the two links in Albums, the one to a picture is removed and the one to a folder stays,
    // which also keeps Albums itself.
    EXPECT_EQ(entriesOf(kAlbums), QStringList{"Holiday\\"});
}
