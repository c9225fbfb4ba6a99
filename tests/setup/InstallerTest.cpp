/*
 * Runs the installer on an emulated machine and checks its three steps: deleting the library this
 * Windows version has itself, registering the scanner control through regsvr32, and starting Varn.
 * The tests that run it first fill the program folder, spoil what is meant to fail, and queue the
 * answers to the coming boxes in ModalScript before calling Run. The outcome is then read from the
 * recorded messages, from started_ and from the registered control.
 */
#include "CInstallerApp.h"
#include "CInstallerDlg.h"
#include "SetupFixture.h"
#include "files/Files.h"
#include "scan/ScannerControl.h"
#include "ui/ModalScript.h"

#include <QGroupBox>
#include <QLabel>

namespace files = host::files;
using host::ui::MessageIcon;
using host::ui::ModalScript;

namespace {

const QString kGdiplus = QStringLiteral("C:\\Program Files\\Orvane\\gdiplus.dll");
const QString kAspi = QStringLiteral("C:\\Program Files\\Orvane\\WnASPI32.dll");
const QString kControl = QStringLiteral("C:\\Program Files\\Orvane\\TwainControlX.ocx");

// Messages are compared as whole strings, so the blanks before a line break and at the end count.
const QString kDeleteGdiplus =
    QStringLiteral("Unable to delete: C:\\Program Files\\Orvane\\gdiplus.dll   \nGo to: "
                   "C:\\Program Files\\Orvane and delete gdiplus.dll   ");
const QString kRegister = QStringLiteral(
    "Unable to register: C:\\Program Files\\Orvane\\TwainControlX.ocx\nGo to C:\\Program "
    "Files\\Orvane, open command prompt and execute: regsvr32 TwainControlX.ocx   ");
const QString kLaunch = QStringLiteral(
    "Unable to launch Orvane\nGo to: C:\\Program Files\\Orvane and double click on Varn.exe   ");

// The last two literals have no comma between them and join, so the list holds six lines.
const QStringList kManualSteps = {
    "1)  If your operating system is Windows 98, Windows 98 SE or Windows ME, please delete: ",
    "    C:\\Program Files\\Orvane\\WnASPI32.dll",
    "2)  If your operating system is Windows XP, please delete: ",
    "    C:\\Program Files\\Orvane\\gdiplus.dll",
    "3)  Please register TwainControlX.ocx, required for scanners, webcams and digital cameras:",
    "    Go to C:\\Program Files\\Orvane, open command prompt and enter: regsvr32 "
    "TwainControlX.ocx",
};

struct VersionCase {
    // Goes to useWindows, is the name the installer must report, and names the test, so it has to
    // stay plain letters and digits.
    const char* windows;
    const char* regsvr32;
    const char* deleted; // the library this version provides itself, or null
};

} // namespace

class InstallerTest : public SetupTest {
protected:
    // The user closes that many messages.
    static void answerErrors(int count) {
        for (int i = 0; i < count; ++i)
            ModalScript::answerMessage(host::ui::IDOK);
    }

    // The messages shown, as text, each checked to be an error box of the program.
    QStringList shownErrors() const {
        QStringList texts;
        for (const host::ui::MessageRecord& box : ModalScript::messages()) {
            EXPECT_EQ(box.caption, QStringLiteral("Orvane"));
            EXPECT_EQ(box.icon, MessageIcon::Error);
            texts << box.text;
        }
        return texts;
    }

    // Dialog 102 must come next; true once it has.
    std::shared_ptr<bool> expectManualSteps() {
        // The handler runs later, inside Run, after this function has returned; the shared flag
        // lives on for both it and the test.
        auto shown = std::make_shared<bool>(false);
        ModalScript::expect<CInstallerDlg>([shown](CInstallerDlg& dialog) {
            *shown = true;
            EXPECT_EQ(dialog.windowTitle(),
                      QStringLiteral("Orvane Installer was unable to verify your install"));
            EXPECT_EQ(dialog.control<QGroupBox>(CInstallerDlg::IDC_GROUP)->title(),
                      QStringLiteral("Install Information - please verify all steps (make sure "
                                     "Orvane is not running first)"));
            QStringList lines;
            // Asks for seven lines where six are expected: an id without a label gives null and is
            // skipped, so a seventh label in the dialog would make the lists differ.
            for (int i = 0; i < 7; ++i) {
                if (auto* line = dialog.control<QLabel>(CInstallerDlg::IDC_FIRST_LINE + i))
                    lines << line->text();
            }
            EXPECT_EQ(lines, kManualSteps);
            EXPECT_FALSE(dialog.windowIcon().isNull());
        });
        return shown;
    }
};

class InstallerOnVersion : public InstallerTest,
                           public ::testing::WithParamInterface<VersionCase> {};

