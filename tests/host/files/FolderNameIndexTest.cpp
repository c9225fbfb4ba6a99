#include "files/FolderNameIndex.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>
#include <set>

namespace files = host::files;

class FolderNameIndexTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_ = linuxPath(QStringLiteral("C:\\Pics"));
        QDir().mkpath(folder_);
    }
    // Made, renamed and removed with Linux calls, as another program would.
    void make(const QString& name) const {
        QFile file(folder_ + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    void rename(const QString& from, const QString& to) const {
        ASSERT_TRUE(QFile::rename(folder_ + u'/' + from, folder_ + u'/' + to));
    }
    void remove(const QString& name) const { ASSERT_TRUE(QFile::remove(folder_ + u'/' + name)); }
    // The Linux name the program's Windows name reaches in C:\Pics.
    QString reached(const QString& windowsName) const {
        const QString linux = files::linuxPath(QStringLiteral("C:\\Pics\\") + windowsName);
        return linux.mid(folder_.size() + 1);
    }
    QString folder_;
};

TEST_F(FolderNameIndexTest, TakesTheFirstListedEntryThatMatchesIgnoringCase) {
    for (const char* name : {"Readme.TXT", "abc", "ABC", "Abc", "\xc3\x84rger.jpg", "\xce\xa3.png"})
        make(QString::fromUtf8(name));
    struct Case {
        const char* asked;
        const char* reached;
    } cases[] = {
        {"readme.txt", "Readme.TXT"},
        {"Readme.TXT", "Readme.TXT"}, // the exact name
        {"aBC", "ABC"},               // of several, the first the listing shows
        {"abc", "abc"},               // an exact name wins over the others
        {"\xc3\xa4RGER.JPG", "\xc3\x84rger.jpg"},
        {"\xcf\x82.PNG", "\xce\xa3.png"}, // final sigma folds like capital sigma
        {"missing.jpg", "missing.jpg"},   // nothing matches: the name as it was asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(reached(QString::fromUtf8(c.asked)), QString::fromUtf8(c.reached)) << c.asked;

    files::Listing listing = files::listFolder(QStringLiteral("C:\\Pics"));
    QString firstAbc;
    for (const files::FolderEntry& entry : listing.entries) {
        if (firstAbc.isEmpty() &&
            entry.name.compare(QStringLiteral("abc"), Qt::CaseInsensitive) == 0)
            firstAbc = entry.name;
    }
    EXPECT_EQ(reached(QStringLiteral("aBc")), firstAbc);
}

TEST_F(FolderNameIndexTest, SeesChangesMadeBehindItsBack) {
    make(QStringLiteral("first.jpg"));
    EXPECT_EQ(reached(QStringLiteral("FIRST.JPG")), QStringLiteral("first.jpg"));
    ASSERT_GE(files::keptFolderIndexCount(), 1);

    make(QStringLiteral("New.jpg"));
    EXPECT_EQ(reached(QStringLiteral("new.JPG")), QStringLiteral("New.jpg"));
    rename(QStringLiteral("New.jpg"), QStringLiteral("Other.JPG"));
    EXPECT_EQ(reached(QStringLiteral("new.jpg")), QStringLiteral("new.jpg"));
    EXPECT_EQ(reached(QStringLiteral("other.jpg")), QStringLiteral("Other.JPG"));
    remove(QStringLiteral("Other.JPG"));
    EXPECT_EQ(reached(QStringLiteral("other.jpg")), QStringLiteral("other.jpg"));

    // A second entry of the same folded name comes before the first one.
    make(QStringLiteral("abc"));
    EXPECT_EQ(reached(QStringLiteral("aBc")), QStringLiteral("abc"));
    make(QStringLiteral("ABC"));
    EXPECT_EQ(reached(QStringLiteral("aBc")), QStringLiteral("ABC"));
    remove(QStringLiteral("ABC"));
    EXPECT_EQ(reached(QStringLiteral("aBc")), QStringLiteral("abc"));

    // The folder itself replaced by another of the same name.
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    make(QStringLiteral("Fresh.jpg"));
    EXPECT_EQ(reached(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(reached(QStringLiteral("FRESH.jpg")), QStringLiteral("Fresh.jpg"));
}

TEST_F(FolderNameIndexTest, FilesMadeThroughTheProgramAreFoundAtOnce) {
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("Picture %1.JPG").arg(i);
        ASSERT_TRUE(files::replaceFile(QStringLiteral("C:\\Pics\\") + name, "x").ok());
        EXPECT_EQ(reached(name.toLower()), name);
    }
}

// The kept names are held to a budget: folders used longest ago give way,
// a folder too large for the budget by itself is read afresh each time, and
// none of this changes what a lookup finds.
TEST_F(FolderNameIndexTest, AFullBudgetForgetsOldFoldersButLookupsStayRight) {
    struct BudgetGuard {
        std::size_t before;
        ~BudgetGuard() { files::setFolderIndexBudget(before); }
    } restore{files::setFolderIndexBudget(24 * 1024)};
    // Five folders of 300 names of 16 bytes or less (about 9 KB kept each):
    // no more than two fit the budget together. The huge folder's names
    // (about 40 KB) do not fit it even alone.
    for (int f = 0; f < 5; ++f) {
        const QString folder = linuxPath(QStringLiteral("C:\\Many %1").arg(f));
        QDir().mkpath(folder);
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(QFile(folder + QStringLiteral("/Photo %1-%2.JPG").arg(f).arg(i))
                            .open(QIODevice::WriteOnly));
    }
    const QString huge = linuxPath(QStringLiteral("C:\\Huge"));
    QDir().mkpath(huge);
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(QFile(huge + QStringLiteral("/Big %1.JPG").arg(i)).open(QIODevice::WriteOnly));

    for (int round = 0; round < 3; ++round) {
        for (int f = 0; f < 5; ++f) {
            const QString folder = QStringLiteral("C:\\Many %1\\").arg(f);
            const int i = (round * 37 + f * 11) % 300;
            EXPECT_EQ(QFileInfo(files::linuxPath(folder +
                                                 QStringLiteral("photo %1-%2.jpg").arg(f).arg(i)))
                          .fileName(),
                      QStringLiteral("Photo %1-%2.JPG").arg(f).arg(i));
            EXPECT_EQ(QFileInfo(files::linuxPath(folder + QStringLiteral("new.jpg"))).fileName(),
                      QStringLiteral("new.jpg"));
            EXPECT_LE(files::keptFolderIndexBytes(), 24u * 1024);
        }
        EXPECT_EQ(QFileInfo(files::linuxPath(QStringLiteral("C:\\Huge\\BIG 2999.jpg"))).fileName(),
                  QStringLiteral("Big 2999.JPG"));
        EXPECT_EQ(QFileInfo(files::linuxPath(QStringLiteral("C:\\Huge\\big 3000.jpg"))).fileName(),
                  QStringLiteral("big 3000.jpg"));
        EXPECT_LE(files::keptFolderIndexBytes(), 24u * 1024);
    }
    EXPECT_GE(files::keptFolderIndexCount(), 1);
    EXPECT_LE(files::keptFolderIndexCount(), 2);

    // A budget made smaller lets go of what no longer fits.
    files::setFolderIndexBudget(0);
    EXPECT_EQ(files::keptFolderIndexCount(), 0);
    EXPECT_EQ(files::keptFolderIndexBytes(), 0u);
    EXPECT_EQ(reached(QStringLiteral("NONE.JPG")), QStringLiteral("NONE.JPG"));
}

// Names come and go in a kept folder (the bytes of removed names are
// reclaimed along the way): a lookup finds exactly what the folder holds.
TEST_F(FolderNameIndexTest, ManyChangesLeaveTheKeptNamesTrue) {
    std::set<QString> present;
    EXPECT_EQ(reached(QStringLiteral("seed")), QStringLiteral("seed")); // keeps the folder
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        const QString name = QStringLiteral("Name %1.Jpg").arg(random() % 400);
        if (present.count(name)) {
            remove(name);
            present.erase(name);
        } else {
            make(name);
            present.insert(name);
        }
        if (step % 50 == 0) {
            const QString asked = QStringLiteral("name %1.JPG").arg(random() % 400);
            const QString expected = QStringLiteral("Name %1.Jpg").arg(asked.mid(5).chopped(4));
            EXPECT_EQ(reached(asked), present.count(expected) ? expected : asked) << step;
        }
    }
    for (int i = 0; i < 400; ++i) {
        const QString name = QStringLiteral("Name %1.Jpg").arg(i);
        const QString asked = name.toUpper();
        EXPECT_EQ(reached(asked), present.count(name) ? name : asked);
    }
    EXPECT_GE(files::keptFolderIndexCount(), 1);
}

TEST_F(FolderNameIndexTest, TenThousandNamesTakeUnderHalfAMegabyte) {
    const std::size_t before = files::keptFolderIndexBytes();
    for (int i = 0; i < 10000; ++i)
        make(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar(u'0')));
    EXPECT_EQ(reached(QStringLiteral("img_09999.jpg")), QStringLiteral("IMG_09999.JPG"));
    const std::size_t taken = files::keptFolderIndexBytes() - before;
    EXPECT_GT(taken, 10000u * 14);
    EXPECT_LT(taken, 512u * 1024);
}

// A file about to be made is looked up in its folder's kept names alone, or
// in the folder's listing when they cannot be kept: either way a name in
// another case reaches the entry that is there, so nothing is made beside it.
TEST_F(FolderNameIndexTest, NewFilesLandOnTheEntriesThatAreThereInAnotherCase) {
    make(QStringLiteral("Photo.JPG"));
    QDir().mkpath(folder_ + QStringLiteral("/Sub"));
    const QString source = writeFile(QStringLiteral("C:\\source.jpg"), "bytes");
    struct BudgetGuard {
        std::size_t before;
        ~BudgetGuard() { files::setFolderIndexBudget(before); }
    } restore{files::setFolderIndexBudget(std::size_t(64) << 20)};
    for (const std::size_t budget : {std::size_t(64) << 20, std::size_t(0)}) {
        files::setFolderIndexBudget(budget);
        const std::string which = budget == 0 ? "names not kept" : "names kept";
        EXPECT_EQ(files::copyFile(source, QStringLiteral("C:\\Pics\\photo.jpg"),
                                  files::CopyMode::FailIfExists)
                      .code(),
                  host::ERROR_FILE_EXISTS)
            << which;
        EXPECT_EQ(files::createFolder(QStringLiteral("C:\\Pics\\SUB")).code(),
                  host::ERROR_ALREADY_EXISTS)
            << which;
        const QString fresh = QStringLiteral("Fresh %1.Jpg").arg(budget);
        ASSERT_TRUE(files::copyFile(source, QStringLiteral("C:\\PICS\\") + fresh,
                                    files::CopyMode::FailIfExists)
                        .ok())
            << which;
        EXPECT_TRUE(QFile::exists(folder_ + u'/' + fresh)) << which;
        EXPECT_EQ(files::copyFile(source, QStringLiteral("C:\\Pics\\") + fresh.toUpper(),
                                  files::CopyMode::FailIfExists)
                      .code(),
                  host::ERROR_FILE_EXISTS)
            << which;
    }
    EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}
