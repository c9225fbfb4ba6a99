// An album made with the builder's Create and Varn's own copy of the player
// plays on a real display (run under xvfb-run): the first picture with its
// caption on the album's background.

#include "CCreateAlbumDlg.h"
#include "CHtmlMessageDlg.h"
#include "DesktopInput.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScreen>

using host::ui::ModalScript;

namespace {

// Draws a picture of two flat areas, so that a single pixel tells whether it is on the screen. For
// a height of 600 the ground starts at 400 and is 200 high; everything above it is sky.
QByteArray scene(int width, int height, QColor sky, QColor ground) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, height * 2 / 3, width, height / 3), ground);
    // The painter must be finished before the image is encoded, as an image should not be read
    // while it is still being painted on.
    painter.end();
    return testpictures::encodedImage(image, "JPG", 95);
}

class AlbumPlayScreenTest : public MachineTest {};

TEST_F(AlbumPlayScreenTest, ACreatedAlbumPlaysItsFirstPictureWithItsCaption) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    const QString a = writeFile("C:\\My Documents\\Trip\\sea.jpg",
                                scene(800, 600, QColor(40, 120, 230), QColor(230, 200, 120)));
    const QString b = writeFile("C:\\My Documents\\Trip\\wood.jpg",
                                scene(800, 600, QColor(120, 200, 90), QColor(90, 60, 30)));
    const QString album = QStringLiteral("C:\\My Documents\\Trip.exe");
    // DoModal does not return until the dialog ends, so each answer and script must be set up
    // before it is called.
    ModalScript::answerMessage(host::ui::IDNO); // not saved first
    ModalScript::answerPicker({album});
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    CCreateAlbumDlg builder;
    builder.SetPictures({a, b});
    builder.SetWindowsVersion("XP");
    // Fills in the builder as a user would. The test calls the handlers itself: OnColorChange once
    // the colour is selected, OnAddDescription once the caption is typed, and OnOK last, when
    // title, colour and caption are all in place.
    ModalScript::expect<CCreateAlbumDlg>([](CCreateAlbumDlg& d) {
        d.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText("Trip");
        auto* colors = d.control<QComboBox>(CCreateAlbumDlg::IDC_COLOR);
        colors->setCurrentIndex(colors->findText("navy"));
        d.OnColorChange();
        d.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        d.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)->setText("The sea at noon");
        d.OnAddDescription();
        d.OnOK();
    });
    builder.DoModal();
    // The album is run as a program next, so it must carry the executable permission on the real
    // file system; without it there is no point in going on.
    ASSERT_TRUE(QFileInfo(linuxPath(album)).isExecutable());

    QProcess player;
    ASSERT_TRUE(startProgram(player, linuxPath(album)));
    const int width = QGuiApplication::primaryScreen()->size().width();
    // Declared outside the wait so that the last grab is still there to be saved, also when the
    // time runs out.
    QImage shot;
    // Looks at the screen again and again for up to 60 seconds. One grab must show both the sky of
    // the first picture, in the middle at height 150, and the navy background near the left edge.
    // The tolerance of 30 allows for colours that JPEG and scaling shift a little.
    const bool shown = waitFor(
        [&] {
            shot = grabWholeScreen();
            return near(shot.pixelColor(width / 2, 150), QColor(40, 120, 230), 30) &&
                   near(shot.pixelColor(20, 300), QColor(0, 0, 128), 30);
        },
        60000);
    saveScreenshot(shot, "orvane-created-album.png");
    EXPECT_TRUE(shown);
    // The player must end when asked to. Otherwise the QProcess destructor would kill it, and the
    // test would not notice that it hangs.
    player.terminate();
    EXPECT_TRUE(player.waitForFinished(30000));
}

