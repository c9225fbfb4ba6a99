// An album made with the builder's Create and Varn's own copy of the player
// plays on a real display (run under xvfb-run): the first picture with its
// caption on the album's background.

#include "CCreateAlbumDlg.h"
#include "CHtmlMessageDlg.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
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

QByteArray scene(int width, int height, QColor sky, QColor ground) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, height * 2 / 3, width, height / 3), ground);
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
    ModalScript::answerMessage(host::ui::IDNO); // not saved first
    ModalScript::answerPicker({album});
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    CCreateAlbumDlg builder;
    builder.SetPictures({a, b});
    builder.SetWindowsVersion("XP");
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
    ASSERT_TRUE(QFileInfo(linuxPath(album)).isExecutable());

    QProcess player;
    player.setProgram(linuxPath(album));
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start();
    ASSERT_TRUE(player.waitForStarted());
    const int width = QGuiApplication::primaryScreen()->size().width();
    QImage shot;
    const bool shown = waitFor(
        [&] {
            shot = grabWholeScreen();
            return near(shot.pixelColor(width / 2, 150), QColor(40, 120, 230), 30) &&
                   near(shot.pixelColor(20, 300), QColor(0, 0, 128), 30);
        },
        60000);
    saveScreenshot(shot, "orvane-created-album.png");
    EXPECT_TRUE(shown);
    player.terminate();
    EXPECT_TRUE(player.waitForFinished(30000));
}

} // namespace
