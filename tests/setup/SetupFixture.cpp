/*
 * Prepares the emulated machine for the setup tests and puts the process-wide settings back
 * afterwards. SetUp hooks the start of programs so that they land in started_; a test may then
 * choose a version with useWindows, fill the program folder with installPrograms, and have files
 * locked by helper processes that TearDown ends.
 */
#include "SetupFixture.h"

#include "CVarnApp.h"
#include "files/Files.h"
#include "scan/ScannerControl.h"

#include <QDir>
#include <QFile>

namespace files = host::files;

void SetupTest::SetUp() {
    // Comes first, since the steps below need the root() of the machine it makes.
    MachineTest::SetUp();
    // SANE starts on its own defaults, without the backends of this computer.
    const QString sane = root() + QStringLiteral("/sane.d");
    QDir().mkpath(sane);
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(sane));
    host::scan::setScannerLibraryForTests(QString());
    host::system::setProcessObserverForTests(
        [this](const host::system::StartedProcess& process) { started_.push_back(process); });
}

void SetupTest::TearDown() {
    // The helpers end before the base class takes the machine down, so none still holds a file of
    // it.
    releaseFiles();
    host::system::setProgramExecutables({});
    host::scan::setScannerLibraryForTests(QString());
    qunsetenv("SANE_CONFIG_DIR");
    MachineTest::TearDown();
}

void SetupTest::useWindows(const char* version) {
    qputenv("ORVANE_WINDOWS", version);
    // Drive and registry file go before the reload, so nothing of the former version is read back.
    // Installed programs go too, so installPrograms belongs after this call.
    QDir(root() + QStringLiteral("/drive_c")).removeRecursively();
    QFile::remove(root() + QStringLiteral("/registry.reg"));
    reloadMachine();
    host::system::prepareFreshMachine();
}

void SetupTest::installPrograms(const QString& buildFolder) {
    QString build = buildFolder;
    if (build.isEmpty()) {
        build = root() + QStringLiteral("/build");
        QDir().mkpath(build + QStringLiteral("/bin/program-files"));
        for (const char* program : {"Varn", "installer", "uninstall"}) {
            QFile file(build + QStringLiteral("/bin/") + QLatin1String(program));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        }
        QFile fonts(build + QStringLiteral("/bin/orvane-fonts.conf"));
        ASSERT_TRUE(fonts.open(QIODevice::WriteOnly));
        QFile picture(build + QStringLiteral("/bin/program-files/cat.gif"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    // Started through QProcess directly, so the script really runs and does not count in started_.
    QProcess install;
    install.setProgram(QStringLiteral("bash"));
    install.setArguments({QStringLiteral(ORVANE_INSTALL_SCRIPT), build});
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start();
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0);
    ASSERT_TRUE(files::isFolder(kProgramFolder));
}

void SetupTest::startVarnOnce() {
    ASSERT_TRUE(files::setCurrentDirectory(kProgramFolder).ok());
    CVarnApp varn;
    bool ran = false;
    // Takes the place of the main window, so Run does its start-up work and returns at once; the
    // flag proves it got that far.
    varn.runMainWindow = [&](const QString&, const QString&) { ran = true; };
    EXPECT_EQ(varn.Run(QStringList()), 0);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(files::setCurrentDirectory(QStringLiteral("C:\\")).ok());
}

void SetupTest::holdFile(const QString& windowsPath) {
    // A process of its own, so the lock is another program's, as Varn's is.
    auto holder = std::make_unique<QProcess>();
    holder->setProgram(QStringLiteral("/usr/bin/python3"));
    holder->setArguments({QStringLiteral("-c"),
                          QStringLiteral("import fcntl, sys\n"
                                         "f = open(sys.argv[1], 'rb')\n"
                                         "fcntl.flock(f, fcntl.LOCK_SH)\n"
                                         "print('held', flush=True)\n"
                                         "sys.stdin.read()\n"),
                          linuxPath(windowsPath)});
    holder->start();
    // The helper prints its word after taking the lock, so the file is surely held once output
    // arrives. It then blocks reading stdin.
    ASSERT_TRUE(holder->waitForReadyRead(20000)) << windowsPath.toStdString();
    holders_.push_back(std::move(holder));
}

void SetupTest::releaseFiles() {
    for (const auto& holder : holders_) {
        // Closing stdin ends the helper's read; it exits, and its lock goes with it.
        holder->closeWriteChannel();
        holder->waitForFinished();
    }
    holders_.clear();
}

QStringList SetupTest::entriesOf(const QString& folder) const {
    QStringList names;
    for (const files::FolderEntry& entry : files::listFolder(folder).entries)
        names << entry.name + (entry.isFolder ? QStringLiteral("\\") : QString());
    return names;
}