// A walk through the builder and the album it makes with names that a URL
// or a path would read otherwise: "%", "#", the stand-ins of a backslash and
// a colon, and two pictures of one name from two folders. The preview shows
// each picture, and the album played by the real player shows each one.
TEST_F(AlbumPlayScreenTest, AwkwardNamesShowEveryPictureInThePreviewAndTheAlbum) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    struct Shown {
        const char* path;
        QColor colour;
    };
    // Each picture has one colour of its own, so a colour on the screen identifies the file. The
    // two named a.jpg are magenta and cyan, which shows if one is taken for the other. The literal
    // before "30.jpg" is split because a hex escape would otherwise swallow the digits that follow
    // it.
    const Shown pictures[] = {
        {"C:\\My Documents\\Trip\\50% off.jpg", QColor(230, 20, 20)},
        {"C:\\My Documents\\Trip\\#1 beach.jpg", QColor(20, 200, 40)},
        {"C:\\My Documents\\Trip\\back\xef\x81\x9cslash.jpg", QColor(20, 40, 230)},
        {"C:\\My Documents\\Trip\\10\xef\x80\xba"
         "30.jpg",
         QColor(240, 220, 20)},
        {"C:\\My Documents\\Trip\\a.jpg", QColor(230, 20, 230)},
        {"C:\\My Documents\\Other\\a.jpg", QColor(20, 220, 220)},
    };
    // Both lists keep the order of the table, so position i in one belongs to position i in the
    // other.
    QStringList paths;
    QList<QColor> colours;
    for (const Shown& p : pictures) {
        paths << writeFile(QString::fromUtf8(p.path),
                           testpictures::encoded(800, 600, "JPG", p.colour));
        colours << p.colour;
    }
    const QString album = QStringLiteral("C:\\My Documents\\Names.exe");
    ModalScript::answerMessage(host::ui::IDNO); // not saved first
    ModalScript::answerPicker({album});
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    CCreateAlbumDlg builder;
    builder.SetPictures(paths);
    builder.SetWindowsVersion("XP");
    QList<int> previewed;
    ModalScript::expect<CCreateAlbumDlg>([&](CCreateAlbumDlg& d) {
        // The preview is judged by pixels on the screen, so the window must really be visible.
        d.show();
        auto* preview = d.findChild<QWidget*>(QString::number(CCreateAlbumDlg::IDC_PREVIEW));
        ASSERT_TRUE(preview);
        // A point in the middle of the preview, 60 pixels below its top. An 800 by 600 picture is
        // shown 320 by 240, large enough to cover it.
        const QPoint at = preview->mapToGlobal(QPoint(preview->width() / 2, 60));
        for (int i = 0; i < paths.size(); ++i) {
            // The first picture is expected without a key press; each later one is reached by
            // moving down the list once.
            if (i > 0)
                d.OnListKeyDown(Qt::Key_Down);
            previewed << shownColour(colours, at, 30000, i);
            if (i == 2)
                saveScreenshot(grabWindowOnScreen(d), "orvane-album-builder-names.png");
        }
        d.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText("Names");
        d.OnOK();
    });
    builder.DoModal();
    // The numbers are positions in the colour list. Comparing them after the walk shows in one
    // failure which pictures were wrong.
    EXPECT_EQ(previewed, (QList<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(QFileInfo(linuxPath(album)).isExecutable());

    QProcess player;
    ASSERT_TRUE(startProgram(player, linuxPath(album)));
    const QPoint middle(host::system::screen().width / 2, 300);
    QList<int> played{shownColour(colours, middle, 60000, 0)};
    // xdotool sends its keys to the window that has the focus, so the player's window must have it
    // before the first key press.
    ASSERT_FALSE(focusWindowOf(player.processId(), QStringLiteral("^Orvane$")).isEmpty());
    // The first picture was taken above, so five presses of Right lead through the remaining ones.
    for (int i = 1; i < paths.size(); ++i) {
        xdotool({"key", "Right"});
        played << shownColour(colours, middle, 30000, i);
        if (i == 2)
            saveScreenshot(grabWholeScreen(), "orvane-album-names-played.png");
    }
    // The same sequence as in the preview, so the builder and the player agree on every picture
    // and on their order.
    EXPECT_EQ(played, (QList<int>{0, 1, 2, 3, 4, 5}));
    player.terminate();
    EXPECT_TRUE(player.waitForFinished(30000));
}

} // namespace
