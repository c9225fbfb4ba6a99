/*
 * Checks how Windows paths are normalised and how they map to Linux paths and back. Tables of
 * paths go straight through normaliseWindowsPath, while the mapping tests put files under root()
 * and ask linuxPath, windowsPath or the shared DriveMap. A test that needs more drives writes
 * root()/drives.ini and calls reload, since writing the file alone changes no letter. The mount
 * test also swaps in a mount table of its own and puts /dev/null back at its end.
 */
#include "files/DriveMap.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using host::DriveMap;
using host::DriveType;
namespace files = host::files;

class DriveMapTest : public MachineTest {};

TEST_F(DriveMapTest, NormalisesWindowsPaths) {
    // The current folder supplies what the path lacks: with `D:\Trip`, `pics\a.jpg` gets drive and
    // folder but `\x.jpg` only the drive. `D:x.jpg` names another drive than the current
    // `C:\Work`, so it starts at the root of D:.
    struct Case {
        const char* path;
        const char* current;
        const char* expected;
        std::uint32_t error;
    } cases[] = {
        {"c:\\Program Files\\Orvane\\", "C:\\", "C:\\Program Files\\Orvane", 0},
        {"C:/a/b/../c", "C:\\", "C:\\a\\c", 0},
        {"C:\\..\\..\\etc", "C:\\", "C:\\etc", 0}, // never above the drive root
        {"pics\\a.jpg", "D:\\Trip", "D:\\Trip\\pics\\a.jpg", 0},
        {"\\x.jpg", "D:\\Trip", "D:\\x.jpg", 0},
        {"D:x.jpg", "C:\\Work", "D:\\x.jpg", 0},
        {"C:\\a\\b?.jpg", "C:\\", "", host::ERROR_INVALID_NAME},
        {"C:\\a:b.jpg", "C:\\", "", host::ERROR_INVALID_NAME},
        {"\\\\server\\share\\x", "C:\\", "", host::ERROR_BAD_PATHNAME},
        {"1:\\x", "C:\\", "", host::ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        host::NormalisedPath n =
            host::normaliseWindowsPath(QString::fromUtf8(c.path), QString::fromUtf8(c.current));
        EXPECT_EQ(n.status.code(), c.error) << c.path;
        // A refused path has no text to compare, so the empty expected strings in the failing rows
        // are placeholders.
        if (c.error == 0) {
            EXPECT_EQ(n.text().toStdString(), c.expected) << c.path;
        }
    }
    // Three characters of drive and 260 letters make 263; each character is valid, so length alone
    // causes the refusal.
    const QString longPath = QStringLiteral("C:\\") + QString(260, u'a');
    EXPECT_EQ(host::normaliseWindowsPath(longPath, QStringLiteral("C:\\")).status.code(),
              host::ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(DriveMapTest, DriveCAndZAndMyDocuments) {
    const QString c = files::linuxPath(QStringLiteral("C:\\"));
    EXPECT_EQ(c, root() + QStringLiteral("/drive_c"));
    EXPECT_TRUE(QFileInfo(c).isDir());
    EXPECT_EQ(files::linuxPath(QStringLiteral("Z:\\etc\\hostname")),
              QStringLiteral("/etc/hostname"));
    // My Documents is a link out of drive_c, which is why a path below Pictures can have a C:
    // form.
    EXPECT_EQ(QFileInfo(c + QStringLiteral("/My Documents")).symLinkTarget(),
              root() + QStringLiteral("/Pictures"));
    // A letter without a drive gives an empty string, which callers have to test for.
    EXPECT_TRUE(files::linuxPath(QStringLiteral("Q:\\x")).isEmpty());
}

TEST_F(DriveMapTest, ComponentsMatchIgnoringCase) {
    // The disk holds WINDOWS and system in this spelling; lookups in other cases must return the
    // spelling on disk, as Linux would not find another.
    writeFile(QStringLiteral("C:\\WINDOWS\\system\\a.txt"), "x");
    EXPECT_EQ(files::linuxPath(QStringLiteral("C:\\Windows\\System\\A.TXT")),
              root() + QStringLiteral("/drive_c/WINDOWS/system/a.txt"));
    // A component that does not exist keeps the case it was given.
    EXPECT_EQ(files::linuxPath(QStringLiteral("c:\\windows\\Desktop\\x.lnk")),
              root() + QStringLiteral("/drive_c/WINDOWS/Desktop/x.lnk"));
}

TEST_F(DriveMapTest, WindowsFormPicksTheMostSpecificDrive) {
    // Everything here also lies below the Linux root, so Z: would fit each path; the drive or link
    // that covers more of the path wins.
    EXPECT_EQ(files::windowsPath(root() + QStringLiteral("/drive_c/Program Files")),
              QStringLiteral("C:\\Program Files"));
    EXPECT_EQ(files::windowsPath(root() + QStringLiteral("/Pictures/beach.jpg")),
              QStringLiteral("C:\\My Documents\\beach.jpg"));
    EXPECT_EQ(files::windowsPath(QStringLiteral("/usr/share")), QStringLiteral("Z:\\usr\\share"));
    // The root keeps its backslash, because `Z:` alone would not name a folder.
    EXPECT_EQ(files::windowsPath(QStringLiteral("/")), QStringLiteral("Z:\\"));
}

TEST_F(DriveMapTest, RemovableVolumesGetTheLowestFreeLetter) {
    const QString card = root() + QStringLiteral("/card");
    const QString stick = root() + QStringLiteral("/stick");
    const QString photos = root() + QStringLiteral("/photos");
    // The stick is listed in drives.ini below but its folder is not made yet, so it must get no
    // letter at first.
    QDir().mkpath(card);
    QDir().mkpath(photos);
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The first line fixes D: for photos and the two bare folders take whatever is free. The card
    // gets E:, the absent stick nothing, and the CD from the mount table F:.
    ini.write(QStringLiteral("D=%1\n%2\n%3\n").arg(photos, card, stick).toUtf8());
    ini.close();
    // A fake mount table with a CD under the user's media folder.
    QFile mounts(root() + QStringLiteral("/mounts"));
    ASSERT_TRUE(mounts.open(QIODevice::WriteOnly));
    const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
    // A mount table writes a space as the octal escape \040, so this folder has to come out as `My
    // Disc`.
    mounts.write(
        QStringLiteral("/dev/sr0 /media/%1/My\\040Disc iso9660 ro 0 0\n").arg(user).toUtf8());
    mounts.close();
    DriveMap& map = DriveMap::instance();
    map.reload();
    map.setMountTableForTests(root() + QStringLiteral("/mounts"));

    ASSERT_TRUE(map.drive(u'D'));
    EXPECT_EQ(map.drive(u'D')->linuxPath, photos);
    ASSERT_TRUE(map.drive(u'E'));
    EXPECT_EQ(map.drive(u'E')->linuxPath, card);
    EXPECT_EQ(map.drive(u'E')->type, DriveType::Removable);
    ASSERT_TRUE(map.drive(u'F'));
    EXPECT_EQ(map.drive(u'F')->linuxPath, QStringLiteral("/media/%1/My Disc").arg(user));
    EXPECT_EQ(map.drive(u'F')->type, DriveType::CdRom);
    EXPECT_FALSE(map.drive(u'G'));

    // The stick arrives: it takes the next free letter; the others keep theirs.
    QDir().mkpath(stick);
    // A refresh is enough for a listed folder that has appeared since; drives.ini is not read
    // again through reload.
    map.refresh();
    ASSERT_TRUE(map.drive(u'G'));
    EXPECT_EQ(map.drive(u'G')->linuxPath, stick);
    EXPECT_EQ(files::windowsPath(stick + QStringLiteral("/a.jpg")), QStringLiteral("G:\\a.jpg"));

    // The card goes away; its letter is free for the next arrival.
    QDir(card).removeRecursively();
    map.refresh();
    // E: stays empty and the stick keeps G: although a lower letter is now free: a letter in use
    // does not move.
    EXPECT_FALSE(map.drive(u'E'));
    EXPECT_EQ(map.drive(u'G')->linuxPath, stick);
    // The map outlives this test, so it must not go on pointing at a mount table under this test's
    // root.
    map.setMountTableForTests(QStringLiteral("/dev/null"));
}

TEST_F(DriveMapTest, PseudoFileSystemsListEmpty) {
    files::Listing proc = files::listFolder(QStringLiteral("Z:\\proc"));
    // The listing succeeds and is merely empty, so a caller sees an empty folder and no error.
    EXPECT_TRUE(proc.status.ok());
    EXPECT_TRUE(proc.entries.empty());
    files::Listing sys = files::listFolder(QStringLiteral("Z:\\sys\\*.*"));
    EXPECT_TRUE(sys.entries.empty());
    // The counterpart: an ordinary folder on the same Z: drive still lists, so the emptiness
    // belongs to proc and sys and not to the drive.
    files::Listing etc = files::listFolder(QStringLiteral("Z:\\etc"));
    EXPECT_FALSE(etc.entries.empty());
}

TEST_F(DriveMapTest, RefusesNamesOfNoCharacterAndLettersOfNoDrive) {
    writeFile(QStringLiteral("C:\\Pics\\a.jpg"), "x");
    // The refused names hold a high half, a low half, a high half at the very end, and two halves
    // in the wrong order. The bytes F0 9F 98 80 decode to D83D followed by DE00, a proper pair,
    // and pass.
    struct Case {
        QString path;
        std::uint32_t error;
    } cases[] = {
        // Half a surrogate pair: both halves would otherwise reach one file.
        {QStringLiteral("C:\\Pics\\") + QChar(0xD800) + QStringLiteral(".jpg"),
         host::ERROR_INVALID_NAME},
        {QStringLiteral("C:\\Pics\\") + QChar(0xDC00) + QStringLiteral(".jpg"),
         host::ERROR_INVALID_NAME},
        {QStringLiteral("C:\\Pics\\x") + QChar(0xD83D), host::ERROR_INVALID_NAME},
        {QStringLiteral("C:\\Pics\\") + QChar(0xDE00) + QChar(0xD83D), host::ERROR_INVALID_NAME},
        {QString::fromUtf8("C:\\Pics\\\xf0\x9f\x98\x80.jpg"), 0}, // a whole pair is a character
        // Letters that fold to ASCII ones are no drive letters.
        {QString::fromUtf8("\xc4\xb1:\\x"), host::ERROR_INVALID_NAME},     // dotless i
        {QString::fromUtf8("\xc5\xbf:\\x"), host::ERROR_INVALID_NAME},     // long s
        {QString::fromUtf8("\xe2\x84\xaa:\\x"), host::ERROR_INVALID_NAME}, // Kelvin sign
        {QStringLiteral("c:\\Pics\\a.jpg"), 0},
    };
    for (const Case& c : cases) {
        host::NormalisedPath n = host::normaliseWindowsPath(c.path, QStringLiteral("C:\\"));
        EXPECT_EQ(n.status.code(), c.error) << c.path.toStdString();
    }
    // The functions on top of normaliseWindowsPath pass the refusal on as an empty path or as
    // false.
    EXPECT_TRUE(files::linuxPath(QString::fromUtf8("\xc4\xb1:\\x")).isEmpty());
    EXPECT_FALSE(
        files::exists(QStringLiteral("C:\\Pics\\") + QChar(0xD800) + QStringLiteral(".jpg")));
}

namespace {

// Qt's message handler is a plain function and can carry no state, so it finds the list to fill
// here. Null means that nothing is captured.
QStringList* capturedWarnings = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && capturedWarnings)
        capturedWarnings->append(message);
}

} // namespace

TEST_F(DriveMapTest, DrivesIniRefusesBadLinesWithAWarningNamingThem) {
    const QString photos = root() + QStringLiteral("/photos");
    const QString other = root() + QStringLiteral("/other");
    QDir().mkpath(photos);
    QDir().mkpath(other);
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QString::fromUtf8("P=%1\n"            // line 1: fine
                                "p=%2\n"            // 2: P: again
                                "\xc4\xb1=%2\n"     // 3: not an ASCII letter
                                "Q=photos\n"        // 4: a relative folder
                                "relative/folder\n" // 5: a relative folder to list
                                "C=%2\n"            // 6: C: stays the machine's own
                                "; a comment\n"     // 7
                                "%2\n")             // 8: fine, a listed folder
                  .arg(photos, other)
                  .toUtf8());
    ini.close();
    QStringList warnings;
    capturedWarnings = &warnings;
    // Only reload runs under this handler. It goes back before the first check, and the pointer is
    // cleared while the local list still exists.
    QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    DriveMap::instance().reload();
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;

    const int refused[] = {2, 3, 4, 5, 6};
    // The loop below indexes warnings by position, so a wrong count has to end the test here.
    ASSERT_EQ(warnings.size(), int(std::size(refused))) << warnings.join(u'\n').toStdString();
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_TRUE(
            warnings[int(i)].startsWith(QStringLiteral("drives.ini, line %1:").arg(refused[i])))
            << warnings[int(i)].toStdString();
    }
    EXPECT_TRUE(warnings[1].contains(QString::fromUtf8("\xc4\xb1=")));
    ASSERT_TRUE(DriveMap::instance().drive(u'P'));
    // The first line for P: stands; the refused second one does not replace its folder.
    EXPECT_EQ(DriveMap::instance().drive(u'P')->linuxPath, photos);
    EXPECT_FALSE(DriveMap::instance().drive(u'Q'));
    EXPECT_EQ(DriveMap::instance().drive(u'C')->linuxPath, root() + QStringLiteral("/drive_c"));
    ASSERT_TRUE(DriveMap::instance().drive(u'D'));
    EXPECT_EQ(DriveMap::instance().drive(u'D')->linuxPath, other);
    EXPECT_FALSE(DriveMap::instance().drive(u'E'));
}
