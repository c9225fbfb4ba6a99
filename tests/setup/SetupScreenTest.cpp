// The setup programs as a user meets them, on a real display (run under
// xvfb-run): the real install step, the installer started from elsewhere,
// Varn started from the desktop entry it made, the uninstaller refusing
// while Varn runs and removing the program once it has ended; and the two
// windows of the setup programs as they look.

#include "CInstallerDlg.h"
#include "CUninstallApp.h"
#include "CUninstallDlg.h"
#include "ScreenShots.h"
#include "SetupFixture.h"
#include "TestWait.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "scan/ScannerControl.h"
#include "ui/ModalScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <csignal>
#include <memory>

namespace files = host::files;
namespace registry = host::registry;
using host::ui::ModalScript;

namespace {

const QString kDesktopEntry =
    QStringLiteral("C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk");

// A picture of the screen small enough to compare often.
QImage screenSketch() {
    return grabWholeScreen().scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Waits until the screen holds still for a while, so what a program draws is drawn.
bool waitForStillScreen(int milliseconds) {
    QImage last = screenSketch();
    int still = 0;
    return waitFor(
        [&] {
            const QImage now = screenSketch();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
        },
        milliseconds);
}

// Waits until the screen has changed from what it showed, and then for it
// to hold still.
bool waitForNewScreen(const QImage& before, int milliseconds) {
    return waitFor([&] { return screenSketch() != before; }, milliseconds) &&
           waitForStillScreen(milliseconds);
}

// The middle of the screen, where Varn's picture browser and the setup
// windows show, on the black of a screen without windows.
const QPoint kMiddle(640, 512);
bool middleIsLight() {
    return screenPixel(kMiddle).lightness() > 150;
}

// Waits for Varn's picture browser to come up and draw.
bool waitForVarn() {
    return waitFor(middleIsLight, 60000) && waitForStillScreen(60000);
}

// The processes running a file: those the installer started on its own.
std::vector<pid_t> processesRunning(const QString& linuxFile) {
    std::vector<pid_t> found;
    const QString wanted = QFileInfo(linuxFile).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/") + entry +
                                           QStringLiteral("/exe")) == wanted)
            found.push_back(pid);
    }
    return found;
}

// The value of a key of the desktop entry.
QString entryValue(const QString& entry, const QString& key) {
    for (const QString& line : entry.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// Where the programs' stderr goes: a file, which a program they start (Varn
// from the installer) writes into too, long after its starter has ended.
QString errorFile() {
    return QDir::temp().filePath(QStringLiteral("orvane-setup-screen-stderr-%1.txt")
                                     .arg(QCoreApplication::applicationPid()));
}

// Starts a program in a folder as a desktop does: without the test's own
// font set-up, so it finds its alias file beside itself.
std::unique_ptr<QProcess> startProgram(const QStringList& command, const QString& folder) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    process->setProcessEnvironment(environment);
    process->setStandardErrorFile(errorFile(), QIODevice::Append);
    process->start();
    EXPECT_TRUE(process->waitForStarted()) << command.first().toStdString();
    return process;
}

// Runs a program until its window shows, photographs it, closes the window
// as a user ends it from outside and gives the exit code.
int showAndClose(const QString& program, const QString& folder, const QString& shot) {
    const QImage before = screenSketch();
    const std::unique_ptr<QProcess> process = startProgram({program}, folder);
    EXPECT_TRUE(waitForNewScreen(before, 30000)) << "no window for " << shot.toStdString();
    saveScreenshot(grabWholeScreen(), shot);
    process->terminate();
    EXPECT_TRUE(process->waitForFinished(10000));
    return process->exitCode();
}

} // namespace

class SetupScreen : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The real programs run.
        host::system::setProcessObserverForTests({});
    }
};

