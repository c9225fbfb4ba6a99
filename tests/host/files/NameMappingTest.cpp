#include "files/NameMapping.h"

#include "TestMachine.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>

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

// Names as bytes, each with the Windows name a listing gives it and what
// the user is shown of it.
struct ByteNameCase {
    const char* what;
    QByteArray linux;
    QString windows;
    QString shown;
};

const ByteNameCase kByteNames[] = {
    {"a byte that is no UTF-8", "\xff.jpg", QStringLiteral("\uF0FF.jpg"),
     QStringLiteral("\uFFFD.jpg")},
    {"another one", "\xfe.jpg", QStringLiteral("\uF0FE.jpg"), QStringLiteral("\uFFFD.jpg")},
    {"a real U+FFFD", "\xef\xbf\xbd.jpg", QStringLiteral("\uFFFD.jpg"),
     QStringLiteral("\uFFFD.jpg")},
    {"an overlong slash", "\xc0\xaf.jpg", QStringLiteral("\uF0C0\uF0AF.jpg"),
     QStringLiteral("\uFFFD\uFFFD.jpg")},
    {"an overlong of three bytes", "\xe0\x80\xaf", QStringLiteral("\uF0E0\uF080\uF0AF"),
     QStringLiteral("\uFFFD\uFFFD\uFFFD")},
    {"a lone continuation byte", "a\x80", QStringLiteral("a\uF080"), QStringLiteral("a\uFFFD")},
    {"a sequence cut short", "\xe2\x82.jpg", QStringLiteral("\uF0E2\uF082.jpg"),
     QStringLiteral("\uFFFD\uFFFD.jpg")},
    {"a surrogate in UTF-8", "\xed\xa0\x80", QStringLiteral("\uF0ED\uF0A0\uF080"),
     QStringLiteral("\uFFFD\uFFFD\uFFFD")},
    {"past U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral("\uF0F4\uF090\uF080\uF080"),
     QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
    // A name holding a stand-in itself is written through its bytes, so it
    // never reads back as the character the stand-in means.
    {"a real U+F03A",
     "a\xef\x80\xba"
     "b",
     QStringLiteral("a\uF0EF\uF080\uF0BAb"), QStringLiteral("a\uF03Ab")},
    {"a real U+F0FF", "\xef\x83\xbf.jpg", QStringLiteral("\uF0EF\uF083\uF0BF.jpg"),
     QStringLiteral("\uF0FF.jpg")},
    {"a forbidden character and a bad byte", "a:\xff", QStringLiteral("a\uF03A\uF0FF"),
     QStringLiteral("a:\uFFFD")},
    {"UTF-8 of two and four bytes", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.jpg",
     QStringLiteral("\u00E9t\u00E9 \U0001F600.jpg"),
     QStringLiteral("\u00E9t\u00E9 \U0001F600.jpg")},
};

TEST_F(NameMappingTest, EveryByteNameHasOneWindowsNameThatLeadsBackToIt) {
    for (const ByteNameCase& c : kByteNames) {
        SCOPED_TRACE(c.what);
        const QString linux = files::decodeLinuxName(c.linux);
        EXPECT_EQ(files::encodeLinuxName(linux), c.linux);
        const QString windows = files::windowsNameFromLinux(linux);
        EXPECT_EQ(windows, c.windows);
        EXPECT_TRUE(host::isValidWindowsName(windows));
        EXPECT_EQ(files::linuxNameFromWindows(windows), linux);
        EXPECT_EQ(files::displayName(QStringLiteral("C:\\Pics\\") + windows),
                  QStringLiteral("C:\\Pics\\") + c.shown);
        // The name a copy is given for other programs shows the same, and
        // they can take it.
        const QString asShown = files::nameAsShown(windows);
        EXPECT_TRUE(host::isValidWindowsName(asShown));
        EXPECT_EQ(files::displayName(asShown), c.shown);
        EXPECT_TRUE(QByteArrayView(files::encodeLinuxName(files::linuxNameFromWindows(asShown)))
                        .isValidUtf8());
    }
}

// Every name of up to four bytes of an alphabet that holds the pieces of
// every kind of sequence (good and bad leads, continuations, the stand-ins'
// own bytes): its text leads back to its bytes, and no two names share one
// Windows name.
TEST_F(NameMappingTest, NoTwoByteNamesShareAWindowsName) {
    const char alphabet[] = {'a',        ':',        char(0x80), char(0x83), char(0x90), char(0xA0),
                             char(0xBA), char(0xBF), char(0xC0), char(0xC3), char(0xE0), char(0xED),
                             char(0xEF), char(0xF0), char(0xF4), char(0xFF)};
    const int letters = int(sizeof alphabet);
    QSet<QString> windowsNames;
    int names = 0;
    for (int length = 1; length <= 4; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= letters;
        for (int n = 0; n < count; ++n) {
            QByteArray name;
            for (int i = 0, rest = n; i < length; ++i, rest /= letters)
                name.append(alphabet[rest % letters]);
            const QString linux = files::decodeLinuxName(name);
            ASSERT_EQ(files::encodeLinuxName(linux), name) << name.toHex().constData();
            const QString windows = files::windowsNameFromLinux(linux);
            ASSERT_TRUE(host::isValidWindowsName(windows)) << name.toHex().constData();
            ASSERT_EQ(files::linuxNameFromWindows(windows), linux) << name.toHex().constData();
            windowsNames.insert(windows);
            ++names;
        }
    }
    EXPECT_EQ(windowsNames.size(), names);
}

// Every name of the table is a file of its own to every command, the
// three that all show as "\uFFFD.jpg" among them, found in any case, and a
// name made from one of them names its bytes.
TEST_F(NameMappingTest, NamesThatShowAlikeAreStillTheirOwnFiles) {
    const QString folder = QStringLiteral("C:\\My Documents\\");
    for (const ByteNameCase& c : kByteNames)
        writeNamedFile(folder, c.linux, "bytes of " + c.linux);
    const files::Listing listing = files::listFolder(folder + QStringLiteral("*.*"));
    ASSERT_TRUE(listing.status.ok());
    ASSERT_EQ(listing.entries.size(), std::size(kByteNames));
    const QString copies = QStringLiteral("C:\\Copies\\");
    ASSERT_TRUE(files::createFolder(copies).ok());
    for (const ByteNameCase& c : kByteNames) {
        SCOPED_TRACE(c.what);
        const auto listed =
            std::find_if(listing.entries.begin(), listing.entries.end(),
                         [&](const files::FolderEntry& entry) { return entry.name == c.windows; });
        ASSERT_NE(listed, listing.entries.end());
        const QString path = folder + c.windows;
        const host::Result<QByteArray> bytes = files::readFile(path);
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(*bytes, "bytes of " + c.linux);
        // Looked up in another case, through the folder's kept names.
        const host::Result<QByteArray> upper = files::readFile(folder + c.windows.toUpper());
        ASSERT_TRUE(upper.ok());
        EXPECT_EQ(*upper, "bytes of " + c.linux);
        // A copy takes a name of the same bytes.
        ASSERT_TRUE(files::copyFile(path, copies + QStringLiteral("1_") + c.windows,
                                    files::CopyMode::FailIfExists)
                        .ok());
        const QByteArray copied = QFile::encodeName(root()) + "/drive_c/Copies/1_" + c.linux;
        struct stat st;
        EXPECT_EQ(::stat(copied.constData(), &st), 0);
        EXPECT_EQ(qint64(st.st_size), qint64(9 + c.linux.size()));
        EXPECT_EQ(files::writeNewFile(path, "another").code(), host::ERROR_FILE_EXISTS);
        ASSERT_TRUE(files::deleteFile(path).ok());
        EXPECT_FALSE(files::exists(path));
    }
    EXPECT_TRUE(files::listFolder(folder + QStringLiteral("*.*")).entries.empty());
}

// The bytes of "é" spelled by stand-ins of bytes name no file, or two texts
// would reach one file; what a listing gives is refused nowhere.
TEST_F(NameMappingTest, ASecondSpellingOfANameIsRefused) {
    writeNamedFile(QStringLiteral("C:\\Pics"), "\xc3\xa9.jpg", "e");
    writeNamedFile(QStringLiteral("C:\\Pics"), "\xef\x80\xba.jpg", "stand-in");
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("\u00E9.jpg"), true},
        {QStringLiteral("\uF0C3\uF0A9.jpg"), false},
        {QStringLiteral("\uF0EF\uF080\uF0BA.jpg"), true},  // the listed form of a real U+F03A
        {QStringLiteral("\uF0EF\uF0BF\uF0BD.jpg"), false}, // U+FFFD spelled by its bytes
        {QStringLiteral("\uF0C3.jpg"), true},              // a lone lead byte spells nothing else
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(host::isValidWindowsName(c.name), c.valid);
        const host::Result<files::FileInfo> info =
            files::fileInfo(QStringLiteral("C:\\Pics\\") + c.name);
        if (!c.valid) {
            EXPECT_EQ(info.status().code(), host::ERROR_INVALID_NAME);
        }
    }
    EXPECT_TRUE(files::exists(QStringLiteral("C:\\Pics\\\u00E9.jpg")));
    EXPECT_TRUE(files::exists(QStringLiteral("C:\\Pics\\\uF0EF\uF080\uF0BA.jpg")));
}

// Qt and other programs take paths as text: a path whose bytes are no UTF-8
// is not handed to them, where it would name another file.
TEST_F(NameMappingTest, OnlyPathsThatAreTextAreHandedOnAsText) {
    writeNamedFile(QStringLiteral("C:\\Pics"), "\xef\x83\xbf.jpg", "real U+F0FF");
    writeNamedFile(QStringLiteral("C:\\Pics"), "\xff.jpg", "byte");
    const QString pics = root() + QStringLiteral("/drive_c/Pics/");
    EXPECT_EQ(files::linuxPath(QStringLiteral("C:\\Pics\\\uF0EF\uF083\uF0BF.jpg")),
              pics + QStringLiteral("\uF0FF.jpg"));
    EXPECT_EQ(files::linuxPath(QStringLiteral("C:\\Pics\\\uF0FF.jpg")), QString());
    EXPECT_EQ(files::windowsPath(pics + QStringLiteral("\uF0FF.jpg")),
              QStringLiteral("C:\\Pics\\\uF0EF\uF083\uF0BF.jpg"));
}
