#pragma once

// What the two halves of the file layer (Files.cpp, FileWriting.cpp) share:
// the calls below the Windows paths. Not for use outside host/files.

#include "Status.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

struct stat;

namespace host::files::detail {

// A Linux path as the system calls take it.
QByteArray encode(const QString& path);
// The Windows error of the last failed call.
Status lastError();
// Opens a regular file for reading, never waiting on a FIFO or a device; -1
// and the failure otherwise.
int openRegularFile(const QString& linux, Status* status, struct stat* st);
// Gives an entry, as lstat() saw it, these permissions. Never those of what
// a symbolic link points to, which may lie anywhere: a link has no
// permissions of its own and is left as it is.
Status setEntryMode(const QByteArray& name, const struct stat& st, mode_t mode);
// Whether what holds a name (relative to a folder) refuses to be replaced:
// a folder, a link to one included, or a read-only file. A link is replaced
// itself, never written through, so what it points to does not count.
bool refusesReplacement(int folder, const char* name);

} // namespace host::files::detail
