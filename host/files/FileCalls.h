#pragma once

// What the two halves of the file layer (Files.cpp, FileWriting.cpp) share:
// the calls below the Windows paths. Not for use outside host/files.

#include "Status.h"

#include <QByteArray>
#include <QString>

struct stat;

namespace host::files::detail {

// A Linux path as the system calls take it.
QByteArray encode(const QString& path);
// The Windows error of the last failed call.
Status lastError();
// Opens a regular file for reading, never waiting on a FIFO or a device; -1
// and the failure otherwise.
int openRegularFile(const QString& linux, Status* status, struct stat* st);

} // namespace host::files::detail
