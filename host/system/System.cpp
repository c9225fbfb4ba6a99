/*
 * Answers a program's questions about its machine and runs other programs for it. A command line
 * goes through prepareLaunch, which splits it, picks a machine program or a Linux command and
 * settles the folder; runProcess then waits for the end, while startProcess leaves a Linux program
 * running. The version name selects a table row that feeds both the reported version and the
 * folders of a fresh machine. The observers, the fixed clock and the list of executables are
 * process-wide statics that their setters replace, so a value set once holds for later calls.
 */
#include "System.h"

#include "Regsvr32.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <sys/stat.h>
#include <thread>

namespace host::system {

namespace {

// An empty function means no test is watching, and Linux programs then really start.
std::function<void(const StartedProcess&)>& processObserver() {
    static std::function<void(const StartedProcess&)> observer;
    return observer;
}

// The programs of the emulated machine itself, which have no Linux
// executable: the host answers them in the calling process.
struct MachineProgram {
    const char* name; // without ".exe"
    int (*run)(const QStringList& arguments, const QString& workingFolder);
};
constexpr MachineProgram kMachinePrograms[] = {
    {"regsvr32", runRegsvr32},
};

// Looks at the last path part alone, in lower case and without .exe, so "C:\WINDOWS\REGSVR32.EXE"
// and "regsvr32" both give the regsvr32 row. Null sends the caller on to linuxCommandFor.
const MachineProgram* machineProgramFor(const QString& program) {
    QString base = program.section(u'\\', -1).toLower();
    if (base.endsWith(QStringLiteral(".exe")))
        base.chop(4);
    for (const MachineProgram& known : kMachinePrograms) {
        if (base == QLatin1String(known.name))
            return &known;
    }
    return nullptr;
}

// How a program is to be run: the machine's own, a Linux command, or nothing
// (no such program, or no folder to start it in).
struct Launch {
    // When this is not ok, command may be empty; the callers test it before anything takes
    // command.first().
    Status status;
    const MachineProgram* machineProgram = nullptr;
    QStringList arguments; // the machine program's
    QStringList command;   // the Linux command
    QString folder;        // Windows form
    QString linuxFolder;
};

Launch prepareLaunch(const QString& commandLine, const QString& workingDirectory) {
    Launch launch;
    // A process starts where it is told, else where its starter stands.
    launch.folder = workingDirectory.isEmpty() ? files::currentDirectory() : workingDirectory;
    const QStringList parts = splitCommandLine(commandLine);
    if (parts.isEmpty() || parts.first().isEmpty()) {
        launch.status = Status(ERROR_FILE_NOT_FOUND);
        return launch;
    }
    // The assignment is meant: a null result falls to the Linux branch. command keeps all the
    // parts for the observer, while arguments drops the program name, which runRegsvr32 would take
    // for the file.
    if ((launch.machineProgram = machineProgramFor(parts.first()))) {
        launch.command = parts;
        launch.arguments = parts.mid(1);
    } else {
        launch.command = linuxCommandFor(commandLine);
        if (launch.command.isEmpty())
            launch.status = Status(ERROR_FILE_NOT_FOUND);
    }
    // A folder the caller named must exist, though an earlier error keeps its place. When no
    // folder was named and the current one is missing, linuxFolder stays empty and QProcess uses
    // this process's own working directory.
    if (files::isFolder(launch.folder))
        launch.linuxFolder = files::linuxPath(launch.folder);
    else if (!workingDirectory.isEmpty() && launch.status.ok())
        launch.status = Status(ERROR_DIRECTORY);
    return launch;
}

QDateTime& fixedClock() {
    static QDateTime value;
    return value;
}

// The environment wins over host.ini, where the first Windows= line counts, and XP is the last
// resort. The name is not checked here: an unknown one finds no row, and windowsVersion() then
// returns ok false.
QString versionName() {
    QString name = qEnvironmentVariable("ORVANE_WINDOWS");
    if (!name.isEmpty())
        return name.trimmed();
    QFile ini(DriveMap::instance().orvaneRoot() + QStringLiteral("/host.ini"));
    if (files::detail::isRegularLinuxFile(ini.fileName()) &&
        ini.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!ini.atEnd()) {
            QString line = QString::fromUtf8(ini.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("Windows="), Qt::CaseInsensitive))
                return line.mid(8).trimmed();
        }
    }
    return QStringLiteral("XP");
}

