/*
 * Checks the calls that stand in for Windows itself: version, folders, screen, fonts, clock,
 * shortcuts, command lines and logging. Many answers come from ORVANE_ environment variables,
 * which the tests set just before the call. Command lines are split, mapped to a Linux command and
 * then run, and an observer can record what was started. The environment, the table of program
 * executables, the clock and the scanner library belong to the whole process, so tests that change
 * them mostly put them back at the end.
 */
#include "system/System.h"

#include "TestMachine.h"
#include "files/Files.h"
#include "scan/ScannerControl.h"
#include "system/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace system_ = host::system;

class SystemTest : public MachineTest {};

TEST_F(SystemTest, VersionComesFromTheEnvironment) {
    struct Case {
        const char* name;
        bool ok;
        int platform, major, minor;
    } cases[] = {
        {"95", true, 1, 4, 0},    {"98", true, 1, 4, 10},   {"ME", true, 1, 4, 90},
        {"NT", true, 2, 4, 0},    {"2000", true, 2, 5, 0},  {"XP", true, 2, 5, 1},
        {"Vista", true, 2, 6, 0}, {"OS/2", false, 0, 0, 0},
    };
    // The variable is read anew at each call, so one process can go through all the versions. An
    // unknown name gives ok as false and zeros for the numbers.
    for (const Case& c : cases) {
        qputenv("ORVANE_WINDOWS", c.name);
        const system_::WindowsVersion v = system_::windowsVersion();
        EXPECT_EQ(v.ok, c.ok) << c.name;
        EXPECT_EQ(v.platformId, c.platform) << c.name;
        EXPECT_EQ(v.major, c.major) << c.name;
        EXPECT_EQ(v.minor, c.minor) << c.name;
    }
}

