// An album made with the container writer and Varn's own copy of the player
// plays on a real display (run under xvfb-run): its first picture fills the
// screen on the album's background with the caption and the button row, and
// when the player is told to end it leaves no unpacked file behind.

#include "AlbumFixture.h"
#include "ScreenShots.h"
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

class PlayerScreenTest : public AlbumTest {};

} // namespace

TEST_F(PlayerScreenTest, AlbumPlaysAndCleansUp) {
    const QStringList files = pictureFiles(2, "Color:navy\r\n");
    CSfxWriter writer;
    for (const QString& f : files)
        ASSERT_TRUE(writer.AddFile(f));
    host::files::createFolder(QStringLiteral("C:\\Albums"));
    ASSERT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::Done);
    ASSERT_TRUE(QFileInfo(linuxPath(albumPath)).isExecutable());

    QProcess album;
    album.setProgram(linuxPath(albumPath));
    album.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    album.start();
    ASSERT_TRUE(album.waitForStarted());
    // The 800 x 600 picture sits centred at the top on navy, the caption's
    // white box floats near the bottom, the buttons are on black below.
    // The player sees the screen the test machine names; "Picture 1" makes
    // a caption box 180 pixels wide, centred, 130 pixels above the bottom.
    const int sw = host::system::screen().width, sh = host::system::screen().height;
    const QPoint picture(sw / 2, 300), background(40, 300), caption((sw - 180) / 2 + 4, sh - 118),
        row(150, sh - 10);
    const bool shown = waitFor(
        [&] {
            const QImage shot = grabWholeScreen();
            return near(shot.pixelColor(picture), QColor(230, 20, 20)) &&
                   near(shot.pixelColor(background), QColor(0, 0, 128));
        },
        60000);
    const QImage shot = grabWholeScreen();
    saveScreenshot(shot, "orvane-album-player.png");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(near(shot.pixelColor(caption), Qt::white));
    EXPECT_TRUE(near(shot.pixelColor(row), Qt::black));

    const QString temp = linuxPath(host::system::tempPath());
    EXPECT_EQ(QDir(temp).entryList({"album*"}, QDir::Dirs).size(), 1);
    album.terminate();
    EXPECT_TRUE(album.waitForFinished(30000));
    EXPECT_EQ(album.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QDir(temp).entryList({"album*"}, QDir::Dirs).isEmpty());
}
