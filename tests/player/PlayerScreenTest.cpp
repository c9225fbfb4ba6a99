// An album made with the container writer and Varn's own copy of the player
// plays on a real display (run under xvfb-run): its first picture fills the
// screen on the album's background with the caption and the button row, and
// when the player is told to end it leaves no unpacked file behind.

#include "AlbumFixture.h"
#include "DesktopInput.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "system/System.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

namespace {

class PlayerScreenTest : public AlbumTest {
protected:
    // The album of these files, with the player Varn carries, started.
    void playAlbum(const QStringList& files, QProcess& album) {
        CSfxWriter writer;
        for (const QString& f : files)
            ASSERT_TRUE(writer.AddFile(f));
        host::files::createFolder(QStringLiteral("C:\\Albums")).ignore(host::Because::AlreadyThere);
        ASSERT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::Done);
        ASSERT_TRUE(QFileInfo(linuxPath(albumPath)).isExecutable());
        ASSERT_TRUE(startProgram(album, linuxPath(albumPath)));
    }
};

} // namespace

TEST_F(PlayerScreenTest, AlbumPlaysAndCleansUp) {
    const QStringList files = pictureFiles(2, "Color:navy\r\n");
    QProcess album;
    ASSERT_NO_FATAL_FAILURE(playAlbum(files, album));
    // The 800 x 600 picture sits centred at the top on navy, the caption's
    // white box floats near the bottom, the buttons are on black below.
    // The player sees the screen the test machine names; "Picture 1" makes
    // a caption box 180 pixels wide, centred, 130 pixels above the bottom.
    const int sw = host::system::screen().width, sh = host::system::screen().height;
    const QPoint picture(sw / 2, 300), background(40, 300), caption((sw - 180) / 2 + 4, sh - 118),
        row(150, sh - 10);
    // The page paints in its own time: the screen is looked at until each
    // point shows its colour, and a failure names those the last look lacked.
    const struct {
        QPoint at;
        QColor colour;
    } expected[] = {{picture, QColor(230, 20, 20)},
                    {background, QColor(0, 0, 128)},
                    {caption, Qt::white},
                    {row, Qt::black}};
    QImage shot;
    QStringList wrong;
    waitFor(
        [&] {
            shot = grabWholeScreen();
            wrong.clear();
            for (const auto& point : expected) {
                const QColor seen = shot.pixelColor(point.at);
                if (!near(seen, point.colour))
                    wrong << QStringLiteral("%1 at (%2, %3), not %4")
                                 .arg(seen.name())
                                 .arg(point.at.x())
                                 .arg(point.at.y())
                                 .arg(point.colour.name());
            }
            return wrong.isEmpty();
        },
        60000);
    saveScreenshot(shot, "orvane-album-player.png");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();

    const QString temp = linuxPath(host::system::tempPath());
    EXPECT_EQ(QDir(temp).entryList({"album*"}, QDir::Dirs).size(), 1);
    album.terminate();
    EXPECT_TRUE(album.waitForFinished(30000));
    EXPECT_EQ(album.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QDir(temp).entryList({"album*"}, QDir::Dirs).isEmpty());
}

