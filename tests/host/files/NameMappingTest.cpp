#include "files/NameMapping.h"

#include "TestMachine.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace files = host::files;

class NameMappingTest : public MachineTest {
protected:
    // Writes a file straight into the pictures folder under a Linux name.
    QString writePicture(const QString& linuxName, const QByteArray& bytes) const {
        const QString path = root() + QStringLiteral("/Pictures/") + linuxName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << linuxName.toStdString();
        file.write(bytes);
        return path;
    }
    // The one entry of C:\My Documents, as the program sees it.
    QString listedName() const {
        files::Listing listing = files::listFolder(QStringLiteral("C:\\My Documents\\*.*"));
        EXPECT_TRUE(listing.status.ok());
        EXPECT_EQ(listing.entries.size(), 1u);
        return listing.entries.empty() ? QString() : listing.entries.front().name;
    }
};

TEST_F(NameMappingTest, ForbiddenCharactersStandInThePrivateUseArea) {
    struct Case {
        QString linux;
        QString windows;
    } cases[] = {
        {QStringLiteral("plain.jpg"), QStringLiteral("plain.jpg")},
        {QStringLiteral("<b>.jpg"), QStringLiteral("\uF03Cb\uF03E.jpg")},
        {QStringLiteral("a:b\"c|d?e*f\\g"),
         QStringLiteral("a\uF03Ab\uF022c\uF07Cd\uF03Fe\uF02Af\uF05Cg")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\uF009here")},
        // Other private-use characters are names of their own and stay.
        {QStringLiteral("\uF041\uF100.jpg"), QStringLiteral("\uF041\uF100.jpg")},
    };
    for (const Case& c : cases) {
        const QString windows = files::windowsNameFromLinux(c.linux);
        EXPECT_EQ(windows, c.windows) << c.linux.toStdString();
        EXPECT_TRUE(host::isValidWindowsName(windows)) << c.linux.toStdString();
        EXPECT_EQ(files::linuxNameFromWindows(windows), c.linux) << c.linux.toStdString();
        EXPECT_EQ(files::displayName(QStringLiteral("C:\\Pics\\") + windows),
                  QStringLiteral("C:\\Pics\\") + c.linux);
    }
}

// Every command the program has works on a file whose Linux name Windows
// would refuse, and reaches that file and no other.
TEST_F(NameMappingTest, EveryCommandWorksOnNamesWindowsForbids) {
    const QString names[] = {
        QStringLiteral("<b>bold.jpg"),         QStringLiteral("A&B <i>x.png"),
        QStringLiteral("it's \"quoted\".jpg"), QStringLiteral("a:b|c?d*.gif"),
        QStringLiteral("back\\slash.bmp"),     QStringLiteral("line\nbreak.jpg"),
    };
    QDir().mkpath(linuxPath(QStringLiteral("C:\\Copies")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString linux = writePicture(name, "picture");
        const QString listed = listedName();
        ASSERT_TRUE(host::isValidWindowsName(listed));
        EXPECT_EQ(files::displayName(listed), name);
        const QString path = QStringLiteral("C:\\My Documents\\") + listed;
        EXPECT_EQ(files::windowsPath(linux), path);

        const host::Result<files::FileInfo> info = files::fileInfo(path);
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(info->size, 7);
        EXPECT_TRUE(files::opensForReading(path));
        const host::Result<QByteArray> bytes = files::readFile(path);
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(*bytes, QByteArray("picture"));

        const QString copy = QStringLiteral("C:\\Copies\\") + listed;
        ASSERT_TRUE(files::copyFile(path, copy, files::CopyMode::FailIfExists).ok());
        EXPECT_TRUE(QFileInfo::exists(linuxPath(QStringLiteral("C:\\Copies")) + u'/' + name));
        ASSERT_TRUE(files::deleteFile(copy).ok());

        const QString renamed = QStringLiteral("C:\\My Documents\\renamed ") + listed;
        ASSERT_TRUE(files::moveFile(path, renamed).ok());
        EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/Pictures/renamed ") + name));
        ASSERT_TRUE(files::setReadOnly(renamed, true).ok());
        EXPECT_FALSE(files::deleteFile(renamed).ok());
        ASSERT_TRUE(files::makeWritable(renamed).ok());
        ASSERT_TRUE(files::deleteFile(renamed).ok());
        EXPECT_TRUE(QDir(root() + QStringLiteral("/Pictures")).isEmpty());
    }
}

TEST_F(NameMappingTest, ListingsFollowTheNamesAsTheUserKnowsThem) {
    for (const char* name : {"b.jpg", "<b>.jpg", "A.jpg", "a|b.jpg", "?.jpg"})
        writePicture(QString::fromUtf8(name), "x");
    files::Listing listing = files::listFolder(QStringLiteral("C:\\My Documents\\*.jpg"));
    QStringList shown;
    for (const files::FolderEntry& entry : listing.entries)
        shown << files::displayName(entry.name);
    EXPECT_EQ(shown, (QStringList{"<b>.jpg", "?.jpg", "A.jpg", "a|b.jpg", "b.jpg"}));
}

// A backslash in a Linux name is part of the name: it never climbs out of
// the folder and never names another file.
TEST_F(NameMappingTest, ABackslashInALinuxNameIsNeverASeparator) {
    const QString keywords = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\keywords.ini");
    writeFile(keywords, "File:x\n");
    const QString trap = writePicture(
        QStringLiteral("..\\..\\Program Files\\Orvane\\Albums\\keywords.ini"), "not keywords");
    const QString listed = listedName();
    EXPECT_FALSE(listed.contains(u'\\'));
    const QString path = QStringLiteral("C:\\My Documents\\") + listed;
    const host::Result<QByteArray> bytes = files::readFile(path);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, QByteArray("not keywords"));
    ASSERT_TRUE(files::deleteFile(path).ok());
    EXPECT_FALSE(QFileInfo::exists(trap));
    EXPECT_EQ(readFile(keywords), QByteArray("File:x\n"));
    // Typed by hand, the same text still climbs as a Windows path does.
    EXPECT_EQ(files::linuxPath(QStringLiteral("C:\\My Documents\\..\\..\\x")),
              root() + QStringLiteral("/drive_c/x"));
}
