/*
 * Checks the search for folders that hold pictures: which system folders it passes over, how it
 * joins paths, and what it counts and finds in trees written to the test machine. Most tests go
 * through search(), which first counts the folders below a root and then walks the same root with
 * the same FolderSearch. Both passes call a step function, and the tests compare these calls with
 * the count returned. A few tests walk or ask about a single folder without counting first, so
 * neither may depend on the count.
 */
#include "FolderSearch.h"

#include "BrowserMachine.h"

#include <QDir>
#include <QFile>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct SkipCase {
    const char* path;
    bool skipped;
};

// The cases tell several kinds of match apart. Program Files and WINNT must be the whole path, in
// whatever case, so C:\WINNT2 is kept. C:\Windows counts wherever it occurs in the path, so
// C:\Windows.old is skipped. Below Documents and Settings the user's folder and My Documents are
// kept, while Local Settings is skipped.
TEST(SkipRuleTest, NamesOnlyTheSystemFoldersOfDriveC) {
    const SkipCase cases[] = {
        {"C:\\Program Files", true},
        {"C:\\PROGRAM FILES", true},
        {"C:\\Program Files2", false},
        {"C:\\RECYCLER", true},
        {"C:\\Windows", true},
        {"C:\\Windows\\Web", true},
        {"C:\\Windows.old", true},
        {"C:\\Pictures\\c:\\windows", true}, // "contains", as the rule says
        {"C:\\WINNT", true},
        {"C:\\WINNT2", false},
        {"C:\\WINNT\\system32", false}, // only the folder itself is named
        {"D:\\Windows", false},
        {"D:\\Program Files", false},
        {"C:\\Documents and Settings", false},
        {"C:\\Documents and Settings\\User1", false},
        {"C:\\Documents and Settings\\User1\\Local Settings", true},
        {"C:\\Documents and Settings\\User1\\My Documents\\My Pictures", false},
        {"C:\\Documents and Settings\\User1\\my documents", false},
        {"C:\\Photos", false},
    };
    for (const SkipCase& c : cases)
        EXPECT_EQ(isSkippedFolder(QString::fromLatin1(c.path)), c.skipped) << c.path;
}

// A drive root already ends in a backslash and gets no second one; other folders need one added.
TEST(SkipRuleTest, ChildPathKeepsOneBackslash) {
    EXPECT_EQ(childPath("D:\\", "Photos"), "D:\\Photos");
    EXPECT_EQ(childPath("D:\\Trip", "Day1"), "D:\\Trip\\Day1");
}