QList<ProgramExecutable>& programExecutables() {
    static QList<ProgramExecutable> programs;
    return programs;
}

// The desktop and start-menu folders are written as the versions' own
// installations spelled them; the drive map finds them whatever the case.
constexpr const char* kWindows = "C:\\WINDOWS\\";
constexpr const char* kSystem = "C:\\WINDOWS\\system\\";
constexpr const char* kSystem32 = "C:\\WINDOWS\\system32\\";
constexpr const char* kDesktop9x = "C:\\Windows\\Desktop\\";
constexpr const char* kPrograms9x = "C:\\Windows\\Start Menu\\Programs\\";
constexpr const char* kDesktopNt = "C:\\Windows\\Profiles\\All Users\\Desktop\\";
constexpr const char* kProgramsNt = "C:\\Windows\\Profiles\\All Users\\Start Menu\\Programs\\";
constexpr const char* kDesktop = "C:\\Documents and Settings\\All Users\\Desktop\\";
constexpr const char* kPrograms = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\";

constexpr WindowsVersionRow kWindowsVersions[] = {
    {"32", 0, 3, 10, "", "", "", ""},
    {"95", 1, 4, 0, kSystem, kDesktop9x, kPrograms9x, kWindows},
    {"98", 1, 4, 10, kSystem, kDesktop9x, kPrograms9x, kWindows},
    {"ME", 1, 4, 90, kSystem, kDesktop9x, kPrograms9x, kWindows},
    {"NT", 2, 4, 0, kSystem, kDesktopNt, kProgramsNt, kWindows},
    {"2000", 2, 5, 0, "C:\\WINNT\\system32\\", kDesktop, kPrograms, "C:\\WINNT\\"},
    {"XP", 2, 5, 1, kSystem32, kDesktop, kPrograms, kWindows},
    {"VISTA", 2, 6, 0, kSystem32, kDesktop, kPrograms, kWindows},
};

// The row of the version named in the environment (any case), or null.
const WindowsVersionRow* windowsVersionRow(const QString& name) {
    for (const WindowsVersionRow& row : kWindowsVersions) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

} // namespace

std::span<const WindowsVersionRow> windowsVersionRows() {
    return kWindowsVersions;
}

WindowsVersion windowsVersion() {
    if (const WindowsVersionRow* row = windowsVersionRow(versionName()))
        return {true, row->platformId, row->major, row->minor};
    return {};
}

Screen screen() {
    const QString forced = qEnvironmentVariable("ORVANE_SCREEN");
    if (!forced.isEmpty()) {
        const QStringList parts = forced.toLower().split(u'x');
        // "800x600" gives depth 32 and "640x480x8" gives 8, which has a palette. A value without
        // an x falls through to the real screen; a part that is no number becomes 0.
        if (parts.size() >= 2) {
            Screen s;
            s.width = parts[0].toInt();
            s.height = parts[1].toInt();
            s.depth = parts.size() >= 3 ? parts[2].toInt() : 32;
            return s;
        }
    }
    // primaryScreen() needs a GUI application; without one, or without a screen, the defaults of
    // Screen answer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            Screen s;
            s.width = primary->geometry().width();
            s.height = primary->geometry().height();
            s.depth = primary->depth();
            return s;
        }
    }
    return Screen();
}

// Quotes toggle a state and are dropped, so spaces inside them stay in the part; a backslash is an
// ordinary character.
QStringList splitCommandLine(const QString& commandLine) {
    QStringList out;
    QString current;
    // any remembers that a quote was seen, so an empty pair still counts: a "" /s gives three
    // parts, a, an empty one and /s.
    bool quoted = false, any = false;
    for (QChar c : commandLine) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !current.isEmpty())
                out.append(current);
            current.clear();
            any = false;
        } else {
            current.append(c);
        }
    }
    if (any || !current.isEmpty())
        out.append(current);
    return out;
}

