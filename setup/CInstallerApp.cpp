#include "CInstallerApp.h"

#include "CInstallerDlg.h"
#include "ProgramFolder.h"
#include "SystemFolder.h"
#include "WindowsVersionName.h"
#include "files/Files.h"
#include "system/System.h"
#include "ui/MessageBox.h"

namespace files = host::files;

namespace {

// The system libraries the installation carries for the Windows versions
// that lack them; on the version that has its own, the copy is removed.
struct ProvidedLibrary {
    const char* windowsVersion;
    const char* file;
};
constexpr ProvidedLibrary kProvidedLibraries[] = {
    {"XP", "gdiplus.dll"},
    {"98", "WnASPI32.dll"},
    {"ME", "WnASPI32.dll"},
};

const QString kScannerControl = QStringLiteral("TwainControlX.ocx");

void ShowError(const QString& text) {
    host::ui::messageBox(text, QStringLiteral("Orvane"), host::ui::MessageIcon::Error);
}

} // namespace

int CInstallerApp::Run() {
    InitInstance();
    return 0;
}

bool CInstallerApp::InitInstance() {
    bool ok = true;
    DetectWindowsVersion();
    for (const ProvidedLibrary& library : kProvidedLibraries) {
        if (windowsVersionName_ == QLatin1String(library.windowsVersion))
            ok = DeleteProvidedLibrary(QString::fromLatin1(library.file)) && ok;
    }
    ok = RegisterScannerControl() && ok;
    const bool launched = RunMainProgram();
    if (!launched) {
        ShowError(QStringLiteral("Unable to launch Orvane\nGo to: C:\\Program Files\\Orvane and "
                                 "double click on Varn.exe   "));
    }
    if (!launched || !ok) {
        CInstallerDlg dialog;
        dialog.DoModal();
    }
    return false;
}

bool CInstallerApp::DetectWindowsVersion() {
    const host::system::WindowsVersion version = host::system::windowsVersion();
    windowsVersionName_ = WindowsVersionName(version);
    regsvr32Path_.clear();
    if (!version.ok)
        return false;
    // The version's system folder; every other name, XP's among them, has
    // regsvr32 in C:\WINDOWS\system32.
    regsvr32Path_ = KnownSystemFolderFor(windowsVersionName_)
                        .value_or(QStringLiteral("C:\\WINDOWS\\system32\\")) +
                    QStringLiteral("regsvr32.exe");
    return true;
}

bool CInstallerApp::DeleteProvidedLibrary(const QString& name) {
    const QString path = ProgramFolderPath(name);
    if (!files::opensForReading(path))
        return true;
    // Whether it became writable shows in the deletion.
    files::makeWritable(path).ignore(host::Because::NextStepReports);
    if (files::deleteFile(path).ok())
        return true;
    ShowError(QStringLiteral("Unable to delete: ") + path + QStringLiteral("   \nGo to: ") +
              ProgramFolder() + QStringLiteral(" and delete ") + name + QStringLiteral("   "));
    return false;
}

bool CInstallerApp::RegisterScannerControl() {
    // Varn should find the control registered when it starts, and a
    // registration that failed should be reported as the failure it is: so
    // regsvr32 is waited for and its result checked.
    const host::system::ProcessExit registration = host::system::runProcess(
        u'"' + regsvr32Path_ + QStringLiteral("\" /s ") + kScannerControl, ProgramFolder());
    if (registration.status.ok() && registration.exitCode == 0)
        return true;
    ShowError(QStringLiteral("Unable to register: ") + ProgramFolderPath(kScannerControl) +
              QStringLiteral("\nGo to ") + ProgramFolder() +
              QStringLiteral(", open command prompt and execute: regsvr32 ") + kScannerControl +
              QStringLiteral("   "));
    return false;
}

bool CInstallerApp::RunMainProgram() {
    // Only the installed program counts: the host would otherwise start the
    // Varn built beside this installer and hide a missing installation.
    const QString program = ProgramFolderPath(QStringLiteral("Varn.exe"));
    if (!files::opensForReading(program))
        return false;
    // Varn takes its current folder as its start-up folder and registers the
    // uninstaller and its shortcuts there, so it starts in the program folder.
    return host::system::startProcess(u'"' + program + u'"', ProgramFolder()).ok();
}
