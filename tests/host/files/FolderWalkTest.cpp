/*
 * Checks that walking a folder gives the same answers as listing it by its Windows path. The tests
 * build trees under the test machine's drive, partly with direct Linux calls for entries the
 * Windows-path helpers cannot make, then open a root by path and its subfolders through the
 * already open parent. Names, order, identities and statuses are compared with `listFolder` or
 * with a second walk opened by path. Fixed expected values stand beside many comparisons, so that
 * two equally wrong answers do not pass.
 */
#include "files/FolderWalk.h"

#include "TestMachine.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files = host::files;

namespace {

class FolderWalkTest : public MachineTest {
protected:
    void folder(const QString& path) { ASSERT_TRUE(QDir().mkpath(linuxPath(path))); }
    // A link at `link` to `target`, both Windows paths on drive C.
    void link(const QString& link, const QString& target) {
        // `QFile::link` takes the target first, the reverse of this helper's order. The target
        // need not exist, which the link to nothing relies on.
        ASSERT_TRUE(QFile::link(linuxPath(target), linuxPath(link)));
    }

    // Keeps the order of the walk, so comparing the result with a listing checks the order as well
    // as the names.
    static QStringList namesOf(const std::vector<files::WalkSubfolder>& subfolders) {
        QStringList names;
        for (const files::WalkSubfolder& sub : subfolders)
            names << sub.name;
        return names;
    }
    // Every plain file as the walk's test sees it.
    static std::vector<files::FolderEntry> plainFiles(const files::WalkedFolder& folder) {
        std::vector<files::FolderEntry> all;
        // A test that refuses every file makes the walk offer them all, and the answer must then
        // be false, for an empty folder too.
        EXPECT_FALSE(folder.anyPlainFile([&](const files::FolderEntry& entry) {
            all.push_back(entry);
            return false;
        }));
        // Sorted by plain `QString` comparison so that no test depends on the order in which the
        // walk offers files. `QStringList::sort` orders the same way by default.
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        return all;
    }
};

TEST_F(FolderWalkTest, TellsFoldersFromFilesAsAListingDoes) {
    writeFile(QStringLiteral("C:\\W\\b.jpg"), "bb");
    folder(QStringLiteral("C:\\W\\A"));
    folder(QStringLiteral("C:\\W\\alpha"));
    folder(QStringLiteral("C:\\W\\Zeta"));
    link(QStringLiteral("C:\\W\\c"), QStringLiteral("C:\\W\\A"));
    link(QStringLiteral("C:\\W\\d.jpg"), QStringLiteral("C:\\W\\b.jpg"));
    link(QStringLiteral("C:\\W\\gone.jpg"), QStringLiteral("C:\\W\\nowhere"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(linuxPath(QStringLiteral("C:\\W\\f.jpg"))).constData(), 0644),
        0);
    // A name Windows shows with a stand-in for its colon.
    ASSERT_TRUE(QDir().mkpath(linuxPath(QStringLiteral("C:\\W")) + QStringLiteral("/Na:me")));

    // The folder was made as `W` and is asked for as `w`, with a `.` part and a trailing
    // backslash: the path is tidied, but its letters stay as asked, not as on disk.
    const files::WalkedFolder walked(QStringLiteral("c:\\w\\.\\"));
    ASSERT_TRUE(walked.status().ok());
    EXPECT_EQ(walked.windowsPath(), QStringLiteral("C:\\w")); // normalised, case kept
    // Subfolders, links to folders among them, in the order of a listing.
    const files::Listing listing = files::listFolder(QStringLiteral("C:\\W"));
    QStringList listedFolders;
    QStringList listedFiles;
    // Splits the listing in two while keeping its order, which the subfolder comparison needs.
    for (const files::FolderEntry& entry : listing.entries)
        (entry.isFolder ? listedFolders : listedFiles) << entry.name;
    EXPECT_EQ(namesOf(walked.subfolders()), listedFolders);
    ASSERT_EQ(walked.subfolders().size(), 5u);
    // The indexes rely on an order that ignores case: A, alpha, c come first. Sorted by character
    // code, Zeta would stand at index 2. Equal identities show that a link to a folder is
    // identified by its target.
    EXPECT_EQ(walked.subfolders()[0].identity, walked.subfolders()[2].identity); // A and c

    // The plain files, each as a listing describes it: a link to a file by
    // its target, a link to nothing by itself, a FIFO as a file.
    const std::vector<files::FolderEntry> walkedFiles = plainFiles(walked);
    QStringList walkedNames;
    for (const files::FolderEntry& entry : walkedFiles) {
        walkedNames << entry.name;
        EXPECT_FALSE(entry.isFolder);
        const auto listed = std::find_if(listing.entries.begin(), listing.entries.end(),
                                         [&](const auto& e) { return e.name == entry.name; });
        // Must stop the test here, since the lines below dereference `listed`.
        ASSERT_NE(listed, listing.entries.end()) << entry.name.toStdString();
        EXPECT_EQ(entry.size, listed->size) << entry.name.toStdString();
        EXPECT_EQ(entry.modified, listed->modified) << entry.name.toStdString();
        EXPECT_EQ(entry.identity, listed->identity) << entry.name.toStdString();
    }
    EXPECT_EQ(walkedNames, (QStringList{"b.jpg", "d.jpg", "f.jpg", "gone.jpg"}));
    listedFiles.sort();
    EXPECT_EQ(walkedNames, listedFiles);

    // A subfolder opened through its parent reads as it does by its path.
    for (const files::WalkSubfolder& sub : walked.subfolders()) {
        // Opens the same folder in both ways, through the parent and by joined path. For the
        // folder with a colon this also shows that the name given by the walk leads back to the
        // entry on disk.
        const files::WalkedFolder below(walked, sub);
        const files::WalkedFolder byPath(walked.windowsPath() + u'\\' + sub.name);
        EXPECT_TRUE(below.status().ok()) << sub.name.toStdString();
        EXPECT_EQ(below.identity(), byPath.identity()) << sub.name.toStdString();
        EXPECT_EQ(below.windowsPath(), byPath.windowsPath());
        EXPECT_EQ(plainFiles(below).size(), plainFiles(byPath).size()) << sub.name.toStdString();
    }
}

TEST_F(FolderWalkTest, StopsLookingAtFilesWhenOnePasses) {
    for (int i = 0; i < 5; ++i)
        writeFile(QStringLiteral("C:\\W\\%1.jpg").arg(i), "x");
    const files::WalkedFolder walked(QStringLiteral("C:\\W"));
    int asked = 0;
    // True on the second call, whichever file that is. Had the walk gone on after it, `asked`
    // would have reached 5.
    EXPECT_TRUE(walked.anyPlainFile([&](const files::FolderEntry&) { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
}

TEST_F(FolderWalkTest, ASubfolderMeetsTheRefusalsItsPathWould) {
    // `C:\` and 252 letters make 255 characters, which still fits MAX_PATH (260). Adding `\below`
    // makes 261. The inner folder is therefore appended on the Linux side below, not as part of a
    // Windows path.
    const QString longName(252, u'a');
    // Below a name this long, a path no longer resolves.
    ASSERT_TRUE(
        QDir().mkpath(linuxPath(QStringLiteral("C:\\") + longName) + QStringLiteral("/below")));
    folder(QStringLiteral("C:\\Pics\\Gone"));
    folder(QStringLiteral("C:\\Pics\\Busy"));
    files::injectFailure(QStringLiteral("C:\\Pics\\Gone"), files::InjectedFailure::Missing);
    files::injectFailure(QStringLiteral("C:\\Pics\\Busy"), files::InjectedFailure::InUse);
    struct Case {
        QString parent;
        // Whether every subfolder of this parent is refused. The injected refusal of `Gone` is
        // added per subfolder in the loop.
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\") + longName, true}, // C:\aaa...\below passes MAX_PATH
        {QStringLiteral("C:\\Pics"), false},       // Busy: only a query, which InUse allows
    };
    for (const Case& c : cases) {
        const files::WalkedFolder parent(c.parent);
        // The parent itself has to open, so that a refusal seen below belongs to the subfolder
        // alone.
        ASSERT_TRUE(parent.status().ok());
        for (const files::WalkSubfolder& sub : parent.subfolders()) {
            const files::WalkedFolder below(parent, sub);
            const QString path = parent.windowsPath() + u'\\' + sub.name;
            // The whole status must match the one the path gives, not just success or failure. The
            // check after it pins which of the two is expected.
            EXPECT_EQ(below.status(), files::listFolder(path).status) << path.toStdString();
            const bool refused = c.refused || sub.name == QStringLiteral("Gone");
            EXPECT_EQ(below.status().ok(), !refused) << path.toStdString();
        }
    }
    files::clearInjectedFailures();
}

TEST_F(FolderWalkTest, NamesOfOddBytesAreWalkedAsTheyAreListed) {
    // Bytes that are no UTF-8, and a character the stand-ins use: the walk
    // reads what the rest of the program reads under their Windows names.
    writeFile(QStringLiteral("C:\\W\\Plain\\x.jpg"), "x");
    const QByteArray folder = QFile::encodeName(linuxPath(QStringLiteral("C:\\W")));
    const QByteArray odd[] = {"bad\xff", "pu\xef\x80\xba"}; // "\xff", U+F03A
    for (const QByteArray& name : odd) {
        // Made with system calls on raw bytes, because a `QString` path could not carry the lone
        // 0xff byte through to the disk.
        ASSERT_EQ(::mkdir((folder + '/' + name).constData(), 0755), 0) << name.constData();
        const int fd =
            ::open((folder + '/' + name + "/x.jpg").constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const files::WalkedFolder walked(QStringLiteral("C:\\W"));
    // `Plain` and the two odd names: an entry is not dropped because its name is hard to show.
    ASSERT_EQ(walked.subfolders().size(), 3u);
    for (const files::WalkSubfolder& sub : walked.subfolders()) {
        const files::WalkedFolder below(walked, sub);
        const QString path = walked.windowsPath() + u'\\' + sub.name;
        const files::Listing listing = files::listFolder(path);
        EXPECT_TRUE(below.status().ok()) << path.toStdString();
        // Each folder holds just `x.jpg`. Without this count, a walk and a listing that both found
        // nothing would agree in the last check.
        EXPECT_EQ(listing.entries.size(), 1u) << path.toStdString();
        EXPECT_EQ(below.status(), listing.status) << path.toStdString();
        EXPECT_EQ(below.anyPlainFile([](const files::FolderEntry&) { return true; }),
                  !listing.entries.empty())
            << path.toStdString();
    }
    // Qt's own removal of the machine's folder cannot name these.
    for (const QByteArray& name : odd) {
        ::unlink((folder + '/' + name + "/x.jpg").constData());
        ::rmdir((folder + '/' + name).constData());
    }
}

TEST_F(FolderWalkTest, ARootThatIsNoFolderReadsEmpty) {
    writeFile(QStringLiteral("C:\\file.jpg"), "x");
    struct Case {
        const char* path;
        std::uint32_t code;
    };
    // A file in the folder's place has its own code, while a missing folder and a missing drive
    // share one.
    const Case cases[] = {
        {"C:\\file.jpg", host::ERROR_DIRECTORY},
        {"C:\\Nowhere", host::ERROR_PATH_NOT_FOUND},
        {"Q:\\", host::ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        const files::WalkedFolder walked(QString::fromLatin1(c.path));
        EXPECT_EQ(walked.status().code(), c.code) << c.path;
        EXPECT_TRUE(walked.subfolders().empty()) << c.path;
        // The test accepts any file, so false means that none was offered. A walk that failed to
        // open can still be asked for its contents and answers as an empty folder.
        EXPECT_FALSE(walked.anyPlainFile([](const files::FolderEntry&) { return true; }));
    }
}

} // namespace