TEST_F(SystemTest, AFreshMachineHasTheFoldersOfItsVersion) {
    struct Case {
        const char* name;
        const char* present[3];
        const char* absent; // the machine starts as an XP one
    } cases[] = {
        {"98",
         {"C:\\WINDOWS\\system", "C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu\\Programs"},
         "C:\\WINNT"},
        {"NT",
         {"C:\\WINDOWS\\system", "C:\\WINDOWS\\Profiles\\All Users\\Desktop",
          "C:\\WINDOWS\\Profiles\\All Users\\Start Menu\\Programs"},
         "C:\\WINNT"},
        {"2000",
         {"C:\\WINNT\\system32", "C:\\Documents and Settings\\All Users\\Desktop",
          "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
         nullptr},
    };
    // All cases share one machine, and nothing is removed between them. The 2000 case has to be
    // last: it makes C:\WINNT, which the two before it expect to be absent. The name filter of
    // entryList ignores case, so a second folder spelt windows would be found as well.
    for (const Case& c : cases) {
        qputenv("ORVANE_WINDOWS", c.name);
        system_::prepareFreshMachine();
        for (const char* folder : c.present)
            EXPECT_TRUE(host::files::isFolder(QString::fromLatin1(folder))) << c.name << folder;
        if (c.absent) {
            EXPECT_FALSE(host::files::exists(QString::fromLatin1(c.absent))) << c.name;
        }
        // One Windows folder, however the versions spell it.
        EXPECT_EQ(QDir(root() + QStringLiteral("/drive_c")).entryList({"windows"}, QDir::Dirs),
                  QStringList{"WINDOWS"});
    }
}

// The value is width, height and colour depth. A depth of 8 means a palette of colours; 16 does
// not.
TEST_F(SystemTest, ScreenCanBeForced) {
    qputenv("ORVANE_SCREEN", "800x600x8");
    system_::Screen s = system_::screen();
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_TRUE(s.hasPalette());
    qputenv("ORVANE_SCREEN", "1280x1024x16");
    EXPECT_FALSE(system_::screen().hasPalette());
}

TEST_F(SystemTest, CommandLinesMapToLinuxCommands) {
    // Quotes keep the spaces inside them and are themselves dropped, so three arguments come back.
    EXPECT_EQ(system_::splitCommandLine(QStringLiteral("\"C:\\Program Files\\a.exe\" x \"y z\"")),
              (QStringList{"C:\\Program Files\\a.exe", "x", "y z"}));
    // The variable holds a whole command line, which is split in the same way. The display
    // settings panel is mapped to it whatever the case of CONTROL.EXE.
    qputenv("ORVANE_DISPLAY_SETTINGS", "/bin/echo display");
    EXPECT_EQ(system_::linuxCommandFor(QStringLiteral("CONTROL.EXE Desk.cpl")),
              (QStringList{"/bin/echo", "display"}));
    // A program's own executable is known only once the program named it.
    system_::setProgramExecutables({});
    EXPECT_TRUE(system_::linuxCommandFor(QStringLiteral("\"C:\\Program Files\\Orvane\\Varn.exe\""))
                    .isEmpty());
    // The table is keyed by the file name in small letters, so Varn.exe is found with its folder
    // ignored and its case folded.
    system_::setProgramExecutables({{QStringLiteral("varn.exe"), QStringLiteral("Varn")}});
    const QStringList varn =
        system_::linuxCommandFor(QStringLiteral("\"C:\\Program Files\\Orvane\\Varn.exe\" a.jpg"));
    // The program's path and a.jpg: the arguments after the executable are passed on.
    ASSERT_EQ(varn.size(), 2);
    EXPECT_TRUE(varn[0].endsWith(QStringLiteral("/Varn")));
    // Once installed, the program runs from its program folder.
    const QString installed =
        writeFile(QStringLiteral("C:\\Program Files\\Orvane\\Varn.exe"), "#!/bin/sh\n");
    // Gives the file its execute permission, as an installed program has. From here on the mapping
    // prefers it to the one in the table.
    QFile::setPermissions(linuxPath(installed),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(system_::linuxCommandFor(u'"' + installed + QStringLiteral("\" b.jpg")),
              (QStringList{linuxPath(installed), "b.jpg"}));
    QStringList seen;
    system_::setProcessObserverForTests(
        [&](const system_::StartedProcess& started) { seen = started.command; });
    EXPECT_TRUE(system_::startProcess(QStringLiteral("CONTROL.EXE Desk.cpl")).ok());
    EXPECT_EQ(seen, (QStringList{"/bin/echo", "display"}));
    // A name with no Linux command gives an error to the caller.
    EXPECT_FALSE(system_::startProcess(QStringLiteral("nothing.exe")).ok());
    qunsetenv("ORVANE_DISPLAY_SETTINGS");
    // The table outlives the test, and a later one could find varn.exe where it expects nothing.
    system_::setProgramExecutables({});
}

TEST_F(SystemTest, ShortcutsAreDesktopEntries) {
    system_::setProgramExecutables({{QStringLiteral("varn.exe"), QStringLiteral("Varn")}});
    system_::Shortcut link;
    link.target = QStringLiteral("C:\\Program Files\\Orvane\\Varn.exe");
    link.workingDirectory = QStringLiteral("C:\\Program Files\\Orvane\\");
    link.description = QStringLiteral("Orvane");
    const QString path =
        QStringLiteral("C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk");
    // The first write leaves the icon and prefix fields empty, the second sets them, so the same
    // path shows both forms and that an existing shortcut is written over.
    ASSERT_TRUE(system_::writeShortcut(path, link).ok());
    const QString text = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Orvane\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"")));
    EXPECT_TRUE(QFileInfo(linuxPath(path)).isExecutable());
    // The icon name and the keys of the link's own fields are the program's.
    EXPECT_FALSE(text.contains(QStringLiteral("Icon=")));
    // Two icons are kept apart. desktopIcon is the name that the Linux desktop shows; iconLocation
    // is the Windows one, stored under the prefix with its index, here 0.
    link.iconLocation = link.target;
    link.desktopIcon = QStringLiteral("picture");
    link.keyPrefix = QStringLiteral("X-Test-");
    ASSERT_TRUE(system_::writeShortcut(path, link).ok());
    const QString keyed = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(keyed.contains(QStringLiteral("\nIcon=picture\n")));
    // The line breaks on both sides make this match a whole line. The path is stored with single
    // backslashes, as the link gives it.
    EXPECT_TRUE(keyed.contains(QStringLiteral("\nX-Test-Target=") + link.target + u'\n'));
    EXPECT_TRUE(
        keyed.contains(QStringLiteral("\nX-Test-Icon=") + link.target + QStringLiteral(",0\n")));
    system_::setProgramExecutables({});
}

