#include "files/FolderNameIndex.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>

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
