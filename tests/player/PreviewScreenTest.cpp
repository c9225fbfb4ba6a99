// The screensaver's preview on a real display (run under xvfb-run): given
// the handle of the display settings' preview area it lives inside that
// window, fills it and follows its size, and ends when the window goes;
// given a handle that names no window it shows in a small window of its own.

#include "AlbumFixture.h"
#include "ScreenShots.h"
#include "TestWait.h"
#include "files/Files.h"
#include "ui/ForeignWindow.h"

#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

bool isNavy(const QColor& c) {
    return c.red() < 24 && c.green() < 24 && std::abs(c.blue() - 128) < 24;
}

// Navy pixels of every other row and column of `area`, leaving out `apart`.
int navyPixels(const QImage& shot, const QRect& area, const QRect& apart = QRect()) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            count += !apart.contains(x, y) && isNavy(shot.pixelColor(x, y)) ? 1 : 0;
    return count;
}

class PreviewScreenTest : public AlbumTest {
protected:
    void SetUp() override {
        AlbumTest::SetUp();
        CSfxWriter writer;
        for (const QString& f : pictureFiles(1, "Screensaver:YES\r\n"))
            ASSERT_TRUE(writer.AddFile(f));
        host::files::createFolder(QStringLiteral("C:\\Albums")).ignore(host::Because::AlreadyThere);
        ASSERT_EQ(writer.Create(CSfxWriter::playerResourceId, screensaver), CSfxWriter::Done);
    }

    void TearDown() override {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished(10000);
        }
        AlbumTest::TearDown();
    }

    void startPreview(const QString& handle) {
        player.setProgram(linuxPath(screensaver));
        player.setArguments({QStringLiteral("/p"), handle});
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start();
        ASSERT_TRUE(player.waitForStarted());
    }

    const QString screensaver = QStringLiteral("C:\\Albums\\beach.scr");
    QProcess player;
};

} // namespace

TEST_F(PreviewScreenTest, LivesInsideTheGivenWindowUntilItGoes) {
    // The display settings' preview area: a plain white window of its own.
    auto area = std::make_unique<QWidget>();
    area->setWindowTitle(QStringLiteral("Display settings"));
    QPalette white = area->palette();
    white.setColor(QPalette::Window, Qt::white);
    area->setPalette(white);
    area->setAutoFillBackground(true);
    area->setGeometry(300, 200, 300, 220);
    area->show();
    ASSERT_TRUE(waitFor([&] { return area->windowHandle()->isExposed(); }, 10000));
    const quint64 handle = area->winId();
    startPreview(QString::number(handle));

    // The page's navy fills the area, and nothing navy shows outside it.
    const QRect inside(area->mapToGlobal(QPoint(0, 0)), area->size());
    const bool filled = waitFor(
        [&] {
            return navyPixels(grabWholeScreen(), inside.adjusted(4, 4, -4, -4)) >
                   (inside.width() - 8) * (inside.height() - 8) / 4 * 9 / 10;
        },
        60000);
    const QImage shot = grabWholeScreen();
    saveScreenshot(shot, "orvane-preview-inside.png");
    ASSERT_TRUE(filled);
    EXPECT_EQ(navyPixels(shot, shot.rect(), inside), 0);
    const QList<quint64> children = host::ui::nativeChildrenOf(handle);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(host::ui::nativeGeometryOf(children[0]), QRect(0, 0, 300, 220));

    // The preview follows the area's size.
    area->resize(360, 260);
    EXPECT_TRUE(waitFor(
        [&] { return host::ui::nativeGeometryOf(children[0]) == QRect(0, 0, 360, 260); }, 10000));

    // When the area's window goes, so does the preview.
    EXPECT_EQ(player.state(), QProcess::Running);
    area.reset();
    EXPECT_TRUE(waitFor([&] { return player.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);
}

TEST_F(PreviewScreenTest, WithAHandleOfNoWindowItShowsInAWindowOfItsOwn) {
    startPreview(QStringLiteral("4000000000"));
    EXPECT_TRUE(waitFor(
        [&] {
            const QImage shot = grabWholeScreen();
            return navyPixels(shot, shot.rect()) > 1500;
        },
        60000));
    saveScreenshot(grabWholeScreen(), "orvane-preview-alone.png");
    EXPECT_EQ(player.state(), QProcess::Running);
}

// A preview in a window of its own lives as long as that window: destroyed
// by another program of the desktop, the preview ends instead of running on
// with no window.
TEST_F(PreviewScreenTest, AWindowOfItsOwnDestroyedFromOutsideEndsThePreview) {
    startPreview(QStringLiteral("4000000000"));
    // Once its page shows, the window is the one it keeps (it is made anew
    // when the page view comes).
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage shot = grabWholeScreen();
            return navyPixels(shot, shot.rect()) > 1500;
        },
        60000));
    QString window;
    ASSERT_TRUE(waitFor(
        [&] {
            QProcess search;
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--pid"),
                          QString::number(player.processId()), QStringLiteral("--name"),
                          QStringLiteral("^Preview$")});
            search.waitForFinished(5000);
            window = QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        60000));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), window}),
              0);
    EXPECT_TRUE(waitFor([&] { return player.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
}