TEST_F(SystemTest, ProgramsStartInTheirWorkingFolderAndTellHowTheyEnded) {
    const QString work = QStringLiteral("C:\\Work");
    ASSERT_TRUE(host::files::createFolder(work).ok());
    // The quoted script stays one argument for sh. It writes its folder to a file there and ends
    // with 3, a code that neither success nor an ordinary failure would give by chance.
    qputenv("ORVANE_DISPLAY_SETTINGS", "/bin/sh -c \"pwd >where.txt; exit 3\"");
    const system_::ProcessExit ended =
        system_::runProcess(QStringLiteral("CONTROL.EXE Desk.cpl"), work);
    ASSERT_TRUE(ended.status.ok());
    EXPECT_EQ(ended.exitCode, 3);
    // The shell may print the folder with links resolved, so the canonical path is what it is
    // compared with.
    EXPECT_EQ(readFile(work + QStringLiteral("\\where.txt")),
              QFileInfo(linuxPath(work)).canonicalFilePath().toUtf8() + "\n");
    // Without a folder of its own a program starts where its starter stands.
    ASSERT_TRUE(host::files::setCurrentDirectory(work).ok());
    std::vector<system_::StartedProcess> seen;
    system_::setProcessObserverForTests(
        [&](const system_::StartedProcess& started) { seen.push_back(started); });
    EXPECT_TRUE(system_::startProcess(QStringLiteral("CONTROL.EXE Desk.cpl")).ok());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].workingDirectory, work);
    // A missing working folder is an error of its own; the program is not started somewhere else
    // instead.
    EXPECT_EQ(
        system_::startProcess(QStringLiteral("CONTROL.EXE Desk.cpl"), QStringLiteral("C:\\Gone"))
            .code(),
        host::ERROR_DIRECTORY);
    qunsetenv("ORVANE_DISPLAY_SETTINGS");
}

