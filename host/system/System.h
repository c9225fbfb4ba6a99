#pragma once

#include "files/Status.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <span>

// What the emulated Windows answers about itself: its version, the screen,
// processes, shortcuts, the clock, pauses and the temporary folder.
namespace host::system {

// GetVersionEx: platform 0 Win32s, 1 Windows 9x, 2 NT. ORVANE_WINDOWS or
// $ORVANE_ROOT/host.ini (Windows=...) name the version; XP by default.
struct WindowsVersion {
    bool ok = false; // false: the version could not be read at all
    int platformId = 0;
    int major = 0;
    int minor = 0;
};
WindowsVersion windowsVersion();

// Each Windows the stand-in can be: its name as ORVANE_WINDOWS gives it, what
// GetVersionEx reports on it, and the fixed folders its fresh machine has,
// each with its trailing "\" (empty: none that a program writes into).
struct WindowsVersionRow {
    const char* name;
    int platformId, major, minor;
    const char* systemFolder;
    const char* desktopFolder;  // all users' desktop
    const char* programsFolder; // all users' start menu, Programs
    const char* windowsFolder;  // the Windows folder itself
};
std::span<const WindowsVersionRow> windowsVersionRows();

// The primary screen, or ORVANE_SCREEN=WIDTHxHEIGHTxDEPTH.
struct Screen {
    int width = 1024;
    int height = 768;
    int depth = 32;
    bool hasPalette() const { return depth <= 8; }
};
Screen screen();

// CreateProcess with a Windows command line, in the working folder given or
// else the caller's current directory. A program in the program folder runs
// its Linux executable; "CONTROL.EXE Desk.cpl" starts the desktop's display
// settings (ORVANE_DISPLAY_SETTINGS); regsvr32 is the machine's own, run in
// this process (it only records a registration), so it has ended on return.
Status startProcess(const QString& commandLine, const QString& workingDirectory = QString());
// The same, waiting for the program to end: its exit code (-1 when it
// crashed), once it started.
struct ProcessExit {
    Status status;
    int exitCode = 0;
};
ProcessExit runProcess(const QString& commandLine, const QString& workingDirectory = QString());
// Splits a Windows command line into its arguments (quotes removed).
QStringList splitCommandLine(const QString& commandLine);
// The Linux command for a Windows command line, or nothing when none maps.
QStringList linuxCommandFor(const QString& commandLine);

// An executable of the running program's own: its Windows file name (any
// folder) and the Linux executable built for it beside this one, which runs
// while no installed copy is at the Windows path.
struct ProgramExecutable {
    QString windowsName; // "varn.exe"
    QString linuxName;   // "Varn"
};
// The program names its executables once, before it starts any.
void setProgramExecutables(const QList<ProgramExecutable>& programs);
// What a test sees of a program started: its Linux command (for a program
// the machine answers itself, the Windows command line in its parts) and the
// working folder it starts in, in Windows form.
struct StartedProcess {
    QStringList command;
    QString workingDirectory;
};
// Tests see every program started; Linux programs are then not started (and
// end at once with exit code 0), the machine's own still run.
void setProcessObserverForTests(std::function<void(const StartedProcess&)> observer);

// IShellLink saved through IPersistFile: written as a freedesktop desktop entry
// at the path the program gives.
struct Shortcut {
    QString target; // Windows path of the program
    QString arguments;
    QString workingDirectory;
    QString description;
    QString iconLocation;
    int iconIndex = 0;
    // The desktop entry's own icon name, and the prefix of the keys that keep
    // the link's target and icon location ("X-Name-"); empty: none written.
    QString desktopIcon;
    QString keyPrefix;
};
Status writeShortcut(const QString& linkPath, const Shortcut& shortcut);

// The one clock of the program. Tests set it.
QDateTime now();
void setClockForTests(const QDateTime& fixed); // invalid: the real clock again

// Sleep: a pause of the thread, which handles nothing meanwhile. Tests see
// each pause instead of waiting it out; an empty observer: real pauses again.
void pause(std::chrono::milliseconds duration);
void setPauseObserverForTests(std::function<void(std::chrono::milliseconds)> observer);

// GetTempPath: "C:\WINDOWS\Temp\", private to the user.
QString tempPath();

// Creates the folders a fresh Windows of the emulated version has and the
// program writes into (desktop and start-menu folders, the system folder).
void prepareFreshMachine();

// The folder of the running executable (Linux path), where the program's
// companions (the album player, installer, uninstall) are built beside it.
QString executableFolder();

} // namespace host::system
