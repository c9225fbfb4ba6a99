// The viewer's Insert, F5 and Delete on a real display (run under
// xvfb-run): a pasted screen shot is saved and shown, the shown picture
// becomes the wallpaper, and a deleted picture gives way to the next.

#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CScreenCaptureDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "ui/ModalScript.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using host::ui::IDYES;
using host::ui::ModalScript;

const QColor kRed(230, 20, 20);
const QColor kGreen(20, 200, 40);

// Waits up to 20 seconds for one pixel to come within 30 of the colour, as JPEG does not keep
// colours exactly. The test colours lie much further apart than that.
bool showsInTheMiddle(const QColor& colour) {
    return waitFor([&] { return near(grabWholeScreen().pixelColor(640, 470), colour, 30); }, 20000);
}

// A message box shown long enough to be photographed.
void photographNextMessage(const char* name, QString* caption = nullptr) {
    // This only registers the handler, so it must be called before the key press that brings up
    // the box. The handler runs later, which is why both pointers are captured by value and must
    // still be valid then.
    ModalScript::expect<CHtmlMessageDlg>([name, caption](CHtmlMessageDlg& box) {
        box.show();
        // A condition that never holds makes this a plain pause.
        waitFor([] { return false; }, 2500);
        saveScreenshot(grabWholeScreen(), name);
        if (caption)
            *caption = box.windowTitle();
    });
}

class ViewerToolsScreen : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The skip returns from SetUp and keeps the test body from running.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        // The pixel positions and the fits-the-screen cases below count on this size.
        qputenv("ORVANE_SCREEN", "1280x1024x24");
    }
};

// One viewer session runs through all the steps, each building on the state the last one left. The
// answers to dialogs are queued before the key that opens them, because the key click does not
// return until those dialogs are done.
TEST_F(ViewerToolsScreen, CapturesSetsTheWallpaperAndDeletes) {
    const QString red = writeFile(QStringLiteral("C:\\My Documents\\red.jpg"),
                                  testpictures::encoded(800, 600, "JPG", kRed));
    const QString green = writeFile(QStringLiteral("C:\\My Documents\\green.jpg"),
                                    testpictures::encoded(800, 600, "JPG", kGreen));
    // At 2400 x 1800 this one exceeds the 1280 x 1024 screen in both directions, unlike the other
    // two.
    const QString big = writeFile(QStringLiteral("C:\\My Documents\\harbour.jpg"),
                                  testpictures::encoded(2400, 1800, "JPG", kGreen));

    CMainViewerDlg viewer;
    viewer.SetWindowsVersion(QStringLiteral("XP"));
    viewer.SetStartFile(red);
    // An empty edit session stands in for the editor, which would otherwise open on the start
    // picture.
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker({red, green});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F3);
        ASSERT_TRUE(showsInTheMiddle(kRed));

        // A screen shot on the clipboard: a blue field with a white bar.
        QImage shot(1000, 700, QImage::Format_RGB32);
        shot.fill(QColor(30, 60, 200));
        // The painter is a temporary, so painting has ended before the image goes to the
        // clipboard.
        QPainter(&shot).fillRect(QRect(100, 300, 800, 100), Qt::white);
        QGuiApplication::clipboard()->setImage(shot);
        ModalScript::expect<CScreenCaptureDlg>([](CScreenCaptureDlg& d) {
            d.show();
            waitFor([] { return false; }, 1500);
            saveScreenshot(grabWholeScreen(), "orvane-capture-dialog.png");
            d.clickControl(host::ui::IDOK);
        });
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Insert);
        // The capture replaces the list of two pictures instead of joining it.
        EXPECT_EQ(v.pages().count(), 1);
        EXPECT_TRUE(showsInTheMiddle(QColor(30, 60, 200))) << "the capture was not shown";
        // The middle pixel can be right while the rest of the page is still changing, so the
        // photograph waits longer.
        waitFor([] { return false; }, 3500);
        saveScreenshot(grabWholeScreen(), "orvane-capture-shown.png");

        // Yes goes to the question, and the message after it is the one photographed.
        ModalScript::answerMessage(IDYES);
        photographNextMessage("orvane-wallpaper-set.png");
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F5);
        // 1000 x 700 fits the screen, so the wallpaper keeps the size of the capture.
        EXPECT_EQ(host::gfx::pictureSize(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp")),
                  QSize(1000, 700));

        // A picture larger than the screen is offered a smaller copy first.
        ModalScript::answerPicker({big});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F3);
        ModalScript::answerMessage(IDYES);
        ModalScript::answerMessage(IDYES);
        ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& d) {
            d.show();
            d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
            // This entry halves both sides: 2400 x 1800 becomes 1200 x 900, which fits the screen.
            d.resizeList()->setCurrentIndex(50);
            waitFor([] { return false; }, 2000);
            saveScreenshot(grabWholeScreen(), "orvane-quick-resize.png");
            d.clickControl(host::ui::IDOK);
        });
        photographNextMessage("orvane-wallpaper-resized.png");
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F5);
        // The same file held 1000 x 700 before, so a wallpaper left over from the first F5 would
        // fail here.
        EXPECT_EQ(host::gfx::pictureSize(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp")),
                  QSize(1200, 900));

        // The large picture had taken over the list, so the two small ones are opened again, with
        // red shown and green to follow it.
        ModalScript::answerPicker({red, green});
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_F3);
        ASSERT_TRUE(showsInTheMiddle(kRed));
        ModalScript::answerMessage(IDYES);
        QTest::keyClick(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), Qt::Key_Delete);
        EXPECT_TRUE(showsInTheMiddle(kGreen)) << "the next picture did not show";
        waitFor([] { return false; }, 3500);
        saveScreenshot(grabWholeScreen(), "orvane-deleted.png");
        // The picture must be gone from the disk, not just from the list.
        EXPECT_FALSE(host::files::exists(red));
        // Two pictures less the deleted one leave a single page, and the label counts from one.
        EXPECT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->text(),
                  QStringLiteral("page 1 of 1"));
        // Ends the modal loop, so that DoModal below returns.
        v.EndDialog(host::ui::IDOK);
    });
    viewer.DoModal();
}

} // namespace