QString executableFolder() {
    // applicationDirPath() needs the application object, so before it exists the folder is cut
    // from the link of /proc/self/exe.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2);
}

// Tries three sources in turn: the control panel, an executable file at the Windows path, then the
// list from setProgramExecutables. An empty result means nothing maps, which prepareLaunch turns
// into ERROR_FILE_NOT_FOUND.
QStringList linuxCommandFor(const QString& commandLine) {
    QStringList args = splitCommandLine(commandLine);
    if (args.isEmpty())
        return {};
    const QString program = args.takeFirst();
    const QString base = program.section(u'\\', -1).toLower();
    // Control is settled here for good: a panel other than Desk.cpl, or no display tool found,
    // returns nothing and never reaches the path lookup.
    if (base == QStringLiteral("control.exe") || base == QStringLiteral("control")) {
        if (!args.isEmpty() &&
            args.first().compare(QStringLiteral("Desk.cpl"), Qt::CaseInsensitive) == 0) {
            const QString configured = qEnvironmentVariable("ORVANE_DISPLAY_SETTINGS");
            if (!configured.isEmpty())
                return QProcess::splitCommand(configured);
            const QStringList candidates[] = {
                {QStringLiteral("gnome-control-center"), QStringLiteral("display")},
                {QStringLiteral("xfce4-display-settings")},
                {QStringLiteral("lxrandr")},
            };
            for (const QStringList& candidate : candidates) {
                if (!QStandardPaths::findExecutable(candidate.first()).isEmpty())
                    return candidate;
            }
        }
        return {};
    }
    // An installed program runs from where its Windows path says; one of the
    // program's own that is not installed runs from beside this executable.
    const QString linux = files::linuxPath(program);
    if (!linux.isEmpty() && QFileInfo(linux).isFile() && QFileInfo(linux).isExecutable())
        return QStringList{linux} + args;
    for (const ProgramExecutable& known : programExecutables()) {
        // The folder is ignored but the extension counts: with windowsName "varn.exe",
        // "D:\x\VARN.EXE" matches and "varn" does not.
        if (base.compare(known.windowsName, Qt::CaseInsensitive) == 0) {
            QStringList command{executableFolder() + u'/' + known.linuxName};
            return command + args;
        }
    }
    return {};
}

void setProgramExecutables(const QList<ProgramExecutable>& programs) {
    programExecutables() = programs;
}

void setProcessObserverForTests(std::function<void(const StartedProcess&)> observer) {
    processObserver() = std::move(observer);
}

