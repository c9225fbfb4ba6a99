/*
 * Builds a throwaway machine for each test in a temporary folder, points the ORVANE_* variables at
 * it and has the host layer read them again. The hooks and variables belong to the whole process,
 * so SetUp puts each into a known state, whatever the test before left, and TearDown takes back
 * the ones that could mislead later code. The file helpers take Windows paths, turn them into
 * Linux ones and then work on the files directly.
 */
#include "TestMachine.h"

#include "files/DriveMap.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

void reloadMachine() {
    // An empty mount table keeps the drives of the computer that runs the tests out of the map; it
    // has to be in place before the reload.
    host::DriveMap::instance().setMountTableForTests(QStringLiteral("/dev/null"));
    host::DriveMap::instance().reload();
    host::registry::reload();
    // Cleared before the directory change, which a failure injected by an earlier test could
    // otherwise hit.
    host::files::clearInjectedFailures();
    EXPECT_TRUE(host::files::setCurrentDirectory(QStringLiteral("C:\\")).ok());
}

void MachineTest::SetUp() {
    root_ = std::make_unique<QTemporaryDir>();
    // A failure here leaves SetUp at once; GoogleTest then skips the test's body but still runs
    // TearDown.
    ASSERT_TRUE(root_->isValid());
    const QString pictures = root_->path() + QStringLiteral("/Pictures");
    QDir().mkpath(pictures);
    qputenv("ORVANE_ROOT", QFile::encodeName(root_->path()));
    qputenv("XDG_PICTURES_DIR", QFile::encodeName(pictures));
    qputenv("ORVANE_WINDOWS", "XP");
    qputenv("ORVANE_SCREEN", "1024x768x32");
    // No test hands a wallpaper to the desktop the tests happen to run in.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // Nor burns on a writer of the machine's own.
    qunsetenv("ORVANE_BURN_DEVICES");
    // Comes after the variables above, since this is what makes the host layer read them.
    reloadMachine();
    host::system::prepareFreshMachine();
    host::system::setClockForTests(QDateTime());
    host::system::setProcessObserverForTests({});
    // No test waits out the pauses the program makes for the user's eyes.
    host::system::setPauseObserverForTests([](std::chrono::milliseconds) {});
    // ADD_FAILURE records the failure without leaving the function, so the test runs on to its
    // end.
    host::ui::ModalScript::enable([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    // Zero keeps nftw walking even when an entry could not be removed, so the rest still goes.
    return 0;
}

} // namespace

// This body runs before root_ is destroyed, so the folder is emptied before QTemporaryDir tries
// its own removal. FTW_DEPTH visits a folder after its contents, as remove() deletes only empty
// folders; 16 limits the folders held open at once, not the depth.
MachineTest::~MachineTest() {
    // Qt's own removal of the machine cannot name entries whose names are
    // no UTF-8; this one goes by the bytes, never through a link.
    if (root_ && root_->isValid())
        ::nftw(QFile::encodeName(root_->path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void MachineTest::TearDown() {
    host::ui::ModalScript::disable();
    host::files::clearInjectedFailures();
    host::system::setClockForTests(QDateTime());
    host::system::setProcessObserverForTests({});
}

QString MachineTest::linuxPath(const QString& windowsPath) const {
    return host::files::linuxPath(windowsPath);
}

QString MachineTest::writeFile(const QString& windowsPath, const QByteArray& bytes) const {
    const QString linux = linuxPath(windowsPath);
    EXPECT_FALSE(linux.isEmpty()) << windowsPath.toStdString();
    QDir().mkpath(QFileInfo(linux).path());
    QFile file(linux);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return windowsPath;
}

void MachineTest::writeNamedFile(const QString& windowsFolder, const QByteArray& linuxName,
                                 const QByteArray& bytes) const {
    const QString folder = linuxPath(windowsFolder);
    ASSERT_FALSE(folder.isEmpty()) << windowsFolder.toStdString();
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder) + '/' + linuxName;
    // The name goes to open() as raw bytes, because a trip through QString would change bytes that
    // are not UTF-8.
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    // Shown in hex, as the name need not be readable text.
    ASSERT_GE(fd, 0) << path.toHex().constData();
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QString MachineTest::linkToOutsideFile(const QString& windowsLink, unsigned mode) const {
    // Counts across the whole process, so two links made in one test get separate files, such as
    // 1.jpg and 2.jpg.
    static int made = 0;
    const QString outside = root() + QStringLiteral("/outside/%1.jpg").arg(++made);
    QDir().mkpath(QFileInfo(outside).path());
    QFile file(outside);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("outside");
    file.close();
    // The permissions come after the writing: with the default 0444 an ordinary user could no
    // longer open the file to write it.
    EXPECT_EQ(::chmod(QFile::encodeName(outside).constData(), mode_t(mode)), 0);
    const QString link = linuxPath(windowsLink);
    QDir().mkpath(QFileInfo(link).path());
    EXPECT_TRUE(QFile::link(outside, link)) << windowsLink.toStdString();
    return outside;
}

void MachineTest::expectOnlyTheLinkWent(const QString& windowsLink, const QString& outside,
                                        unsigned mode) const {
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
    // The mask drops the file type: a regular file's 0100444 becomes 0444.
    EXPECT_EQ(st.st_mode & 07777, mode) << windowsLink.toStdString();
    QFile file(outside);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("outside")) << windowsLink.toStdString();
    EXPECT_FALSE(host::files::isLink(windowsLink)) << windowsLink.toStdString();
    EXPECT_FALSE(host::files::exists(windowsLink)) << windowsLink.toStdString();
}

// A file that cannot be opened and an empty one give the same empty answer.
QByteArray MachineTest::readFile(const QString& windowsPath) const {
    QFile file(linuxPath(windowsPath));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
