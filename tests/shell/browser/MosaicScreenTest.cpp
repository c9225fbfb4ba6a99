// Mosaics on a real display (run under xvfb-run), reached as a user reaches
// them: the main window opens the browser, Share → Mosaics opens the mosaic
// dialog, pictures of two folders are added and previewed, the mosaic is
// saved and burned as a DVD slide show onto a pseudo-drive, and View plays
// it in the main window.

#include "CCdDvdWizardDlg.h"
#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureMosaicDlg.h"
#include "CSharePicturesDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "burn/DiscReader.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTest>

using host::ui::ModalScript;

namespace {

// Works by queuing scripts: each ModalScript handler is registered before the click that opens its
// window, runs while that click is still in progress, and queues further handlers for the windows
// it opens in turn. The test therefore reads from the outside in, and results such as the saved
// message or the burned flag can be checked as soon as the click returns. The two outermost
// handlers wait until the viewer's DoModal at the end. Plain red and blue pictures let a single
// pixel tell which one is on screen.
const QColor kRed(230, 20, 20);
const QColor kBlue(30, 60, 220);

// The condition never holds, so waitFor uses up its whole time limit. This makes a fixed pause,
// for windows that offer no state to poll.
void settle(int milliseconds) {
    waitFor([] { return false; }, milliseconds);
}

QImage photograph(QWidget& window, const QString& name) {
    settle(600);
    const QImage shot = grabWindowOnScreen(window);
    saveScreenshot(shot, QStringLiteral("orvane-mosaic-%1.png").arg(name));
    return shot;
}

// The window once the point of it shows about the colour (the last look,
// when it never does), photographed.
QImage photographShowing(QWidget& window, const QString& name, QPoint point, const QColor& colour) {
    // Declared outside the lambda so that the last grab survives it. The image that is tested,
    // saved and returned is the same one, and the result of waitFor is dropped, so callers must
    // check the pixel themselves.
    QImage shot;
    waitFor(
        [&] {
            shot = grabWindowOnScreen(window);
            return near(shot.pixelColor(point), colour, 40);
        },
        20000);
    saveScreenshot(shot, QStringLiteral("orvane-mosaic-%1.png").arg(name));
    return shot;
}

// A message box shown long enough to be photographed; its text goes to *page.
void photographNextMessage(const QString& name, QString* page = nullptr) {
    // The handler runs after this function has returned, so name and page are captured by value.
    // The string behind page must still exist when the box opens.
    ModalScript::expect<CHtmlMessageDlg>([name, page](CHtmlMessageDlg& box) {
        box.show();
        settle(2000);
        saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-mosaic-%1.png").arg(name));
        // An unreadable page file gives an empty string, so the caller's text check fails instead
        // of the handler crashing.
        if (page)
            *page = QString::fromUtf8(host::files::readFile(box.GetPageFile()).value_or({}));
    });
}

// The point lies on the centre line of a 1280 x 1024 screen, 42 pixels above its middle at y =
// 512. It is read from the whole screen, not from one window.
bool showsInTheMiddle(const QColor& colour) {
    return waitFor([&] { return near(grabWholeScreen().pixelColor(640, 470), colour, 30); }, 20000);
}

class MosaicScreenTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Skipping here leaves SetUp at once and the test body does not run, though TearDown still
        // does.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        qputenv("ORVANE_SCREEN", "1280x1024x24");
    }
    void TearDown() override {
        // The device path lies under this test's own root, so it must not stay set for a later
        // test in the same process.
        qunsetenv("ORVANE_BURN_DEVICES");
        MachineTest::TearDown();
    }
};