TEST_P(InstallerOnVersion, FinishesTheInstallationWithoutAWindow) {
    const VersionCase& c = GetParam();
    useWindows(c.windows);
    installPrograms();
    // Both libraries are present and write-protected, so the test shows which one goes and that
    // the attribute does not keep it.
    for (const QString& library : {kGdiplus, kAspi}) {
        writeFile(library, "library");
        ASSERT_TRUE(files::setReadOnly(library, true).ok());
    }
    CInstallerApp installer;
    EXPECT_EQ(installer.Run(), 0);

    EXPECT_EQ(installer.windowsVersionName(), QString::fromLatin1(c.windows));
    EXPECT_EQ(installer.regsvr32Path(), QString::fromLatin1(c.regsvr32));
    EXPECT_TRUE(ModalScript::messages().empty());
    // Read-only or not, the copy this Windows has of its own is gone.
    for (const QString& library : {kGdiplus, kAspi}) {
        // On XP c.deleted is gdiplus.dll: the first path ends with it and must be gone, the second
        // does not and must remain. On 2000 it is null, so both remain.
        const bool deleted = c.deleted && library.endsWith(QLatin1String(c.deleted));
        EXPECT_EQ(files::exists(library), !deleted) << library.toStdString();
    }
    // regsvr32 silently, then Varn, both in the program folder.
    ASSERT_EQ(started_.size(), 2u);
    EXPECT_EQ(started_[0].command,
              (QStringList{QString::fromLatin1(c.regsvr32), "/s", "TwainControlX.ocx"}));
    EXPECT_EQ(started_[0].workingDirectory, kProgramFolder);
    EXPECT_EQ(started_[1].command, QStringList{linuxPath(kVarnExe)});
    EXPECT_EQ(started_[1].workingDirectory, kProgramFolder);
    EXPECT_EQ(host::scan::registeredControl(), kControl);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, InstallerOnVersion,
    ::testing::Values(VersionCase{"XP", "C:\\WINDOWS\\system32\\regsvr32.exe", "gdiplus.dll"},
                      VersionCase{"98", "C:\\WINDOWS\\system\\regsvr32.exe", "WnASPI32.dll"},
                      VersionCase{"ME", "C:\\WINDOWS\\system\\regsvr32.exe", "WnASPI32.dll"},
                      VersionCase{"2000", "C:\\WINNT\\system32\\regsvr32.exe", nullptr}),
    [](const auto& info) { return std::string(info.param.windows); });

TEST_F(InstallerTest, EveryStepRunsAndEachFailureIsReportedBeforeTheManualSteps) {
    installPrograms();
    writeFile(kGdiplus, "library");
    // Makes deleting gdiplus.dll fail, for the first of the three messages; the two deletions
    // below cause the other two, in the order of the steps.
    files::injectFailure(kGdiplus, files::InjectedFailure::HeldOpen);
    ASSERT_TRUE(files::deleteFile(kControl).ok());
    ASSERT_TRUE(files::deleteFile(kVarnExe).ok());
    // A Varn built beside the installer does not count as installed.
    host::system::setProgramExecutables({{QStringLiteral("varn.exe"), QStringLiteral("Varn")}});
    answerErrors(3);
    const auto shown = expectManualSteps();
    CInstallerApp installer;
    installer.Run();
    EXPECT_EQ(shownErrors(), (QStringList{kDeleteGdiplus, kRegister, kLaunch}));
    EXPECT_TRUE(*shown);
    // This one is regsvr32, which is tried even with the control missing; without Varn.exe nothing
    // more is started.
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_TRUE(host::scan::registeredControl().isEmpty());
}

TEST_F(InstallerTest, OneFailedStepIsEnoughForTheManualSteps) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
        // Programs started in the case: regsvr32 is tried in all three, so a missing Varn.exe
        // leaves 1 and the other two give 2.
        size_t started;
    } cases[] = {
        {"Varn.exe missing", [] { ASSERT_TRUE(files::deleteFile(kVarnExe).ok()); }, kLaunch, 1},
        {"no control to register", [] { ASSERT_TRUE(files::deleteFile(kControl).ok()); }, kRegister,
         2},
        {"SANE does not start",
         [] { host::scan::setScannerLibraryForTests(QStringLiteral("libsane-missing.so.1")); },
         kRegister, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case a fresh drive C: and registry; it has to come before installPrograms,
        // whose files it would wipe.
        useWindows("XP");
        installPrograms();
        c.spoil();
        // Messages and started programs pile up across runs, and the checks below count this case
        // alone.
        ModalScript::clearRecords();
        started_.clear();
        answerErrors(1);
        const auto shown = expectManualSteps();
        CInstallerApp installer;
        installer.Run();
        EXPECT_EQ(shownErrors(), QStringList{c.message});
        EXPECT_TRUE(*shown);
        EXPECT_EQ(started_.size(), c.started);
        host::scan::setScannerLibraryForTests(QString());
    }
}

TEST_F(InstallerTest, AnUnreadableVersionHasNoRegsvr32) {
    installPrograms();
    // Set directly, because useWindows would empty drive C: and take the programs just installed
    // with it.
    qputenv("ORVANE_WINDOWS", "OS/2");
    CInstallerApp installer;
    EXPECT_FALSE(installer.DetectWindowsVersion());
    EXPECT_TRUE(installer.windowsVersionName().isEmpty());
    EXPECT_TRUE(installer.regsvr32Path().isEmpty());
    answerErrors(1);
    const auto shown = expectManualSteps();
    installer.Run();
    // Registering fails for lack of a regsvr32 path, yet the installer goes on to Varn, the one
    // program started.
    EXPECT_EQ(shownErrors(), QStringList{kRegister});
    EXPECT_TRUE(*shown);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].command, QStringList{linuxPath(kVarnExe)});
}

TEST_F(InstallerTest, TheInstallStepShipsTheScannerControl) {
    installPrograms();
    EXPECT_EQ(entriesOf(kProgramFolder),
              (QStringList{"cat.gif", "installer.exe", "orvane-fonts.conf", "TwainControlX.ocx",
                           "uninstall.exe", "Varn.exe"}));
    EXPECT_FALSE(readFile(kControl).isEmpty());
}
