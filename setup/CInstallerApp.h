#pragma once

#include <QString>

// The installer's application object. It finishes an installation whose
// files already lie in the program folder: it removes a copy of a system
// library that this Windows provides itself, registers the scanner control
// and starts Varn. Only when a step failed does it show a window, the steps
// to take by hand.
class CInstallerApp {
public:
    // Runs the installation and returns the exit code.
    int Run();

    // Every step runs, whatever the one before it gave; returns false, so
    // the program ends.
    bool InitInstance();
    // The Windows version name and the regsvr32 of that version; both stay
    // empty, and the result is false, when the version cannot be read.
    bool DetectWindowsVersion();
    // Starts the installed Varn in its program folder; false when it is not
    // installed or does not start.
    bool RunMainProgram();

    QString windowsVersionName() const { return windowsVersionName_; }
    QString regsvr32Path() const { return regsvr32Path_; }

private:
    bool DeleteProvidedLibrary(const QString& name);
    bool RegisterScannerControl();

    QString windowsVersionName_;
    QString regsvr32Path_;
};