// While it lives, this thread reads folders by their permission bits, even
// as root: the capabilities that pass over them are set aside (a thread's
// own, so the rest of the process keeps them).
class ReadingByPermissions {
public:
    // Reads the thread's capabilities, clears the two that override file permissions in a copy,
    // and sets that copy. Only the effective bits are cleared: the permitted ones stay, and they
    // are what lets the destructor raise the effective bits again.
    ReadingByPermissions() {
        held_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Version 3 of the interface splits the bits over two 32-bit elements; both of these
        // capabilities lie in the first.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // If reading failed, nothing is set: saved_ would then be no true state to come back to.
        held_ = held_ && ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    // Puts the saved state back only if it was really changed. This has to happen on the thread
    // that made the object, as the calls act on the calling thread.
    ~ReadingByPermissions() {
        if (held_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    // To be asked before relying on permission bits: when false, root would still read everything.
    bool held() const { return held_; }

private:
    // The 0 is the process id and stands for the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool held_ = false;
};

class FolderSearchTest : public BrowserMachine {
protected:
    // The content does not matter, as jpegsOnly() goes by the name; only its length of 20 bytes
    // plays a part, in the test that matches by size.
    void picture(const QString& path) { writeFile(path, "not really a picture"); }
    // A link at `link` (Windows path, its parent must exist) to `target`.
    void link(const QString& link, const QString& target) {
        // Only the parent is turned into a Linux path, and the link's own name is added to it:
        // D:\A\self becomes the folder of D:\A plus "/self". A failed ASSERT leaves this helper
        // but not the calling test.
        ASSERT_EQ(::symlink(QFile::encodeName(linuxPath(target)).constData(),
                            QFile::encodeName(linuxPath(link.section(u'\\', 0, -2)) + u'/' +
                                              link.section(u'\\', -1))
                                .constData()),
                  0);
    }

    static PictureMatcher jpegsOnly() {
        return [](const QString& path, const host::files::FolderEntry&) {
            return path.toLower().endsWith(QStringLiteral(".jpg"));
        };
    }

    struct Result {
        int counted = 0;
        int countSteps = 0;
        int walkSteps = 0;
        QStringList found;
    };
    // Runs both passes on one FolderSearch in the order count, then walk, and keeps the folders in
    // the order they were reported.
    static Result search(const QString& root, PictureMatcher matcher = jpegsOnly()) {
        FolderSearch search(std::move(matcher));
        Result result;
        result.counted = search.countFolders(root, [&] { ++result.countSteps; });
        const int reported = search.scanFolders(
            root, [&] { ++result.walkSteps; }, [&](const QString& f) { result.found << f; });
        // The walk's return value must be the number of folders it handed to the callback.
        EXPECT_EQ(reported, result.found.size());
        return result;
    }
};

TEST_F(FolderSearchTest, DriveRootIsNeverAnEntryItself) {
    picture("D:\\loose.jpg");
    picture("D:\\Photos\\a.jpg");
    const Result result = search("D:\\");
    EXPECT_EQ(result.found, QStringList{"D:\\Photos"});
    // The root is not counted either: only Photos is.
    EXPECT_EQ(result.counted, 1);
}

// This rule is for the root of the search. A folder further down is listed along with its
// subfolders, as D:\a and D:\a\deep\er are in the next test.
TEST_F(FolderSearchTest, FolderStandsForItselfOnlyWhenNothingBelowHoldsPictures) {
    picture("D:\\Trip\\a.jpg");
    picture("D:\\Trip\\Day1\\b.jpg");
    EXPECT_EQ(search("D:\\Trip").found, QStringList{"D:\\Trip\\Day1"});

    // Day1 still exists but is empty now, so Trip's own picture counts again.
    QFile::remove(linuxPath("D:\\Trip\\Day1\\b.jpg"));
    EXPECT_EQ(search("D:\\Trip").found, QStringList{"D:\\Trip"});
}

TEST_F(FolderSearchTest, FoldersComeBeforeTheirSubfoldersInNameOrder) {
    picture("D:\\b\\1.jpg");
    picture("D:\\B2\\x\\1.jpg");
    picture("D:\\a\\deep\\er\\1.jpg");
    picture("D:\\a\\1.JPG");
    folder("D:\\empty\\also empty");
    picture("D:\\c\\notes.txt");
    const Result result = search("D:\\");
    // The order ignores case: by plain character codes B2 would come before a. D:\a\deep and D:\B2
    // hold no picture themselves and are left out, and 1.JPG matches in spite of its capitals.
    EXPECT_EQ(result.found, (QStringList{"D:\\a", "D:\\a\\deep\\er", "D:\\b", "D:\\B2\\x"}));
    // a, a\deep, a\deep\er, b, B2, B2\x, c, empty, empty\also empty
    EXPECT_EQ(result.counted, 9);
    EXPECT_EQ(result.countSteps, 9);
    EXPECT_EQ(result.walkSteps, 9);
}

TEST_F(FolderSearchTest, OnlyPlainFilesThatMatchCount) {
    picture("D:\\Pics\\holiday.jpg\\inside.txt"); // a folder named like a picture
    picture("D:\\Pics\\readme.txt");
    EXPECT_TRUE(search("D:\\").found.isEmpty());

    // This matcher looks at the size alone: readme.txt has 20 bytes and fails, big.jpg has 200 and
    // passes.
    FolderSearch onlyBig([](const QString&, const host::files::FolderEntry& entry) {
        return entry.size > 100; // the listing's own entry reaches the matcher
    });
    EXPECT_FALSE(onlyBig.folderHasPictures("D:\\Pics"));
    writeFile("D:\\Pics\\big.jpg", QByteArray(200, 'x'));
    // The same object said no a moment ago, so the folder must be looked at afresh on each call.
    EXPECT_TRUE(onlyBig.folderHasPictures("D:\\Pics"));
}

TEST_F(FolderSearchTest, MissingRootFindsNothing) {
    const Result result = search("D:\\Nowhere");
    EXPECT_TRUE(result.found.isEmpty());
    EXPECT_EQ(result.counted, 0);
    FolderSearch search(jpegsOnly());
    EXPECT_FALSE(search.folderHasPictures("D:\\Nowhere"));
    EXPECT_FALSE(search.folderHasPictures("Q:\\"));
}

TEST_F(FolderSearchTest, LinksThatLoopAreEnteredOnce) {
    picture("D:\\A\\a.jpg");
    picture("D:\\A\\Sub\\s.jpg");
    link("D:\\A\\Sub\\up", "D:\\A"); // back to its grandparent
    link("D:\\A\\self", "D:\\A");    // to its parent
    link("D:\\B", "D:\\A\\Sub");     // a second way into a folder already met
    link("D:\\A\\top", "D:\\");      // to the drive root itself
    const Result result = search("D:\\");
    // D:\B leads to s.jpg as well, but its folder is already reported as D:\A\Sub and must not
    // appear under a second name.
    EXPECT_EQ(result.found, (QStringList{"D:\\A", "D:\\A\\Sub"}));
    // A, A\self, A\Sub, A\Sub\up, A\top, B: every entry is met and counted
    // once, none of the links is entered.
    EXPECT_EQ(result.counted, 6);
    EXPECT_EQ(result.walkSteps, 6);
}

TEST_F(FolderSearchTest, CountIncludesSkippedFoldersButNothingBelowThem) {
    picture("C:\\WINDOWS\\Web\\wall.jpg");
    picture("C:\\Program Files\\Orvane\\cat.jpg");
    picture("C:\\Photos\\p.jpg");
    const Result result = search("C:\\");
    EXPECT_TRUE(result.found.contains("C:\\Photos"));
    for (const QString& found : result.found) {
        EXPECT_FALSE(found.startsWith("C:\\WINDOWS", Qt::CaseInsensitive)) << found.toStdString();
        EXPECT_FALSE(found.startsWith("C:\\Program Files", Qt::CaseInsensitive))
            << found.toStdString();
    }
    // Skipped folders take a step in both passes too, so the walk makes as many steps as the count
    // announced.
    EXPECT_EQ(result.countSteps, result.counted);
    EXPECT_EQ(result.walkSteps, result.counted);

    FolderSearch search(jpegsOnly());
    const int topLevel = int(host::files::listFolder("C:\\").entries.size());
    // An empty step function is allowed. The count is taken before and after three nested folders
    // are added below WINDOWS, and must not change.
    const int withWindows = search.countFolders("C:\\", {});
    folder("C:\\WINDOWS\\One\\More\\Below");
    EXPECT_EQ(search.countFolders("C:\\", {}), withWindows);
    EXPECT_GE(withWindows, topLevel);
}

TEST_F(FolderSearchTest, AnUnreadableFolderIsCountedAndHoldsNothing) {
    picture("D:\\A\\a.jpg");
    picture("D:\\Locked\\Inner\\x.jpg"); // neither listed nor entered
    picture("D:\\NamesOnly\\p.jpg");     // listed, but no entry looked at
    picture("D:\\NamesOnly\\Sub\\q.jpg");
    picture("D:\\PassThrough\\r.jpg"); // entered, not listed
    // Read permission lets a folder's names be listed, execute permission lets its entries be
    // reached. The three modes lack both, the second and the first.
    const struct {
        const char* folder;
        mode_t mode;
    } locks[] = {{"D:\\Locked", 0}, {"D:\\NamesOnly", 0444}, {"D:\\PassThrough", 0111}};
    // The modes are set only after the whole tree is written, since an ordinary user could not
    // create files in these folders afterwards.
    for (const auto& lock : locks)
        ASSERT_EQ(::chmod(QFile::encodeName(linuxPath(lock.folder)).constData(), lock.mode), 0);
    Result result;
    Result walkOnly;
    {
        // Lives only in this block, so the thread has its full rights back before the modes are
        // restored below.
        ReadingByPermissions asAUser;
        ASSERT_TRUE(asAUser.held());
        result = search("D:\\");
        FolderSearch search(jpegsOnly());
        // A second walk by a fresh object without a count, to show that it gets past the locked
        // folders on its own as well.
        search.scanFolders("D:\\", {}, [&](const QString& f) { walkOnly.found << f; });
        for (const auto& lock : locks)
            EXPECT_FALSE(search.folderHasPictures(lock.folder)) << lock.folder;
    }
    // Makes the folders usable again, so that an ordinary user can clear the tree away.
    for (const auto& lock : locks)
        ::chmod(QFile::encodeName(linuxPath(lock.folder)).constData(), 0755);
    EXPECT_EQ(result.found, QStringList{"D:\\A"});
    EXPECT_EQ(walkOnly.found, result.found);
    // A, Locked, NamesOnly, PassThrough: what lies in them is never reached.
    EXPECT_EQ(result.counted, 4);
    EXPECT_EQ(result.walkSteps, 4);
}

TEST_F(FolderSearchTest, MyDocumentsReachesTheUsersPictures) {
    // C:\My Documents is the user's pictures folder on this machine.
    writeFile("C:\\My Documents\\Summer\\beach.jpg", "x");
    // Only this folder is looked for, as the drive may hold other folders with pictures.
    EXPECT_TRUE(search("C:\\").found.contains("C:\\My Documents\\Summer"));
}

TEST_F(FolderSearchTest, WalkWithoutCountListsForItself) {
    picture("D:\\X\\1.jpg");
    FolderSearch search(jpegsOnly());
    QStringList found;
    // Nothing was counted before, so the walk has to read the tree itself; it also has to manage
    // without a step function.
    search.scanFolders("D:\\", {}, [&](const QString& f) { found << f; });
    EXPECT_EQ(found, QStringList{"D:\\X"});
}

} // namespace
