/*
 * Checks the two decisions behind a created album: the order its files are packed in, and whether
 * a screensaver's path makes it the active one. The inputs are plain path strings, so no test here
 * creates a file.
 */
#include "AlbumCreation.h"

#include <gtest/gtest.h>

namespace {

TEST(AlbumCreationTest, FilesGoInThePlayersOrder) {
    const QStringList pictures = {QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\W\\_T_b.jpg")};
    // The two empty arguments, password record and music, leave no entry behind: the list ends
    // with the project.
    EXPECT_EQ(AlbumFileOrder(pictures, QStringLiteral("C:\\W\\album.ini"),
                             QStringLiteral("C:\\S\\Trip.paf"), QString(), QString()),
              (QStringList{QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\W\\_T_b.jpg"),
                           QStringLiteral("C:\\W\\album.ini"), QStringLiteral("C:\\S\\Trip.paf")}));
    // With both given, the password record comes before the music. mid(2) skips the two pictures
    // checked above.
    EXPECT_EQ(AlbumFileOrder(pictures, QStringLiteral("C:\\W\\album.ini"),
                             QStringLiteral("C:\\S\\Trip.paf"),
                             QStringLiteral("C:\\W\\password.ini"), QStringLiteral("C:\\m.mid"))
                  .mid(2),
              (QStringList{QStringLiteral("C:\\W\\album.ini"), QStringLiteral("C:\\S\\Trip.paf"),
                           QStringLiteral("C:\\W\\password.ini"), QStringLiteral("C:\\m.mid")}));
}

TEST(AlbumCreationTest, OnlyAScreensaverInASystemFolderBecomesTheActiveOne) {
    struct Case {
        const char* path;
        bool active;
    };
    // The folder decides, whatever its letter case: system or system32 counts, while Temp inside
    // the same WINDOWS folder does not.
    const Case cases[] = {
        {"C:\\a.scr", false},
        {"C:\\WINDOWS\\system32\\Trip.scr", true},
        {"c:\\windows\\system\\Trip.scr", true},
        {"C:\\WINNT\\system32\\Trip.scr", true},
        {"D:\\Savers\\Trip.scr", false},
        {"C:\\WINDOWS\\Temp\\Trip.scr", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsActiveScreensaverPath(QLatin1String(c.path)), c.active) << c.path;
    EXPECT_EQ(ScreensaverName(QStringLiteral("C:\\WINDOWS\\system32\\Trip.scr")),
              QStringLiteral("Trip"));
}

} // namespace
