/*
 * Runs the file operations on Windows paths and checks both the error code they return and what
 * the Linux disk holds afterwards. Most tests create files with writeFile, call one operation
 * under files::, and then read the contents back or list the folder with hidden files included, so
 * that a leftover temporary file shows. NewFileTest repeats its tests for both ways of creating a
 * file. Extra drives come from root()/drives.ini and need a reload to count. Injected failures and
 * lowered file size limits last beyond one call, so tests lift them before they check what is
 * left.
 */
#include "files/Files.h"

#include "TestMachine.h"
#include "files/DriveMap.h"
#include "files/FolderWalk.h"
#include "files/TextFile.h"
#include "gfx/PictureFile.h"
#include "registry/Registry.h"
#include "system/Instances.h"
#include "system/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files = host::files;
using files::InjectedFailure;

class FilesTest : public MachineTest {};

TEST_F(FilesTest, ListingsAreSortedAndKnowFolders) {
    writeFile(QStringLiteral("C:\\Pics\\b.jpg"), "bb");
    writeFile(QStringLiteral("C:\\Pics\\A.png"), "a");
    writeFile(QStringLiteral("C:\\Pics\\c.txt"), "ccc");
    QDir().mkpath(linuxPath(QStringLiteral("C:\\Pics\\Sub")));
    QFile::link(linuxPath(QStringLiteral("C:\\Pics\\Sub")),
                linuxPath(QStringLiteral("C:\\Pics\\link")));

    files::Listing all = files::listFolder(QStringLiteral("C:\\Pics\\*.*"));
    ASSERT_TRUE(all.status.ok());
    QStringList names;
    for (const auto& e : all.entries)
        names << e.name;
    // Sorting ignores case and does not set folders apart: by byte value, Sub would come before
    // b.jpg.
    EXPECT_EQ(names, (QStringList{"A.png", "b.jpg", "c.txt", "link", "Sub"}));
    EXPECT_TRUE(all.entries[3].isFolder); // a link to a folder is a folder
    // Index 3 is the link and 4 the folder itself. Equal identities let a caller recognise one
    // folder reached by two names.
    EXPECT_EQ(all.entries[3].identity, all.entries[4].identity);
    EXPECT_EQ(all.entries[1].size, 2);

    // Both the folder and the pattern match without regard to case, so `*.JPG` finds b.jpg.
    files::Listing jpgs = files::listFolder(QStringLiteral("c:\\pics\\*.JPG"));
    ASSERT_EQ(jpgs.entries.size(), 1u);
    EXPECT_EQ(jpgs.entries[0].name, QStringLiteral("b.jpg"));
    EXPECT_EQ(files::listFolder(QStringLiteral("C:\\Nowhere\\*.*")).status.code(),
              host::ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, AFolderOfAKernelFileSystemListsEmptyWhateverTheWalkKnowsOfIt) {
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // P: leads straight into /proc, so the test covers a kernel file system reached by a drive
    // other than Z:.
    ini.write("P=/proc\n");
    ini.close();
    host::DriveMap::instance().reload();
    writeFile(QStringLiteral("C:\\Pics\\Sub\\a.jpg"), "a");
    const files::Listing pics = files::listFolder(QStringLiteral("C:\\Pics"));
    ASSERT_EQ(pics.entries.size(), 1u);
    struct stat proc;
    // stat follows /proc/self to this process's own folder, so the identity is that folder's
    // device and inode and not the link's.
    ASSERT_EQ(::stat("/proc/self", &proc), 0);
    const files::FolderIdentity procSelf{std::uint64_t(proc.st_dev), std::uint64_t(proc.st_ino)};
    // Twice each: the second walk answers from what the first learnt of the
    // device.
    const files::WalkedFolder procRoot(QStringLiteral("P:\\"));
    const files::WalkedFolder walkedPics(QStringLiteral("C:\\Pics"));
    // The loop takes the first subfolder by index, so there has to be one.
    ASSERT_EQ(walkedPics.subfolders().size(), 1u);
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(files::listFolder(QStringLiteral("P:\\self")).entries.empty());
        // A listing of /proc comes back empty and offers no entry to walk into, so this one is
        // built by hand from the name and the identity found above.
        const files::WalkedFolder self(procRoot, {QStringLiteral("self"), procSelf, "self"});
        EXPECT_TRUE(self.status().ok());
        EXPECT_TRUE(self.subfolders().empty());
        // The test function accepts whatever it is given, so false means that no file was offered
        // to it at all.
        EXPECT_FALSE(self.anyPlainFile([](const files::FolderEntry&) { return true; }));
        // An ordinary folder is walked in the same rounds: what was learnt about the device of
        // /proc must not make folders on another device look empty.
        const files::WalkedFolder sub(walkedPics, walkedPics.subfolders()[0]);
        EXPECT_TRUE(sub.anyPlainFile([](const files::FolderEntry&) { return true; }));
    }
}

