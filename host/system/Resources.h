#pragma once

#include "files/Result.h"

#include <QByteArray>
#include <QString>

// FindResource / LoadResource of the program's own module: a resource of a
// named type and a numeric id ("SFX_EXE", 133) is the Qt resource
// ":/TYPE/ID" compiled into the executable.
namespace host::system {

// Fails with ERROR_FILE_NOT_FOUND when
// the module has no such resource.
Result<QByteArray> loadResource(const QString& type, int id);

// The running program's own file in Windows form (GetModuleFileName).
QString moduleFileName();

} // namespace host::system
