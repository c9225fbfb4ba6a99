// The main window on a real display (run under xvfb-run): a picture must fill
// the screen as the fitting rules say, on the chosen background, with the
// button row along the bottom; the arrows step, the slide show turns the
// pictures with its transition, Esc stops it and Exit cleans up. A second
// test starts the real program on a picture.

#include "CCopyPictureDlg.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "ui/MessageBox.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"
#include "web/PageStack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using host::ui::ModalScript;

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");
const QColor kRed(230, 20, 20);
const QColor kGreen(20, 200, 40);
const QColor kNavy(0, 0, 128);

void settle(int milliseconds) {
    waitFor([] { return false; }, milliseconds);
}

QString colourText(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Some pixel of the rectangle differs from black: something is drawn there.
bool drawnIn(const QImage& shot, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (QColor(shot.pixel(x, y)).lightness() > 60)
                return true;
        }
    }
    return false;
}

// The Exit button's place on a 1280 x 1024 screen, and a point of the
// background right of a fitted landscape picture.
const QRect kExitButton(1250, 992, 23, 23);
const QPoint kMiddle(640, 470);
const QPoint kRightEdge(1272, 500);

class ViewerScreen : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        qputenv("ORVANE_SCREEN", "1280x1024x24");
        red_ = writeFile(QStringLiteral("C:\\My Documents\\red.jpg"),
                         testpictures::encoded(1600, 1200, "JPG", kRed));
        green_ = writeFile(QStringLiteral("C:\\My Documents\\green.jpg"),
                           testpictures::encoded(800, 600, "JPG", kGreen));
    }

    // Waits until the middle of the screen shows the colour.
    bool showsInTheMiddle(const QColor& colour, int milliseconds = 20000) {
        return waitFor([&] { return near(grabWholeScreen().pixelColor(kMiddle), colour); },
                       milliseconds);
    }

    // The screen once it looks as `done` says (or as it last looked after a
    // while): what a reveal or the row's change leads to.
    static QImage screenOnce(const std::function<bool(const QImage&)>& done) {
        QImage shot;
        waitFor(
            [&] {
                shot = grabWholeScreen();
                return done(shot);
            },
            20000);
        return shot;
    }

    QString red_;
    QString green_;
};

