#pragma once

#include "TestMachine.h"
#include "system/System.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// An emulated machine of one Windows version on which the install step has
// put the programs into the program folder, and on which Varn may have made
// its first start. Every program started is recorded, and none that is a
// Linux program runs.
class SetupTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the machine one of this version, with nothing on drive C: but
    // what a fresh one of that version has.
    void useWindows(const char* version);
    // The install step, tools/install-programs.sh, run over a build folder
    // (by default one of small stand-ins for the programs).
    void installPrograms(const QString& buildFolder = QString());
    // Varn's first plain start from the program folder, up to its main
    // window: its folders, uninstall entry, shortcuts, .jpg association and
    // the web control's font size.
    void startVarnOnce();
    // Another program holds a file, as a running Varn holds its own.
    void holdFile(const QString& windowsPath);
    void releaseFiles();

    // The names in a folder, sorted as the host lists them ("<name>\" for a folder).
    QStringList entriesOf(const QString& folder) const;

    std::vector<host::system::StartedProcess> started_;

private:
    std::vector<std::unique_ptr<QProcess>> holders_;
};

inline const QString kProgramFolder = QStringLiteral("C:\\Program Files\\Orvane");
inline const QString kVarnExe = QStringLiteral("C:\\Program Files\\Orvane\\Varn.exe");
inline const QString kUninstallKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvane");
