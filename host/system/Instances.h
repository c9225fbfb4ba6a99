#pragma once

#include <QString>

// What the platform keeps across processes for a program: named mutexes
// (CreateMutex), the hold on its own file and the "a screensaver is running"
// system parameter.
namespace host::system {

enum class MutexResult { Created, AlreadyExists, Failed };
// A lock file of that name in the private temporary folder, held until the
// process ends; a second process asking for the same name gets AlreadyExists.
MutexResult createNamedMutex(const QString& name);

// A running program's file cannot be deleted, as on Windows: the process
// keeps a shared lock on its executable until it ends, which
// host::files::deleteFile respects in every other process.
void holdOwnExecutable();

// SystemParametersInfo(SPI_SETSCREENSAVERRUNNING): kept as a file beside the
// emulated machine, so tests and other processes can see it.
void setScreensaverRunning(bool running);
bool screensaverRunning();

// SIGTERM, SIGINT and SIGHUP end every running event loop instead of the
// process, so the program's own clean-up runs as it does for a closed window.
void endEventLoopsOnTerminationSignals();

} // namespace host::system
