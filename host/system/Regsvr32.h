#pragma once

#include <QString>
#include <QStringList>

namespace host::system {

// The emulated machine's regsvr32: "regsvr32 [/s] FILE" registers a control
// the machine stands in for, FILE taken from the working folder unless it is
// a full path. The registration is recorded in the registry; no library is
// loaded or run. It shows no message, silent or not. The exit codes are
// regsvr32's: 0 registered, 1 bad arguments, 3 the file is not there, 4 it is
// no control this machine knows, 5 the control's registration failed.
int runRegsvr32(const QStringList& arguments, const QString& workingFolder);

} // namespace host::system