// Names in an album that look like a way out of it ("..%5c..", the stand-in
// of a backslash) are names of the album's own files: the real player shows
// those, never the user's picture they would climb to, and a name that is no
// file of the album shows nothing at all.
TEST_F(PlayerScreenTest, AnAlbumsNamesNeverReachOutOfIt) {
    const QColor red(230, 20, 20), blue(20, 40, 230), green(20, 200, 40), yellow(240, 220, 20);
    writeFile(QStringLiteral("C:\\My Documents\\secret.jpg"),
              testpictures::encoded(800, 600, "JPG", green));
    writeFile(QStringLiteral("C:\\My Documents\\other.jpg"),
              testpictures::encoded(800, 600, "JPG", yellow));
    // The album unpacks into C:\WINDOWS\Temp\album...: three steps up is C:.
    const QString percent = QStringLiteral("..%5c..%5c..%5cMy Documents%5csecret.jpg");
    const QString standIn =
        QString::fromUtf8("..\xef\x81\x9c..\xef\x81\x9c..\xef\x81\x9cMy Documents\xef\x81\x9c");
    QStringList files;
    files << writeFile(source + percent, testpictures::encoded(800, 600, "JPG", red));
    files << writeFile(source + standIn + "secret.jpg",
                       testpictures::encoded(800, 600, "JPG", blue));
    writeFile(QStringLiteral("C:\\My Documents\\x.wav"), "RIFF");
    QByteArray project = "AlbumTitle:Out\r\nMusic:../../../My Documents/x.wav\r\n";
    for (const QString& name : {percent, standIn + "secret.jpg", standIn + "other.jpg",
                                QStringLiteral("..%5c..%5c..%5cMy Documents%5cother.jpg")})
        project += "File:" + name.toUtf8() + "\r\nWidth:800\r\nHeight:600\r\n";
    files << writeFile(source + "out.paf", project);
    files << writeFile(source + "album.ini", "Settings:out.paf");
    QProcess album;
    ASSERT_NO_FATAL_FAILURE(playAlbum(files, album));
    const QPoint middle(host::system::screen().width / 2, 300);
    const QList<QColor> colours{red, blue, green, yellow};
    EXPECT_EQ(shownColour(colours, middle, 60000), 0);
    ASSERT_FALSE(focusWindowOf(album.processId(), QStringLiteral("^Orvane$")).isEmpty());
    xdotool({"key", "Right"});
    EXPECT_EQ(shownColour(colours, middle, 30000, 1), 1);
    saveScreenshot(grabWholeScreen(), "orvane-album-names-within.png");
    // The music named from outside the album plays nothing: the album has none.
    EXPECT_FALSE(
        host::files::exists(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\music.htm")));
    // There is no third page: the names of files the album does not hold
    // gave none. Right then Left come back to the first page only when Right
    // had nowhere to go; the keys are taken in turn, so nothing is left to
    // how soon the player takes the first.
    xdotool({"key", "Right", "Left"});
    EXPECT_EQ(shownColour(colours, middle, 30000, 0), 0);
    album.terminate();
    EXPECT_TRUE(album.waitForFinished(30000));
}

// An album's first page enters with its transition from the window's black:
// nothing white shows on a navy album while the first reveal plays.
TEST_F(PlayerScreenTest, TheFirstTransitionStartsFromBlack) {
    const QStringList files = pictureFiles(2, "Color:navy\r\nEffects:Circle Out Effect\r\n");
    QProcess album;
    ASSERT_NO_FATAL_FAILURE(playAlbum(files, album));
    const int sw = host::system::screen().width;
    const QList<QPoint> points{
        {sw / 2, 300}, {sw / 2, 150}, {sw / 2 + 300, 300}, {40, 300}, {sw / 2 + 350, 650}};
    int whites = 0;
    bool navySeen = false;
    QImage whiteFrame;
    const bool revealed = waitFor(
        [&] {
            const QImage shot = grabWholeScreen();
            for (const QPoint& p : points) {
                const QColor c = shot.pixelColor(p);
                if (near(c, Qt::white, 40)) {
                    ++whites;
                    whiteFrame = shot;
                }
                navySeen = navySeen || near(c, QColor(0, 0, 128));
            }
            return navySeen && near(shot.pixelColor(points[0]), QColor(230, 20, 20));
        },
        60000);
    if (!whiteFrame.isNull())
        saveScreenshot(whiteFrame, "orvane-album-first-transition.png");
    EXPECT_TRUE(revealed) << "the first picture never showed on the navy";
    EXPECT_TRUE(navySeen);
    EXPECT_EQ(whites, 0);
    album.terminate();
    EXPECT_TRUE(album.waitForFinished(30000));
}
