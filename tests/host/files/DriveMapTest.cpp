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
        if (c.error == 0) {
            EXPECT_EQ(n.text().toStdString(), c.expected) << c.path;
        }
    }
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
    EXPECT_EQ(QFileInfo(c + QStringLiteral("/My Documents")).symLinkTarget(),
              root() + QStringLiteral("/Pictures"));
    EXPECT_TRUE(files::linuxPath(QStringLiteral("Q:\\x")).isEmpty());
}

TEST_F(DriveMapTest, ComponentsMatchIgnoringCase) {
    writeFile(QStringLiteral("C:\\WINDOWS\\system\\a.txt"), "x");
    EXPECT_EQ(files::linuxPath(QStringLiteral("C:\\Windows\\System\\A.TXT")),
              root() + QStringLiteral("/drive_c/WINDOWS/system/a.txt"));
    // A component that does not exist keeps the case it was given.
    EXPECT_EQ(files::linuxPath(QStringLiteral("c:\\windows\\Desktop\\x.lnk")),
              root() + QStringLiteral("/drive_c/WINDOWS/Desktop/x.lnk"));
}

TEST_F(DriveMapTest, WindowsFormPicksTheMostSpecificDrive) {
    EXPECT_EQ(files::windowsPath(root() + QStringLiteral("/drive_c/Program Files")),
              QStringLiteral("C:\\Program Files"));
    EXPECT_EQ(files::windowsPath(root() + QStringLiteral("/Pictures/beach.jpg")),
              QStringLiteral("C:\\My Documents\\beach.jpg"));
    EXPECT_EQ(files::windowsPath(QStringLiteral("/usr/share")), QStringLiteral("Z:\\usr\\share"));
    EXPECT_EQ(files::windowsPath(QStringLiteral("/")), QStringLiteral("Z:\\"));
}

TEST_F(DriveMapTest, RemovableVolumesGetTheLowestFreeLetter) {
    const QString card = root() + QStringLiteral("/card");
    const QString stick = root() + QStringLiteral("/stick");
    const QString photos = root() + QStringLiteral("/photos");
    QDir().mkpath(card);
    QDir().mkpath(photos);
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("D=%1\n%2\n%3\n").arg(photos, card, stick).toUtf8());
    ini.close();
    // A fake mount table with a CD under the user's media folder.
    QFile mounts(root() + QStringLiteral("/mounts"));
    ASSERT_TRUE(mounts.open(QIODevice::WriteOnly));
    const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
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
    map.refresh();
    ASSERT_TRUE(map.drive(u'G'));
    EXPECT_EQ(map.drive(u'G')->linuxPath, stick);
    EXPECT_EQ(files::windowsPath(stick + QStringLiteral("/a.jpg")), QStringLiteral("G:\\a.jpg"));

    // The card goes away; its letter is free for the next arrival.
    QDir(card).removeRecursively();
    map.refresh();
    EXPECT_FALSE(map.drive(u'E'));
    EXPECT_EQ(map.drive(u'G')->linuxPath, stick);
    map.setMountTableForTests(QStringLiteral("/dev/null"));
}

TEST_F(DriveMapTest, PseudoFileSystemsListEmpty) {
    files::Listing proc = files::listFolder(QStringLiteral("Z:\\proc"));
    EXPECT_TRUE(proc.status.ok());
    EXPECT_TRUE(proc.entries.empty());
    files::Listing sys = files::listFolder(QStringLiteral("Z:\\sys\\*.*"));
    EXPECT_TRUE(sys.entries.empty());
    files::Listing etc = files::listFolder(QStringLiteral("Z:\\etc"));
    EXPECT_FALSE(etc.entries.empty());
}