TEST_F(SystemTest, Regsvr32RecordsTheScannerControlWhereItAndSaneAreThere) {
    const QString folder = QStringLiteral("C:\\Program Files\\Orvane");
    const QString control = writeFile(folder + QStringLiteral("\\TwainControlX.ocx"), "marker");
    writeFile(folder + QStringLiteral("\\other.ocx"), "another control");
    // SANE on its own defaults, without the backends of this computer.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(root()));
    struct Case {
        const char* name;
        const char* commandLine;
        const char* scannerLibrary;
        int exitCode;
    } cases[] = {
        {"no file", "regsvr32 /s", nullptr, 1},
        {"a switch it does not take", "regsvr32 /u TwainControlX.ocx", nullptr, 1},
        {"a file that is not there", "regsvr32 /s Missing.ocx", nullptr, 3},
        {"a control the machine does not know", "regsvr32 /s other.ocx", nullptr, 4},
        {"no SANE", "regsvr32 /s TwainControlX.ocx", "libsane-missing.so.1", 5},
        {"registered", "C:\\WINDOWS\\system32\\regsvr32.exe /s TwainControlX.ocx", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry becomes a null string, which chooses the usual library again after the case
        // that named a missing one.
        host::scan::setScannerLibraryForTests(QString::fromLatin1(c.scannerLibrary));
        // The control is named without a folder, so it is found through the working folder given
        // here, and it is recorded with its full path.
        const system_::ProcessExit ended =
            system_::runProcess(QString::fromLatin1(c.commandLine), folder);
        ASSERT_TRUE(ended.status.ok());
        EXPECT_EQ(ended.exitCode, c.exitCode);
        EXPECT_EQ(host::scan::registeredControl(), c.exitCode == 0 ? control : QString());
    }
    host::scan::setScannerLibraryForTests(QString());
    // An observer sees the machine's own program, which still runs.
    ASSERT_TRUE(host::files::deleteFile(control).ok());
    std::vector<system_::StartedProcess> seen;
    system_::setProcessObserverForTests(
        [&](const system_::StartedProcess& started) { seen.push_back(started); });
    EXPECT_EQ(system_::runProcess(QStringLiteral("regsvr32 /s TwainControlX.ocx"), folder).exitCode,
              3);
    ASSERT_EQ(seen.size(), 1u);
    // The command is what was typed, split into words, with no Linux path in front, since no Linux
    // program stands behind it.
    EXPECT_EQ(seen[0].command, (QStringList{"regsvr32", "/s", "TwainControlX.ocx"}));
    EXPECT_EQ(seen[0].workingDirectory, folder);
    qunsetenv("SANE_CONFIG_DIR");
}

TEST_F(SystemTest, ClockAndTemporaryFolder) {
    const QDateTime fixed(QDate(2005, 7, 4), QTime(12, 0));
    system_::setClockForTests(fixed);
    EXPECT_EQ(system_::now(), fixed);
    // A null time gives the real clock back. It must be undone here because the clock is shared by
    // the whole process.
    system_::setClockForTests(QDateTime());
    EXPECT_NE(system_::now(), fixed);
    // The path ends with a backslash, so callers can append a file name directly.
    EXPECT_EQ(system_::tempPath(), QStringLiteral("C:\\WINDOWS\\Temp\\"));
    // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else, so only the owner may
    // read, write or enter the folder.
    EXPECT_EQ(QFileInfo(linuxPath(QStringLiteral("C:\\WINDOWS\\Temp"))).permissions() & 0x0077, 0);
}

TEST_F(SystemTest, WindowsFaceNamesResolveToMetricCompatibleFaces) {
    struct Case {
        const char* windowsFace;
        const char* installed;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Case& c : cases) {
        QFont font(QString::fromLatin1(c.windowsFace));
        // QFontInfo tells which face was really chosen; QFont would only repeat the Windows name
        // it was asked for.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.installed) << c.windowsFace;
    }
}

// The first four checks look at the state the program starts with, before the test applies
// anything. Only information is turned off; warnings have to stay visible in both categories.
TEST_F(SystemTest, TheWebEnginesSetUpReportStaysOffStderrUnlessAsked) {
    const QLoggingCategory context("qt.webenginecontext");
    EXPECT_FALSE(context.isInfoEnabled());
    EXPECT_FALSE(QLoggingCategory::defaultCategory()->isInfoEnabled());
    EXPECT_TRUE(context.isWarningEnabled());
    EXPECT_TRUE(QLoggingCategory::defaultCategory()->isWarningEnabled());
    qputenv("ORVANE_WEB_LOG", "1");
    // The variable has no effect until this call reads it. Categories that already exist change
    // with it, so the same object is asked again below.
    system_::applyWebEngineLogging();
    EXPECT_TRUE(context.isInfoEnabled());
    qunsetenv("ORVANE_WEB_LOG");
    system_::applyWebEngineLogging();
    EXPECT_FALSE(context.isInfoEnabled());
}

namespace {

// What a warning leaves on the process's stderr.
QByteArray stderrOf(const char* warning) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    // Text still in the buffer belongs to the real stderr and would otherwise end up in the file.
    std::fflush(stderr);
    // Keeps a second descriptor for the real stderr, since the next call closes the original one.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    // The text goes in as an argument, so that a percent sign in it is not taken as a format.
    qWarning("%s", warning);
    // Has to come before stderr is put back, or buffered text would go to the terminal and be
    // missing from the file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // Both descriptors share one position, which stands at the end after the warning was written;
    // without the seek nothing would be read.
    file.seek(0);
    return file.readAll();
}

} // namespace

// A start that draws in software hears its own choice back from the display
// connection and the engine at every start; those two warnings are left out
// like the report, and only they.
TEST_F(SystemTest, TheEnginesWarningsOfASoftwareStartStayOffStderrUnlessAsked) {
    struct Case {
        const char* warning;
        bool asked;
        bool shown;
    };
    // The fourth text begins like the third but goes on, and must be shown: a warning is left out
    // by its whole text and not by its beginning.
    const Case cases[] = {
        {"QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled",
         false, false},
        {"No suitable graphics backend found\n", false, false},
        {"No suitable graphics backend found\n", true, true},
        {"No suitable graphics backend found for the pictures", false, true},
        {"Unable to read the drive list", false, true},
    };
    for (const Case& c : cases) {
        if (c.asked)
            qputenv("ORVANE_WEB_LOG", "1");
        system_::applyWebEngineLogging();
        const QByteArray said = stderrOf(c.warning);
        // The next case sets the variable only if it asks for it, so it has to be removed here.
        // This is done before the check, so that the logging is back to normal even when that
        // fails.
        qunsetenv("ORVANE_WEB_LOG");
        system_::applyWebEngineLogging();
        // The line break at the end of some of the texts is trimmed first, because only the words
        // of the warning matter.
        EXPECT_EQ(said.contains(QByteArray(c.warning).trimmed()), c.shown)
            << c.warning << (c.asked ? " (asked)" : "") << ": " << said.constData();
    }
}