TEST_F(ViewerScreen, FitsStepsRunsTheShowAndCleansUp) {
    writeFile(kWork + QStringLiteral("varn.ini"),
              "Color:navy\r\nEffects:Circle Out Effect\r\nFolder:C:\\\r\nBookmark:\r\n"
              "Screensaver:No\r\nMusic:\r\nFilter:jpg,gif,bmp,png\r\nView:No\r\n");
    CMainViewerDlg viewer;
    viewer.SetStartFile(red_);
    // The start picture also opens in the editor, which is not looked at here.
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ASSERT_TRUE(showsInTheMiddle(kRed)) << "the first picture never showed";
        // Once the page's reveal transition has played.
        QImage shot = screenOnce([](const QImage& s) {
            return near(s.pixelColor(kRightEdge), kNavy) && near(s.pixelColor(20, 20), kRed) &&
                   drawnIn(s, kExitButton) && drawnIn(s, QRect(150, 996, 110, 18)) &&
                   near(s.pixelColor(700, 1000), Qt::black);
        });
        saveScreenshot(shot, "orvane-viewer-picture.png");
        // 1600 x 1200 is fitted to 1254 x 941 and aligned left: navy to its right.
        EXPECT_TRUE(near(shot.pixelColor(kRightEdge), kNavy))
            << colourText(shot.pixelColor(kRightEdge)).toStdString();
        EXPECT_TRUE(near(shot.pixelColor(20, 20), kRed));
        EXPECT_TRUE(drawnIn(shot, kExitButton)) << "no Exit button in the row";
        EXPECT_TRUE(drawnIn(shot, QRect(150, 996, 110, 18))) << "no page label";
        EXPECT_TRUE(near(shot.pixelColor(700, 1000), Qt::black));

        // Both pictures as a list, through the open dialog.
        ModalScript::answerPicker({red_, green_});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F3);
        ASSERT_EQ(v.pages().count(), 2);
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Right);
        ASSERT_TRUE(showsInTheMiddle(kGreen)) << "Right did not show the next picture";
        shot = screenOnce([](const QImage& s) { return near(s.pixelColor(100, 100), kNavy); });
        saveScreenshot(shot, "orvane-viewer-next.png");
        // 800 x 600 fits as it is: centred on navy.
        EXPECT_TRUE(near(shot.pixelColor(100, 100), kNavy));

        ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& s) {
            s.spin()->SetPos(4);
            s.clickControl(host::ui::IDOK);
        });
        ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F6);
        ASSERT_TRUE(v.slideShow().running());
        EXPECT_EQ(v.slideShow().interval(), 4000);
        ASSERT_TRUE(showsInTheMiddle(kRed)) << "the show did not start on the first picture";
        shot = screenOnce([](const QImage& s) {
            return near(s.pixelColor(1260, 1003), kNavy) && near(s.pixelColor(200, 1003), kNavy);
        });
        saveScreenshot(shot, "orvane-viewer-show.png");
        // The page covers the whole screen: its navy where the row was.
        EXPECT_TRUE(near(shot.pixelColor(1260, 1003), kNavy)) << "the row shows during the show";
        EXPECT_TRUE(near(shot.pixelColor(200, 1003), kNavy));

        // The timer turns to the next picture; its transition takes three seconds.
        ASSERT_TRUE(waitFor([&] { return v.pages().index() == 1; }, 6000));
        settle(1500);
        saveScreenshot(grabWholeScreen(), "orvane-viewer-transition.png");
        ASSERT_TRUE(showsInTheMiddle(kGreen, 5000));

        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Escape);
        EXPECT_FALSE(v.slideShow().running());
        ASSERT_TRUE(showsInTheMiddle(kRed)) << "Esc did not return to the first picture";
        shot = screenOnce([](const QImage& s) { return drawnIn(s, kExitButton); });
        saveScreenshot(shot, "orvane-viewer-stopped.png");
        EXPECT_TRUE(drawnIn(shot, kExitButton)) << "the row did not come back";

        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    EXPECT_EQ(viewer.DoModal(), host::ui::IDOK);
    EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("varn.ini")));
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("page.htm")));
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("album.htm")));
}