TEST_F(FilesTest, ReadingGetsTheWholeFileOrItsStartUpToTheLimit) {
    struct Case {
        qint64 size;
        qint64 limit;
    };
    // A negative limit means the whole file. A limit of 0 gives no bytes, 7 gives the first 7 of
    // 300001, and 11 on a file of 10 bytes gives all 10 without an error.
    const Case cases[] = {{0, -1},     {1, -1},     {65536, -1}, {300001, -1},
                          {300001, 0}, {300001, 7}, {10, 10},    {10, 11}};
    for (const Case& c : cases) {
        QByteArray written(c.size, Qt::Uninitialized);
        // The pattern repeats every 23 bytes, which does not fit into a power of two: 65536 bytes
        // further on it has moved by 9 letters, so a block read twice or left out shows in the
        // comparison.
        for (qint64 i = 0; i < c.size; ++i)
            written[i] = char('a' + i % 23);
        writeFile(QStringLiteral("C:\\r.bin"), written);
        const host::Result<QByteArray> bytes =
            files::readFile(QStringLiteral("C:\\r.bin"), c.limit);
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(*bytes, c.limit < 0 ? written : written.left(c.limit))
            << c.size << " bytes, limit " << c.limit;
    }
    // A kernel file says it holds nothing and has its text all the same.
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("P=/proc\n");
    ini.close();
    host::DriveMap::instance().reload();
    // A failed read becomes an empty array here and then fails the check below. The text has to be
    // found by reading to the end, as the reported size is zero.
    const QByteArray status = files::readFile(QStringLiteral("P:\\self\\status")).value_or({});
    EXPECT_TRUE(status.startsWith("Name:")) << status.left(40).constData();
}