TEST_F(MosaicScreenTest, ShareMosaicsAddSaveBurnAndViewInTheMainWindow) {
    const QString image = root() + QStringLiteral("/July 4th.iso");
    qputenv("ORVANE_BURN_DEVICES", QFile::encodeName(QStringLiteral("stdio:") + image));
    // One picture is 4:3 and the other 3:4, so the preview has to leave bars above and below the
    // first and at the sides of the second.
    const QString red = writeFile("C:\\My Documents\\July 2001\\fireworks.jpg",
                                  testpictures::encoded(1600, 1200, "JPG", kRed));
    const QString blue = writeFile("C:\\My Documents\\July 2002\\lake.png",
                                   testpictures::encoded(900, 1200, "PNG", kBlue));
    // The bookmark is the July 2001 folder, which holds only fireworks.jpg. That is why the
    // browser is expected to list one picture.
    writeFile("C:\\Program Files\\Orvane\\Albums\\varn.ini",
              "Color:black\r\nEffects:No Album Effects\r\nFolder:C:\\My Documents\r\n"
              "Bookmark:C:\\My Documents\\July 2001\r\nScreensaver:No\r\nMusic:\r\n"
              "Filter:jpg,gif,bmp,png\r\nView:No\r\n");

    ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& browser) {
        browser.show();
        // A failed ASSERT in a handler returns from that lambda only; the test body goes on.
        ASSERT_TRUE(waitFor([&] { return browser.pictures().count() == 1; }, 30000));
        photograph(browser, "browser");
        ModalScript::expect<CSharePicturesDlg>([](CSharePicturesDlg& chooser) {
            chooser.show();
            photograph(chooser, "share-chooser");
            chooser.clickControl(CSharePicturesDlg::IDC_MOSAICS);
        });
        ModalScript::expect<CPictureMosaicDlg>([&](CPictureMosaicDlg& mosaic) {
            mosaic.show();
            photograph(mosaic, "empty");
            // The order given here carries through the rest of the test: red is previewed, burned
            // and played first, blue second.
            ModalScript::answerPicker({red, blue});
            mosaic.clickControl(CPictureMosaicDlg::IDC_ADD_PICTURE);
            mosaic.control<QLineEdit>(CPictureMosaicDlg::IDC_NAME)->setText("July 4th");
            photograph(mosaic, "added");
            QTest::keyClick(mosaic.control(CPictureMosaicDlg::IDC_PICTURES), Qt::Key_Down);
            // 1600 x 1200 previews at 300 x 225 from (543, 87).
            QImage shot = photographShowing(mosaic, "first-selected", QPoint(693, 200), kRed);
            EXPECT_TRUE(near(shot.pixelColor(693, 200), kRed, 40))
                << shot.pixelColor(693, 200).name().toStdString();
            // Still in the preview's column, but at y = 80, above the picture's top edge at 87.
            // Red here would mean the picture was stretched to fill the square.
            EXPECT_FALSE(near(shot.pixelColor(693, 80), kRed, 40));
            QTest::keyClick(mosaic.control(CPictureMosaicDlg::IDC_PICTURES), Qt::Key_Down);
            // 900 x 1200 previews at 225 x 300 from (580, 50).
            shot = photographShowing(mosaic, "second-selected", QPoint(600, 60), kBlue);
            EXPECT_TRUE(near(shot.pixelColor(600, 60), kBlue, 40))
                << shot.pixelColor(600, 60).name().toStdString();
            // x = 570 is left of the picture's edge at 580, so blue here would mean a stretched
            // portrait.
            EXPECT_FALSE(near(shot.pixelColor(570, 60), kBlue, 40));

            QString saved;
            photographNextMessage("saved", &saved);
            mosaic.clickControl(CPictureMosaicDlg::IDC_SAVE);
            EXPECT_TRUE(saved.contains("Your mosaic was saved successfully."));

            // The burn: the pictures gathered in the Burn folder, then the
            // wizard writing them under VIDEO_TS.
            photographNextMessage("insert-disc");
            bool burned = false;
            ModalScript::expect<CCdDvdWizardDlg>([&](CCdDvdWizardDlg& wizard) {
                wizard.show();
                wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_LABEL)->setText("July 4th");
                photograph(wizard, "wizard");
                wizard.clickControl(CCdDvdWizardDlg::IDC_BURN_DVD);
                ASSERT_TRUE(waitFor([&] { return !wizard.isRunning(); }, 60000));
                EXPECT_EQ(wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_RESULT)->text(),
                          "Disk was burned successfully.");
                photograph(wizard, "burned");
                // Reached only when the wait above succeeded, so a burn that hangs also fails the
                // check after the Burn click.
                burned = true;
                wizard.clickControl(CCdDvdWizardDlg::IDC_CLOSE);
            });
            mosaic.clickControl(CPictureMosaicDlg::IDC_BURN);
            EXPECT_TRUE(burned);
            const host::burn::DiscContents disc =
                host::burn::readDiscImage(image, host::burn::DiscNames::Joliet);
            QStringList onDisc;
            for (const host::burn::DiscEntry& entry : disc.entries)
                onDisc << entry.path;
            // The comparison includes order. Each picture is renamed to its place in the mosaic
            // and keeps its extension, so lake.png becomes 2.png.
            EXPECT_EQ(onDisc, (QStringList{"VIDEO_TS", "VIDEO_TS/1.jpg", "VIDEO_TS/2.png"}));
            mosaic.clickControl(CPictureMosaicDlg::IDC_VIEW);
        });
        browser.clickControl(CPictureBrowserDlg::IDC_SHARE);
        EXPECT_TRUE(browser.isEnded());
    });

    CMainViewerDlg viewer;
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        // The mosaic plays from its first picture, whatever folder it came from.
        ASSERT_EQ(v.pages().count(), 2);
        // Kept in a variable so that the screenshot is saved before a failed ASSERT leaves the
        // handler.
        const bool shown = showsInTheMiddle(kRed);
        saveScreenshot(grabWholeScreen(), "orvane-mosaic-viewer-first.png");
        ASSERT_TRUE(shown) << "the mosaic's first picture never showed";
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Right);
        ASSERT_TRUE(showsInTheMiddle(kBlue)) << "Right did not show the mosaic's second picture";
        settle(1000);
        saveScreenshot(grabWholeScreen(), "orvane-mosaic-viewer-second.png");
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    EXPECT_EQ(viewer.DoModal(), host::ui::IDOK);
}

} // namespace
