#pragma once

#include "KnownDrives.h"
#include "TestMachine.h"
#include "ViewerSettings.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A machine with drive D: pinned to a folder of its own, so a search of a
// drive root sees only what the test puts there.
class BrowserMachine : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        const QString driveD = root() + QStringLiteral("/disk_d");
        QDir().mkpath(driveD);
        QFile ini(root() + QStringLiteral("/drives.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("D=" + QFile::encodeName(driveD) + "\n");
        ini.close();
        reloadMachine();
    }

    void folder(const QString& path) const { QDir().mkpath(linuxPath(path)); }

    // The store the main window hands the browser: varn.ini of the machine.
    ViewerSettingsFile storedSettings;
    // The main window's removable drives, which the browser borrows.
    KnownDrives knownDrives;
};