TEST_F(SetupScreen, InstallStartFromTheDesktopEntryAndUninstall) {
    const QString build = qEnvironmentVariable("ORVANE_BUILD_DIR");
    for (const char* program : {"Varn", "installer", "uninstall"}) {
        if (build.isEmpty() || !QFileInfo(build + QStringLiteral("/bin/") + program).isExecutable())
            GTEST_SKIP() << "ORVANE_BUILD_DIR holds no " << program;
    }
    installPrograms(build);
    const QString folder = linuxPath(kProgramFolder);
    QFile::remove(errorFile());

    // The installer started from elsewhere, as from a file manager.
    const auto installer = startProgram({folder + QStringLiteral("/installer.exe")}, root());
    ASSERT_TRUE(installer->waitForFinished(60000));
    EXPECT_EQ(installer->exitCode(), 0);
    const bool varnShown = waitForVarn();
    saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-setup-1-installed.png"));
    const std::vector<pid_t> fromInstaller = processesRunning(linuxPath(kVarnExe));
    for (pid_t pid : fromInstaller)
        ::kill(pid, SIGTERM);
    ASSERT_TRUE(varnShown) << "Varn did not come up";
    ASSERT_EQ(fromInstaller.size(), 1u);
    EXPECT_TRUE(waitFor([&] { return processesRunning(linuxPath(kVarnExe)).empty(); }, 10000));
    EXPECT_TRUE(waitFor([] { return !middleIsLight(); }, 10000));
    registry::reload();
    EXPECT_EQ(registry::queryValue(registry::Hive::LocalMachine, kUninstallKey,
                                   QStringLiteral("UninstallString"))
                  ->text(),
              kProgramFolder + QStringLiteral("\\uninstall.exe"));
    EXPECT_EQ(host::scan::registeredControl(),
              kProgramFolder + QStringLiteral("\\TwainControlX.ocx"));

    // Varn again, as the desktop starts it from its entry.
    const QString entry = QString::fromUtf8(readFile(kDesktopEntry));
    const QStringList command = QProcess::splitCommand(entryValue(entry, QStringLiteral("Exec")));
    ASSERT_FALSE(command.isEmpty()) << entry.toStdString();
    EXPECT_EQ(command.first(), folder + QStringLiteral("/Varn.exe"));
    const auto varn = startProgram(command, entryValue(entry, QStringLiteral("Path")));
    EXPECT_TRUE(waitForVarn()) << "Varn did not come up from its entry";
    saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-setup-2-desktop-entry.png"));

    // The uninstaller while Varn runs: a message, and nothing removed.
    const QString uninstall = folder + QStringLiteral("/uninstall.exe");
    EXPECT_EQ(showAndClose(uninstall, folder, QStringLiteral("orvane-setup-3-varn-running.png")),
              1);
    EXPECT_TRUE(files::exists(kVarnExe));
    EXPECT_TRUE(files::exists(kDesktopEntry));

    // Varn ends; now the uninstaller removes it and says what is left to do.
    varn->terminate();
    ASSERT_TRUE(varn->waitForFinished(10000));
    EXPECT_TRUE(waitFor([] { return !middleIsLight(); }, 10000));
    EXPECT_EQ(showAndClose(uninstall, folder, QStringLiteral("orvane-setup-4-uninstalled.png")), 0);

    registry::reload();
    EXPECT_EQ(entriesOf(kProgramFolder), QStringList{"uninstall.exe"});
    EXPECT_FALSE(files::exists(kDesktopEntry));
    EXPECT_FALSE(registry::keyExists(registry::Hive::LocalMachine, kUninstallKey));
    EXPECT_TRUE(files::isFolder(QStringLiteral("C:\\Orvane Archive")));
    EXPECT_TRUE(registry::keyExists(registry::Hive::ClassesRoot, QStringLiteral(".jpg")));
    EXPECT_FALSE(host::scan::registeredControl().isEmpty());

    // What every start of the three said on stderr: nothing of the web
    // engine's set-up on a machine without a graphics device, and no font
    // configuration lost with the files the uninstaller removes.
    QFile errors(errorFile());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(errors.readAll());
    errors.close();
    QFile::remove(errorFile());
    for (const char* line : {"Cannot create platform OpenGL context", "V8 Proxy resolver",
                             "No suitable graphics backend", ":ERROR:", "Fontconfig"})
        EXPECT_FALSE(said.contains(QLatin1String(line))) << line << " in:\n" << said.toStdString();
}

TEST_F(SetupScreen, TheSetupWindowsAsTheyLook) {
    ModalScript::expect<CInstallerDlg>([](CInstallerDlg& dialog) {
        dialog.show();
        waitFor([] { return false; }, 500);
        const QImage shot = grabWindowOnScreen(dialog);
        saveScreenshot(shot, QStringLiteral("orvane-setup-installer-steps.png"));
        // Every line fits the window, the longest one included.
        const QRect window(QPoint(0, 0), dialog.size());
        for (int id = CInstallerDlg::IDC_FIRST_LINE; auto* line = dialog.control<QLabel>(id);
             ++id) {
            EXPECT_TRUE(window.contains(line->geometry())) << id;
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << id;
        }
    });
    CInstallerDlg installer;
    installer.DoModal();

    ModalScript::expect<CUninstallDlg>([](CUninstallDlg& dialog) {
        dialog.show();
        waitFor([] { return false; }, 500);
        saveScreenshot(grabWindowOnScreen(dialog), QStringLiteral("orvane-setup-uninstaller.png"));
        for (int id = CUninstallDlg::IDC_FIRST_LINE; auto* line = dialog.control<QLabel>(id); ++id)
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << id;
    });
    CUninstallApp app;
    EXPECT_EQ(app.Run(), 0);
}