// A Linux name with characters Windows forbids, a "%20" and a "#": the page
// must show that very file, not another or none.
TEST_F(ViewerScreen, APictureShowsWhateverItsLinuxNameHolds) {
    writeFile(kWork + QStringLiteral("varn.ini"),
              "Color:navy\r\nEffects:No Album Effects\r\nFolder:C:\\\r\nBookmark:\r\n"
              "Screensaver:No\r\nMusic:\r\nFilter:jpg,gif,bmp,png\r\nView:No\r\n");
    const QString pictures = root() + QStringLiteral("/Pictures/");
    QFile named(pictures + QStringLiteral("<b> it's \"100%20\" #1?.jpg"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write(testpictures::encoded(800, 600, "JPG", kRed));
    named.close();
    // What the "%20" would mean in a URL, in another colour.
    QFile other(pictures + QStringLiteral("<b> it's \"100 \" #1?.jpg"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(testpictures::encoded(800, 600, "JPG", kGreen));
    other.close();
    CMainViewerDlg viewer;
    viewer.SetStartFile(host::files::windowsPath(named.fileName()));
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        EXPECT_TRUE(showsInTheMiddle(kRed)) << "the picture never showed";
        saveScreenshot(grabWholeScreen(), "orvane-viewer-forbidden-name.png");
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    EXPECT_EQ(viewer.DoModal(), host::ui::IDOK);
}

// Between two pictures the screen never shows the bare page: the old
// picture stays until the new one is drawn, on a step to the picture got
// ready in advance (Right, Up) as on one to another (Down, back to the first).
TEST_F(ViewerScreen, StepsGoFromPictureToPictureWithoutABlackFrame) {
    const QColor blue(30, 60, 220);
    const QString bluePicture = writeFile(QStringLiteral("C:\\My Documents\\blue.jpg"),
                                          testpictures::encoded(1600, 1200, "JPG", blue));
    // The step back to the first is one to a picture not got ready; a large
    // one takes the engine long enough to draw that a bare page would show.
    const QString bigRed = writeFile(QStringLiteral("C:\\My Documents\\big red.jpg"),
                                     testpictures::encoded(6000, 4000, "JPG", kRed));
    CMainViewerDlg viewer;
    viewer.SetStartFile(bigRed);
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker({bigRed, green_, bluePicture});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F3);
        ASSERT_EQ(v.pages().count(), 3);
        ASSERT_TRUE(showsInTheMiddle(kRed));
        const auto* stack = v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER)
                                ->findChild<host::web::PageStack*>();
        ASSERT_TRUE(stack);
        const auto nextPicturesReady = [stack] {
            return waitFor([stack] { return stack->toldPagesReady(); }, 20000);
        };
        const struct {
            Qt::Key key;
            QColor from, to;
        } steps[] = {
            {Qt::Key_Right, kRed, kGreen}, {Qt::Key_Up, kGreen, blue}, {Qt::Key_Down, blue, kRed}};
        for (const auto& step : steps) {
            ASSERT_TRUE(nextPicturesReady()) << "the pictures next never got ready";
            QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), step.key);
            std::optional<QColor> between;
            const bool arrived = waitFor(
                [&] {
                    // One point, so that the screen is looked at often.
                    const QColor seen = screenPixel(kMiddle);
                    if (!between && !near(seen, step.from) && !near(seen, step.to))
                        between = seen;
                    return near(seen, step.to);
                },
                20000);
            ASSERT_TRUE(arrived) << colourText(step.to).toStdString() << " never showed";
            EXPECT_FALSE(between) << colourText(between.value_or(QColor())).toStdString()
                                  << " showed before " << colourText(step.to).toStdString();
        }
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    EXPECT_EQ(viewer.DoModal(), host::ui::IDOK);
}

TEST_F(ViewerScreen, VarnOpensAPictureFullScreenAndInTheEditor) {
    const QString program = qEnvironmentVariable("ORVANE_VARN_PROGRAM");
    if (program.isEmpty())
        GTEST_SKIP() << "ORVANE_VARN_PROGRAM names no program";
    QProcess varn;
    varn.setProgram(program);
    varn.setArguments({linuxPath(red_)});
    varn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    varn.start();
    ASSERT_TRUE(varn.waitForStarted());
    // The Edit Picture window opens centred over the picture's page, which
    // shows on black around it; the button row is hidden while it edits.
    const QPoint editorFrame(640, 170);
    const bool shown = waitFor(
        [&] {
            const QImage shot = grabWholeScreen();
            return near(shot.pixelColor(kMiddle), kRed) &&
                   near(shot.pixelColor(kRightEdge), Qt::black);
        },
        60000);
    const QImage shot = grabWholeScreen();
    saveScreenshot(shot, "orvane-varn.png");
    varn.kill();
    varn.waitForFinished();
    ASSERT_TRUE(shown) << "Varn did not show the picture";
    EXPECT_GT(QColor(shot.pixel(editorFrame)).lightness(), 180) << "no Edit Picture window";
    EXPECT_FALSE(drawnIn(shot, kExitButton)) << "the row shows while the editor is open";
}