TEST_F(FilesTest, CopyNeverOverwritesAndKeepsTheTime) {
    writeFile(QStringLiteral("C:\\a.jpg"), "new");
    writeFile(QStringLiteral("C:\\b.jpg"), "old");
    const QString linuxA = linuxPath(QStringLiteral("C:\\a.jpg"));
    // Access and modification time both become second 1000000000, far enough in the past that a
    // copy stamped with the present time cannot pass for it.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(linuxA).constData(), times, 0);

    EXPECT_EQ(files::copyFile("C:\\a.jpg", "C:\\b.jpg", files::CopyMode::FailIfExists).code(),
              host::ERROR_FILE_EXISTS);
    // The error code alone would not show a copy that emptied its target before it gave up, so the
    // old bytes are read back after each refusal.
    EXPECT_EQ(readFile(QStringLiteral("C:\\b.jpg")), QByteArray("old"));
    // A name in another case is the same name.
    EXPECT_EQ(files::copyFile("C:\\a.jpg", "C:\\B.JPG", files::CopyMode::FailIfExists).code(),
              host::ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(QStringLiteral("C:\\b.jpg")), QByteArray("old"));
    ASSERT_TRUE(files::copyFile("C:\\a.jpg", "C:\\c.jpg", files::CopyMode::FailIfExists).ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\c.jpg")), QByteArray("new"));
    const host::Result<files::FileInfo> info = files::fileInfo(QStringLiteral("C:\\c.jpg"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->modified.toSecsSinceEpoch(), 1000000000);
    // These are the two files of the first refusal, so the mode alone makes the difference.
    ASSERT_TRUE(files::copyFile("C:\\a.jpg", "C:\\b.jpg", files::CopyMode::Overwrite).ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\b.jpg")), QByteArray("new"));
}

// A copy over a file is written beside it under a name of its own and
// renamed over it: no leftover of a crashed copy stands in its way, and a
// copy or replace that fails leaves the target and nothing else.
TEST_F(FilesTest, ALeftoverOfAnEarlierCopyStopsNothing) {
    writeFile(QStringLiteral("C:\\Pics\\a.jpg"), "new");
    writeFile(QStringLiteral("C:\\Pics\\b.jpg"), "old");
    // This name looks like one a copy might pick for its temporary file. The copy below must
    // neither fail on it nor write to it nor clear it away.
    writeFile(QStringLiteral("C:\\Pics\\b.jpg.orvane-copy"), "left by a crash");
    ASSERT_TRUE(
        files::copyFile("C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", files::CopyMode::Overwrite).ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\b.jpg")), QByteArray("new"));
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\b.jpg.orvane-copy")),
              QByteArray("left by a crash"));
    // The exact list, hidden files included, shows that the copy's own temporary file is gone and
    // the leftover is the only extra.
    EXPECT_EQ(QDir(linuxPath(QStringLiteral("C:\\Pics"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.jpg", "b.jpg", "b.jpg.orvane-copy"}));
}

TEST_F(FilesTest, AFailedCopyOrReplaceLeavesTheTargetAndNothingElse) {
    // 256 KiB against a limit of 64 KiB: the writes begin well and fail after a quarter of the
    // data.
    const QByteArray big(256 * 1024, 'n');
    writeFile(QStringLiteral("C:\\Pics\\big.jpg"), big);
    writeFile(QStringLiteral("C:\\Pics\\b.jpg"), "old");
    const QStringList before =
        QDir(linuxPath(QStringLiteral("C:\\Pics"))).entryList(QDir::Files | QDir::Hidden);
    // A file size limit makes the writes fail half way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write to fail with an error that the functions can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The three results are kept and checked after the limit is lifted, so that no other output of
    // the test has to be written under it.
    const host::Status overwrite =
        files::copyFile("C:\\Pics\\big.jpg", "C:\\Pics\\b.jpg", files::CopyMode::Overwrite);
    const host::Status fresh =
        files::copyFile("C:\\Pics\\big.jpg", "C:\\Pics\\c.jpg", files::CopyMode::FailIfExists);
    const host::Status replaced = files::replaceFile(QStringLiteral("C:\\Pics\\b.jpg"), big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(overwrite.ok());
    EXPECT_FALSE(fresh.ok());
    EXPECT_FALSE(replaced.ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\b.jpg")), QByteArray("old"));
    // The list must match the one from before: no c.jpg from the failed fresh copy, and no
    // temporary file from any of the three calls.
    EXPECT_EQ(QDir(linuxPath(QStringLiteral("C:\\Pics"))).entryList(QDir::Files | QDir::Hidden),
              before);
}

// Both ways of making a new file: unnamed until it is whole, and a hidden
// name beside it for file systems without unnamed files (a memory card's).
class NewFileTest : public FilesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        files::detail::useUnnamedFilesForTests(GetParam());
    }
    void TearDown() override {
        // The choice outlasts the test, so it goes back to unnamed files for tests that do not
        // choose.
        files::detail::useUnnamedFilesForTests(true);
        FilesTest::TearDown();
    }
};
// The prefixes put the way in use into the test's name, so a failure tells which of the two broke.
INSTANTIATE_TEST_SUITE_P(Unnamed, NewFileTest, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(Named, NewFileTest, ::testing::Values(false));

// A write cut short (a full disk, a drive pulled out) leaves no start of a
// picture under the picture's name; a file size limit cuts the writes here
// as a full disk would.
TEST_P(NewFileTest, ACopyOrNewFileCutShortLeavesNothingUnderItsName) {
    QByteArray big(3 << 20, '\0');
    // Without the second term, each run of 4096 bytes would be alike, since 4096 times 7 is a
    // multiple of 256. The term shifts each run by one, so runs that are swapped or written twice
    // show.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4096);
    writeFile(QStringLiteral("C:\\Big\\big.jpg"), big);
    // A copy without a limit comes first: it shows that this way of making files can handle 3 MiB,
    // so the failures below come from the limit.
    ASSERT_TRUE(
        files::copyFile("C:\\Big\\big.jpg", "C:\\Big\\whole.jpg", files::CopyMode::FailIfExists)
            .ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\Big\\whole.jpg")), big);

    struct rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // This has to happen before the limit goes down, or the first write past it would end the test
    // program.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // 65536 bytes are one forty-eighth of the 3 MiB, so both writes are cut long before their end.
    small.rlim_cur = 1 << 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const host::Status copied =
        files::copyFile("C:\\Big\\big.jpg", "C:\\Big\\cut.jpg", files::CopyMode::FailIfExists);
    const host::Status written = files::writeNewFile("C:\\Big\\new.jpg", big);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied.ok());
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\Big\\whole.jpg")), big);
    // Neither cut.jpg nor new.jpg may appear, and no hidden file either, which matters most for
    // the way that writes under a hidden name.
    EXPECT_EQ(QDir(linuxPath(QStringLiteral("C:\\Big"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({"big.jpg", "whole.jpg"}));
}

TEST_P(NewFileTest, ANewFileNeverReplacesWhatHoldsItsName) {
    ASSERT_TRUE(files::writeNewFile(QStringLiteral("C:\\a.txt"), "first").ok());
    EXPECT_EQ(files::writeNewFile(QStringLiteral("C:\\a.txt"), "second").code(),
              host::ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(QStringLiteral("C:\\a.txt")), QByteArray("first"));
    // Not even a link that leads nowhere.
    ASSERT_EQ(::symlink("/nowhere/at/all",
                        QFile::encodeName(linuxPath("C:\\") + "/link.jpg").constData()),
              0);
    // A check that follows links would find nothing behind this one and take the name for free.
    // The link itself holds the name, so making the file has to fail.
    EXPECT_EQ(files::writeNewFile(QStringLiteral("C:\\link.jpg"), "x").code(),
              host::ERROR_FILE_EXISTS);
    EXPECT_EQ(files::copyFile("C:\\a.txt", "C:\\link.jpg", files::CopyMode::FailIfExists).code(),
              host::ERROR_FILE_EXISTS);
    // The link must still be a link: neither call may have replaced it or created a file in its
    // stead.
    EXPECT_TRUE(QFileInfo(linuxPath("C:\\") + "/link.jpg").isSymLink());
}

// Copies into a folder opened once, as a run of many copies makes them: each
// fails and succeeds as copyFile into the folder would.
TEST_P(NewFileTest, AFolderOpenedForCopiesCopiesAsCopyFileWould) {
    writeFile(QStringLiteral("C:\\Card\\a.jpg"), "new");
    writeFile(QStringLiteral("C:\\Out\\Held.JPG"), "old");
    const QString linuxA = linuxPath(QStringLiteral("C:\\Card\\a.jpg"));
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(linuxA).constData(), times, 0);
    // The folder is on disk as Out and is opened as out, so its name is matched without regard to
    // case like others.
    const files::CopyFolder into(QStringLiteral("C:\\out"));
    ASSERT_TRUE(into.status().ok());

    // The rows run in order against one opened folder, and the second depends on the first having
    // made a.jpg. The last three names are refused because they do not name an entry directly in
    // the folder.
    struct Case {
        const char* from;
        const char* name;
        host::WinError expected;
    } cases[] = {
        {"C:\\Card\\a.jpg", "a.jpg", host::ERROR_SUCCESS},
        {"C:\\Card\\a.jpg", "a.jpg", host::ERROR_FILE_EXISTS},    // the copy just made
        {"C:\\Card\\a.jpg", "held.jpg", host::ERROR_FILE_EXISTS}, // another case
        {"C:\\Card\\gone.jpg", "gone.jpg", host::ERROR_FILE_NOT_FOUND},
        {"C:\\Card\\a.jpg", "..", host::ERROR_INVALID_NAME},
        {"C:\\Card\\a.jpg", "x\\a.jpg", host::ERROR_INVALID_NAME},
        {"C:\\Card\\a.jpg", "", host::ERROR_INVALID_NAME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(into.copyIn(QString::fromLatin1(c.from), QString::fromLatin1(c.name)).code(),
                  c.expected)
            << c.from << " as " << c.name;
    EXPECT_EQ(readFile(QStringLiteral("C:\\Out\\a.jpg")), QByteArray("new"));
    // The refused copy as held.jpg must have left the file of the other case with its contents and
    // spelling.
    EXPECT_EQ(readFile(QStringLiteral("C:\\Out\\Held.JPG")), QByteArray("old"));
    const host::Result<files::FileInfo> info = files::fileInfo(QStringLiteral("C:\\Out\\a.jpg"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->modified.toSecsSinceEpoch(), 1000000000);

    // A name that comes after the folder's names were read is not replaced
    // either.
    writeFile(QStringLiteral("C:\\Out\\late.jpg"), "late");
    // The folder was opened before late.jpg existed, so names remembered from then cannot give
    // this refusal; it has to come when the new file takes its name.
    EXPECT_EQ(into.copyIn(QStringLiteral("C:\\Card\\a.jpg"), QStringLiteral("late.jpg")).code(),
              host::ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(QStringLiteral("C:\\Out\\late.jpg")), QByteArray("late"));

    // A full disk, as injected on the folder.
    files::injectFailure(QStringLiteral("C:\\Out"), InjectedFailure::Full);
    // The name b.jpg is free and the source is readable, so the injected failure is what stops
    // this copy.
    EXPECT_EQ(into.copyIn(QStringLiteral("C:\\Card\\a.jpg"), QStringLiteral("b.jpg")).code(),
              host::ERROR_DISK_FULL);
    files::clearInjectedFailures();
    EXPECT_EQ(QDir(linuxPath(QStringLiteral("C:\\Out"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.jpg", "Held.JPG", "late.jpg"}));

    // A folder that is not there: every copy fails so, and nothing is made.
    const files::CopyFolder missing(QStringLiteral("C:\\Nowhere"));
    // A folder that fails to open does not stop the object from being made. It keeps the error,
    // and copyIn returns the same one.
    EXPECT_EQ(missing.status().code(), host::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(missing.copyIn(QStringLiteral("C:\\Card\\a.jpg"), QStringLiteral("a.jpg")).code(),
              host::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(QFileInfo::exists(linuxPath(QStringLiteral("C:\\")) + "/Nowhere"));
}

TEST_F(FilesTest, MoveNeverReplaces) {
    writeFile(QStringLiteral("C:\\x\\IMG_1.JPG"), "1");
    writeFile(QStringLiteral("C:\\x\\Beach.jpg"), "2");
    // A move onto a taken name gives ERROR_ALREADY_EXISTS where a copy gives ERROR_FILE_EXISTS.
    // Callers that compare codes must tell the two apart.
    EXPECT_EQ(files::moveFile("C:\\x\\IMG_1.JPG", "C:\\x\\Beach.jpg").code(),
              host::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readFile(QStringLiteral("C:\\x\\Beach.jpg")), QByteArray("2"));
    ASSERT_TRUE(files::moveFile("C:\\x\\IMG_1.JPG", "C:\\x\\Sea.jpg").ok());
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\x\\IMG_1.JPG")));
    // A change of case renames the file itself.
    ASSERT_TRUE(files::moveFile("C:\\x\\Sea.jpg", "C:\\x\\SEA.jpg").ok());
    // Only the folder goes through linuxPath here. A whole path would match either spelling, while
    // this asks Linux for exactly SEA.jpg.
    EXPECT_TRUE(QFileInfo::exists(linuxPath(QStringLiteral("C:\\x")) + QStringLiteral("/SEA.jpg")));
}

TEST_F(FilesTest, DeleteRefusesFoldersAndReadOnlyFiles) {
    writeFile(QStringLiteral("C:\\p\\a.jpg"), "a");
    // A folder is refused as access denied and not as missing, so the code does not tell it from a
    // read-only file.
    EXPECT_EQ(files::deleteFile(QStringLiteral("C:\\p")).code(), host::ERROR_ACCESS_DENIED);
    ASSERT_TRUE(files::setReadOnly(QStringLiteral("C:\\p\\a.jpg"), true).ok());
    const host::Result<files::FileInfo> info = files::fileInfo(QStringLiteral("C:\\p\\a.jpg"));
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info->readOnly);
    // Linux lets a file be removed whatever its own permissions are, as only the folder's count.
    // The refusal therefore has to be made by deleteFile itself.
    EXPECT_EQ(files::deleteFile(QStringLiteral("C:\\p\\a.jpg")).code(), host::ERROR_ACCESS_DENIED);
    ASSERT_TRUE(files::makeWritable(QStringLiteral("C:\\p\\a.jpg")).ok());
    EXPECT_TRUE(files::deleteFile(QStringLiteral("C:\\p\\a.jpg")).ok());
    EXPECT_EQ(files::deleteFile(QStringLiteral("C:\\p\\a.jpg")).code(), host::ERROR_FILE_NOT_FOUND);
}

// A picture that is a link to a file elsewhere: whatever makes it writable,
// replaces or removes it acts on the link and leaves the file it points to
// as it was, its permissions included.
TEST_F(FilesTest, NothingReachesThroughALinkToMakeAFileWritable) {
    // Another file system, so that a move copies and removes.
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/orvane-XXXXXX"));
    ASSERT_TRUE(otherDisk.isValid());
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The folder in shared memory becomes S:, so a move from C: to S: cannot be a plain rename.
    ini.write("S=" + QFile::encodeName(otherDisk.path()) + "\n");
    ini.close();
    reloadMachine();
    const QString source = writeFile(QStringLiteral("C:\\Pics\\source.jpg"), "source");
    // What stands in the link's place afterwards: still the link, a regular file that replaced it,
    // or no entry.
    enum class Left { Link, File, Nothing };
    const struct {
        const char* what;
        // The mode the outside file starts with and must still have at the end. It is 0444 where
        // an act might wrongly add write permission and 0644 where one might take it away.
        mode_t outsideMode;
        std::function<host::Status(const QString& link)> act;
        Left left;
    } cases[] = {
        {"made writable", 0444, [](const QString& link) { return files::makeWritable(link); },
         Left::Link},
        {"made read-only", 0644, [](const QString& link) { return files::setReadOnly(link, true); },
         Left::Link},
        {"made writable and deleted", 0444,
         [](const QString& link) {
             // The result may be dropped because the delete that follows fails with its own error
             // if the entry is still not writable.
             files::makeWritable(link).ignore(host::Because::NextStepReports);
             return files::deleteFile(link);
         },
         Left::Nothing},
        {"copied over", 0444,
         [&](const QString& link) {
             files::makeWritable(link).ignore(host::Because::NextStepReports);
             return files::copyFile(source, link, files::CopyMode::Overwrite);
         },
         Left::File},
        {"replaced", 0444,
         [](const QString& link) {
             files::makeWritable(link).ignore(host::Because::NextStepReports);
             return files::replaceFile(link, "source");
         },
         Left::File},
        {"moved to another disk", 0444,
         [](const QString& link) { return files::moveFile(link, QStringLiteral("S:\\moved.jpg")); },
         Left::Nothing},
    };
    const QString outsideFolder = root() + QStringLiteral("/outside");
    QDir().mkpath(outsideFolder);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an outside file and a link of its own, so one that goes wrong does not
        // spoil the next.
        const QString outside = outsideFolder + QStringLiteral("/%1.jpg").arg(++n);
        writeFile(files::windowsPath(outside), "outside");
        // The mode is set after the contents are written, since 0444 would forbid writing them.
        ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), c.outsideMode), 0);
        const QString link = QStringLiteral("C:\\Pics\\link%1.jpg").arg(n);
        ASSERT_TRUE(QFile::link(outside, linuxPath(link)));

        EXPECT_TRUE(c.act(link).ok());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
        // The mask removes the file type and leaves the permission bits, the part that chmod set.
        EXPECT_EQ(st.st_mode & 07777, c.outsideMode);
        EXPECT_EQ(readFile(files::windowsPath(outside)), QByteArray("outside"));
        // lstat does not follow the link, so st now describes the entry itself, and the checks
        // below can tell a link from a file that took its place. The path is built from the folder
        // so that only the folder is looked up.
        const bool entryThere = ::lstat(QFile::encodeName(linuxPath(QStringLiteral("C:\\Pics")) +
                                                          QStringLiteral("/link%1.jpg").arg(n))
                                            .constData(),
                                        &st) == 0;
        EXPECT_EQ(entryThere, c.left != Left::Nothing);
        if (c.left == Left::Link) {
            EXPECT_TRUE(entryThere && S_ISLNK(st.st_mode));
        } else if (c.left == Left::File) {
            EXPECT_TRUE(entryThere && S_ISREG(st.st_mode));
            // Both acts that leave a file write the same text, so one comparison serves for the
            // copy and the replacement.
            EXPECT_EQ(readFile(link), QByteArray("source"));
        }
    }
}

// What a running program does to its file, and what deleteFile makes of it.
TEST_F(FilesTest, DeleteRefusesAFileThatARunningProgramHolds) {
    const QString program = writeFile(QStringLiteral("C:\\Program Files\\Orvane\\Varn.exe"), "x");
    // The script takes a shared lock, says so, and then waits for the end of its input, so the
    // test decides how long the lock is held.
    const QString holds = QStringLiteral("import fcntl, sys\n"
                                         "f = open(sys.argv[1], 'rb')\n"
                                         "fcntl.flock(f, fcntl.LOCK_SH)\n"
                                         "print('held', flush=True)\n"
                                         "sys.stdin.read()\n");
    QProcess running;
    running.start(QStringLiteral("/usr/bin/python3"), {"-c", holds, linuxPath(program)});
    // Waiting for the printed word makes sure that the lock is in place before the delete; without
    // it the delete could win the race.
    ASSERT_TRUE(running.waitForReadyRead(20000));
    EXPECT_EQ(files::deleteFile(program).code(), host::ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(files::exists(program));
    // Closing the script's input ends its read. It then exits, and the kernel drops the lock, so
    // the same delete works afterwards.
    running.closeWriteChannel();
    ASSERT_TRUE(running.waitForFinished());
    EXPECT_TRUE(files::deleteFile(program).ok());

    // This process holds its own file from now on, as Varn does.
    host::system::holdOwnExecutable();
    // An exclusive lock cannot be had while another process holds a shared one. The attempt does
    // not wait: it exits with 1 if the file is held and with 0 if it got the lock.
    const QString triesToLock = QStringLiteral("import fcntl, sys\n"
                                               "f = open(sys.argv[1], 'rb')\n"
                                               "try:\n"
                                               "    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                               "except BlockingIOError:\n"
                                               "    sys.exit(1)\n");
    QProcess other;
    // The link is resolved here because /proc/self in the child would mean the Python program.
    other.start(QStringLiteral("/usr/bin/python3"),
                {"-c", triesToLock, QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))});
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitCode(), 1) << "no lock held on the running program's file";
}

TEST_F(FilesTest, OpensForReadingIsFalseForFolders) {
    writeFile(QStringLiteral("C:\\d\\f.txt"), "f");
    EXPECT_TRUE(files::opensForReading(QStringLiteral("C:\\d\\f.txt")));
    // Linux opens a folder for reading without complaint, so a successful open is not enough for
    // the answer.
    EXPECT_FALSE(files::opensForReading(QStringLiteral("C:\\d")));
    EXPECT_FALSE(files::opensForReading(QStringLiteral("C:\\d\\g.txt")));
}

TEST_F(FilesTest, CurrentDirectoryIsKeptInWindowsForm) {
    QDir().mkpath(linuxPath(QStringLiteral("C:\\Program Files\\Orvane")));
    ASSERT_TRUE(files::setCurrentDirectory(QStringLiteral("c:\\program files\\orvane\\")).ok());
    // The drive letter is raised and the last backslash dropped, but the names keep the case they
    // were given, although the folder on disk is `Program Files`.
    EXPECT_EQ(files::currentDirectory(), QStringLiteral("C:\\program files\\orvane"));
    // A missing folder gives ERROR_FILE_NOT_FOUND here, where listFolder gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(files::setCurrentDirectory(QStringLiteral("C:\\missing")).code(),
              host::ERROR_FILE_NOT_FOUND);
    // The root of a drive is the one place where the last backslash stays.
    ASSERT_TRUE(files::setCurrentDirectory(QStringLiteral("C:\\")).ok());
    EXPECT_EQ(files::currentDirectory(), QStringLiteral("C:\\"));
}

TEST_F(FilesTest, InjectedFailuresActAsTheirKind) {
    writeFile(QStringLiteral("C:\\w\\keep.ini"), "old");
    // An error of 0 means success. ReadOnly and Full stop writing and still allow reading, InUse
    // stops both while the file is still seen, and Missing makes it look as if it were not there.
    struct Case {
        InjectedFailure failure;
        std::uint32_t onReplace, onRead;
        bool exists;
    } cases[] = {
        {InjectedFailure::ReadOnly, host::ERROR_ACCESS_DENIED, 0, true},
        {InjectedFailure::Full, host::ERROR_DISK_FULL, 0, true},
        {InjectedFailure::InUse, host::ERROR_SHARING_VIOLATION, host::ERROR_SHARING_VIOLATION,
         true},
        {InjectedFailure::Missing, host::ERROR_PATH_NOT_FOUND, host::ERROR_PATH_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        files::clearInjectedFailures();
        // The failure is set on the folder as `C:\W` and used through `c:\w\keep.ini`, so it
        // covers files below the folder and ignores case.
        files::injectFailure(QStringLiteral("C:\\W"), c.failure);
        EXPECT_EQ(files::replaceFile(QStringLiteral("C:\\w\\keep.ini"), "new").code(), c.onReplace);
        EXPECT_EQ(files::readFile(QStringLiteral("C:\\w\\keep.ini")).status().code(), c.onRead);
        EXPECT_EQ(files::exists(QStringLiteral("C:\\w\\keep.ini")), c.exists);
        // Lifted before the contents are read back, as Missing and InUse would stop that read too.
        // The old text shows that no kind let the replacement through.
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(QStringLiteral("C:\\w\\keep.ini")), QByteArray("old"));
    }
}

TEST_F(FilesTest, ReplaceLeavesNoTemporaryFiles) {
    // The first call finds no file and creates it, the second replaces it; both have to clean up
    // after themselves.
    ASSERT_TRUE(files::replaceFile(QStringLiteral("C:\\r.ini"), "one").ok());
    ASSERT_TRUE(files::replaceFile(QStringLiteral("C:\\r.ini"), "two").ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\r.ini")), QByteArray("two"));
    EXPECT_EQ(QDir(linuxPath(QStringLiteral("C:\\"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"r.ini"});
    // The missing folder is reported and not created.
    EXPECT_EQ(files::replaceFile(QStringLiteral("C:\\nofolder\\r.ini"), "x").code(),
              host::ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, BadNamesFailClearly) {
    // Three causes, three codes: a forbidden character, a letter without a drive, and a name of
    // 300 letters that is too long.
    EXPECT_EQ(files::replaceFile(QStringLiteral("C:\\a|b.ini"), "x").code(),
              host::ERROR_INVALID_NAME);
    EXPECT_EQ(files::replaceFile(QStringLiteral("Q:\\x.ini"), "x").code(),
              host::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(files::replaceFile(QStringLiteral("C:\\") + QString(300, u'n'), "x").code(),
              host::ERROR_FILENAME_EXCED_RANGE);
}

// Each read runs on its own thread; one that still waits after a while is
// reported and set free by a writer that opens and closes the FIFO.
TEST_F(FilesTest, AFifoNamedLikeAPictureOrASettingsFileIsNeverWaitedOn) {
    using namespace std::chrono_literals;
    QDir().mkpath(linuxPath(QStringLiteral("C:\\Pics")));
    const QString picture = QStringLiteral("C:\\Pics\\pipe.jpg");
    const QString settings = QStringLiteral("C:\\Pics\\varn.ini");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. The
    // last two are files that the host reads for itself, so they are not reached by a path from
    // the caller.
    for (const QString& path :
         {linuxPath(picture), linuxPath(settings), root() + QStringLiteral("/registry.reg"),
          root() + QStringLiteral("/host.ini")})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0) << path.toStdString();
    qunsetenv("ORVANE_WINDOWS");
    reloadMachine();
    // Each function returns true if the read gave up as its callers expect. The last two ask for
    // an answer that must come even though the file gave none: the key is there, and the version
    // is 5.1.
    const struct {
        const char* read;
        QString fifo;
        std::function<bool()> refused;
    } cases[] = {
        {"readFile", linuxPath(picture),
         [&] { return files::readFile(picture).status().code() == host::ERROR_ACCESS_DENIED; }},
        {"opensForReading", linuxPath(picture), [&] { return !files::opensForReading(picture); }},
        {"copyFile", linuxPath(picture),
         [&] {
             return !files::copyFile(picture, QStringLiteral("C:\\Pics\\copy.jpg"),
                                     files::CopyMode::FailIfExists)
                         .ok();
         }},
        {"readTextLines", linuxPath(settings),
         [&] { return !files::readTextLines(settings).has_value(); }},
        {"pictureSize", linuxPath(picture),
         [&] { return host::gfx::pictureSize(picture) == QSize(0, 0); }},
        {"loadPictureForDisplay", linuxPath(picture),
         [&] { return host::gfx::loadPictureForDisplay(picture, QSize(64, 64)).isNull(); }},
        {"registry.reg", root() + QStringLiteral("/registry.reg"),
         [] {
             return host::registry::keyExists(host::registry::Hive::LocalMachine,
                                              QStringLiteral("SOFTWARE\\Classes"));
         }},
        {"host.ini", root() + QStringLiteral("/host.ini"),
         [] {
             const host::system::WindowsVersion v = host::system::windowsVersion();
             return v.major == 5 && v.minor == 1;
         }},
    };
    for (const auto& c : cases) {
        // The launch policy forces a thread of its own. Without it the call might run only when
        // its result is asked for, and the wait below would not see it as started.
        auto done = std::async(std::launch::async, c.refused);
        if (done.wait_for(5s) != std::future_status::ready) {
            ADD_FAILURE() << c.read << " waits on a FIFO";
            // Opening and closing the writing end lets a blocked open return and then gives the
            // reader the end of the file. With O_NONBLOCK this open fails at once if no reader is
            // there, so the test cannot hang here itself.
            const int writer =
                ::open(QFile::encodeName(c.fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            // The function refers to locals of this test, so its thread must have ended before the
            // loop goes on.
            done.wait();
            continue;
        }
        EXPECT_TRUE(done.get()) << c.read;
    }
    // The refused copy must not have left an empty file under the new name.
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\Pics\\copy.jpg")));
}

TEST_F(FilesTest, AStagedReplacementTakesThePlaceOnlyWhenCommitted) {
    const QString target = QStringLiteral("C:\\Pics\\b.jpg");
    // Hidden files count, so the staged bytes show up whatever name they wait under.
    auto entries = [&] {
        return QDir(linuxPath(QStringLiteral("C:\\Pics"))).entryList(QDir::Files | QDir::Hidden);
    };
    writeFile(target, "old");
    {
        // The inner block ends without a commit: the destructor has to remove the waiting file and
        // leave the target alone.
        files::StagedReplacement dropped;
        ASSERT_TRUE(dropped.stage(target, "dropped").ok());
        EXPECT_EQ(readFile(target), QByteArray("old"));
        // Two entries: b.jpg itself and the one file that waits to replace it.
        EXPECT_EQ(entries().size(), 2) << "the new bytes wait beside the file";
    }
    EXPECT_EQ(entries(), QStringList{"b.jpg"});

    files::StagedReplacement staged;
    ASSERT_TRUE(staged.stage(target, "new").ok());
    // The move hands the waiting file over. The source must forget it, or its destructor would
    // remove what the new owner still has to commit.
    files::StagedReplacement moved = std::move(staged);
    EXPECT_FALSE(staged.isStaged());
    ASSERT_TRUE(moved.commit().ok());
    EXPECT_FALSE(moved.isStaged());
    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_EQ(entries(), QStringList{"b.jpg"});

    // A read-only file is refused when the place is taken, so that it may be
    // made writable in between.
    ASSERT_TRUE(files::setReadOnly(target, true).ok());
    // The object that was moved from can be used again. Staging works on a read-only target
    // because it only writes beside it; the refusal comes from commit.
    ASSERT_TRUE(staged.stage(target, "refused").ok());
    EXPECT_EQ(staged.commit().code(), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(files::replaceFile(target, "refused").code(), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(readFile(target), QByteArray("new"));
    // A refused commit removes its waiting file too, so another try has to stage again, as the
    // next line does.
    EXPECT_EQ(entries(), QStringList{"b.jpg"});
    ASSERT_TRUE(staged.stage(target, "made writable").ok());
    // The target is made writable after staging and before commit, so it is the state at commit
    // that counts.
    ASSERT_TRUE(files::makeWritable(target).ok());
    ASSERT_TRUE(staged.commit().ok());
    EXPECT_EQ(readFile(target), QByteArray("made writable"));
    const host::Result<files::FileInfo> info = files::fileInfo(target);
    ASSERT_TRUE(info.ok());
    // The replacement must come out writable and not pick up the read-only state that was lifted
    // in between.
    EXPECT_FALSE(info->readOnly);

    files::injectFailure(QStringLiteral("C:\\Pics"), InjectedFailure::Full);
    // A stage that fails holds nothing: there is no file to commit, and no part of one is left in
    // the folder.
    EXPECT_EQ(staged.stage(target, "full").code(), host::ERROR_DISK_FULL);
    EXPECT_FALSE(staged.isStaged());
    files::clearInjectedFailures();
    EXPECT_EQ(entries(), QStringList{"b.jpg"});
}
