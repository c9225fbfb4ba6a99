#pragma once

#include "files/Status.h"

#include <QString>

// The TWAIN scanner control as the emulated machine knows it: its file, its
// class id and its registration. Scanning itself stands on SANE, so the
// control registers only where SANE loads and starts.
namespace host::scan {

// "TwainControlX.ocx", the file regsvr32 is given.
QString controlFileName();
// The control's class id, "{C46A890E-8107-11D8-8671-00C1261173F0}".
QString controlClassId();

// Whether SANE loads and starts on this machine.
bool scannerLibraryStarts();
// Tests name a library that is not there; an empty name is SANE's own again.
void setScannerLibraryForTests(const QString& soname);

// The control's DllRegisterServer: records the class id with the control's
// file (a Windows path) as its InprocServer32, in HKEY_CLASSES_ROOT.
// ERROR_GEN_FAILURE when SANE does not start; the registry's own failures
// pass through.
Status registerControl(const QString& windowsPath);
// The file the registry names as the control's InprocServer32; empty while
// the control is not registered.
QString registeredControl();

} // namespace host::scan