// From the first frame the window is black, never the web engine's white, and
// a picture that does not load says so in words that show on the black page.
TEST_F(ViewerScreen, StartsBlackAndSaysNotLoadedOnBlack) {
    const QString broken =
        writeFile(QStringLiteral("C:\\My Documents\\broken.jpg"), "no picture at all");
    CMainViewerDlg viewer;
    viewer.SetStartFile(broken);
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg&) {
        // Looked at from the first frame until "Picture" and "Not Loaded"
        // stand centred near the top of the page.
        QImage first;
        QImage shot;
        bool white = false;
        const bool worded = waitFor(
            [&] {
                shot = grabWholeScreen();
                if (first.isNull())
                    first = shot;
                white = white || QColor(shot.pixel(kMiddle)).lightness() > 200;
                return drawnIn(shot, QRect(540, 10, 200, 140));
            },
            20000);
        saveScreenshot(first, "orvane-viewer-first-frame.png");
        saveScreenshot(shot, "orvane-viewer-not-loaded.png");
        EXPECT_FALSE(white) << "the page view showed white while starting";
        EXPECT_TRUE(worded) << "no words on the black page";
    });
    viewer.DoModal();
}

// A window restored from the task bar draws its button row again, even when
// it was exposed while it still counted as minimised.
TEST_F(ViewerScreen, TheRowKeepsItsFacesThroughMinimiseAndRestore) {
    CMainViewerDlg viewer;
    viewer.SetStartFile(red_);
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    const QRect resizeButton(32, 992, 22, 22);
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ASSERT_TRUE(showsInTheMiddle(kRed));
        ASSERT_TRUE(drawnIn(screenOnce([&](const QImage& s) { return drawnIn(s, resizeButton); }),
                            resizeButton))
            << "no Resize button to begin with";
        // The states as the desktop reports them: the window is exposed
        // (and painted) while it still counts as minimised, and only then
        // told that it is back.
        v.overrideWindowState(Qt::WindowMinimized);
        v.button(ViewerButton::Resize)->repaint();
        settle(200);
        saveScreenshot(grabWholeScreen(), "orvane-viewer-minimised.png");
        v.overrideWindowState(Qt::WindowNoState);
        const QImage shot = screenOnce(
            [&](const QImage& s) { return drawnIn(s, resizeButton) && drawnIn(s, kExitButton); });
        saveScreenshot(shot, "orvane-viewer-restored.png");
        EXPECT_TRUE(drawnIn(shot, resizeButton)) << "the Resize button lost its face";
        EXPECT_TRUE(drawnIn(shot, kExitButton));
    });
    viewer.DoModal();
}

// The Copy Picture dialog's destination is read-only and looks it: grey, like
// the dialog, not white like a box that takes typing.
TEST_F(ViewerScreen, CopyPicturesDestinationLooksReadOnly) {
    ModalScript::expect<CCopyPictureDlg>([&](CCopyPictureDlg& dialog) {
        dialog.show();
        settle(300);
        const QImage shot = dialog.grab().toImage();
        saveScreenshot(shot, "orvane-copy-picture.png");
        QWidget* destination = dialog.control(CCopyPictureDlg::IDC_DESTINATION);
        const QPoint inside =
            destination->geometry().topLeft() + QPoint(2, 2) + QPoint(destination->width() - 8, 0);
        EXPECT_LT(QColor(shot.pixel(inside)).lightness(), 250)
            << colourText(shot.pixelColor(inside)).toStdString();
    });
    CCopyPictureDlg dialog;
    dialog.SetPicturePath(red_);
    dialog.DoModal();
}

// The open dialog of F3 starts in the user's pictures folder with the
// program's drives in its side bar.
TEST_F(ViewerScreen, TheFilePickerOpensOnThePicturesFolder) {
    QFileDialog dialog(nullptr, QStringLiteral("Select Picture"));
    host::ui::preparePicker(dialog,
                            host::ui::pickerStartFolder(QStringLiteral("C:\\My Documents\\")));
    dialog.resize(800, 500);
    dialog.show();
    settle(1000);
    saveScreenshot(dialog.grab().toImage(), "orvane-file-picker.png");
    EXPECT_EQ(QFileInfo(dialog.directory().path()).canonicalFilePath(),
              QFileInfo(root() + QStringLiteral("/Pictures")).canonicalFilePath());
    dialog.close();
}

} // namespace