namespace {

// Runs a prepared launch to its end, or only as far as the observer lets it.
ProcessExit runToEnd(const Launch& launch) {
    if (processObserver())
        processObserver()({launch.command, launch.folder});
    if (launch.machineProgram)
        return {Status(), launch.machineProgram->run(launch.arguments, launch.folder)};
    if (processObserver())
        return {Status(), 0};
    QProcess process;
    process.setProgram(launch.command.first());
    process.setArguments(launch.command.mid(1));
    process.setWorkingDirectory(launch.linuxFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // -1 waits without a time limit, here and for the end, so the calling thread is blocked until
    // the program ends.
    if (!process.waitForStarted(-1))
        return {Status(ERROR_FILE_NOT_FOUND), 0};
    process.waitForFinished(-1);
    // exitCode() means nothing after a crash, hence the fixed -1.
    return {Status(), process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode()};
}

} // namespace

ProcessExit runProcess(const QString& commandLine, const QString& workingDirectory) {
    const Launch launch = prepareLaunch(commandLine, workingDirectory);
    if (!launch.status.ok())
        return {launch.status, 0};
    return runToEnd(launch);
}

Status startProcess(const QString& commandLine, const QString& workingDirectory) {
    const Launch launch = prepareLaunch(commandLine, workingDirectory);
    if (!launch.status.ok())
        return launch.status;
    // The machine's own programs end at once; only Linux ones are left to run.
    if (launch.machineProgram || processObserver())
        return runToEnd(launch).status;
    if (!QProcess::startDetached(launch.command.first(), launch.command.mid(1), launch.linuxFolder))
        return Status(ERROR_FILE_NOT_FOUND);
    return Status();
}

Status writeShortcut(const QString& linkPath, const Shortcut& shortcut) {
    QStringList exec = linuxCommandFor(u'"' + shortcut.target + u'"');
    QString execLine;
    for (const QString& part : exec)
        execLine += (execLine.isEmpty() ? QString() : QStringLiteral(" ")) + u'"' + part + u'"';
    if (!shortcut.arguments.isEmpty())
        execLine += u' ' + shortcut.arguments;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // The name is the link's file name up to its first dot: "C:\X\Varn.lnk" gives "Varn".
    text +=
        QStringLiteral("Name=") + QString(linkPath.section(u'\\', -1)).section(u'.', 0, 0) + u'\n';
    text += QStringLiteral("Comment=") + shortcut.description + u'\n';
    text += QStringLiteral("Exec=") + execLine + u'\n';
    text += QStringLiteral("Path=") + files::linuxPath(shortcut.workingDirectory) + u'\n';
    if (!shortcut.desktopIcon.isEmpty())
        text += QStringLiteral("Icon=") + shortcut.desktopIcon + u'\n';
    if (!shortcut.keyPrefix.isEmpty()) {
        text += shortcut.keyPrefix + QStringLiteral("Target=") + shortcut.target + u'\n';
        text += shortcut.keyPrefix + QStringLiteral("Icon=") + shortcut.iconLocation + u',' +
                QString::number(shortcut.iconIndex) + u'\n';
    }
    Status s = files::replaceFile(linkPath, text.toUtf8());
    // The mode goes on after the write, since the file need not exist before it, and some desktops
    // start an entry only when it is executable. A failed chmod leaves the status good.
    if (s.ok()) {
        const QString linux = files::linuxPath(linkPath);
        ::chmod(QFile::encodeName(linux).constData(), 0755);
    }
    return s;
}

void prepareFreshMachine() {
    QStringList folders = {QStringLiteral("C:\\WINDOWS\\Temp")};
    if (const WindowsVersionRow* row = windowsVersionRow(versionName())) {
        for (const char* folder : {row->systemFolder, row->desktopFolder, row->programsFolder}) {
            if (*folder)
                folders << QString::fromLatin1(folder);
        }
    }
    for (const QString& folder : folders) {
        QString path;
        for (const QString& part : folder.split(u'\\', Qt::SkipEmptyParts)) {
            path += part + u'\\';
            if (path.size() > 3)
                files::createFolder(path).ignore(host::Because::AlreadyThere);
        }
    }
}

QDateTime now() {
    if (fixedClock().isValid())
        return fixedClock();
    return QDateTime::currentDateTime();
}

void setClockForTests(const QDateTime& fixed) {
    fixedClock() = fixed;
}

namespace {

std::function<void(std::chrono::milliseconds)>& pauseObserver() {
    static std::function<void(std::chrono::milliseconds)> observer;
    return observer;
}

} // namespace

void pause(std::chrono::milliseconds duration) {
    if (pauseObserver())
        pauseObserver()(duration);
    else
        std::this_thread::sleep_for(duration);
}

void setPauseObserverForTests(std::function<void(std::chrono::milliseconds)> observer) {
    pauseObserver() = std::move(observer);
}

QString tempPath() {
    const QString temp = QStringLiteral("C:\\WINDOWS\\Temp\\");
    // The parent comes first, and both are asked for on each call, so createNamedMutex can open
    // its lock file there on a machine that has no folders yet.
    files::createFolder(QStringLiteral("C:\\WINDOWS")).ignore(host::Because::AlreadyThere);
    files::createFolder(temp).ignore(host::Because::AlreadyThere);
    // The mode is set again on each call, so a folder that was already there gets 0700 too.
    const QString linux = files::linuxPath(temp);
    if (!linux.isEmpty())
        ::chmod(QFile::encodeName(linux).constData(), 0700);
    return temp;
}

} // namespace host::system
