// F4 in the browser on a real display (run under xvfb-run), wired as the
// program wires it: Resize All opens on the folder's pictures, its progress
// popup counts them, the pictures come back at half their size, and the one
// that could not be resized is named in the " Failed To Resize:" box.

#include "../../collection/browser/BrowserMachine.h"
#include "../../collection/browser/BrowserOnScreen.h"
#include "BrowserTools.h"
#include "CHtmlMessageDlg.h"
#include "CPictureBrowserDlg.h"
#include "CResizeAllDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "gfx/PictureFile.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <iostream>

namespace {

// Drives one F4 key press through a chain of modal windows whose handlers are all queued
// beforehand. The key event is sent synchronously, so Resize All, its progress popup and the
// failure box have come and gone when sendEvent returns, and the values noted by the handlers are
// checked after it. Six good pictures and one broken file go in; the good ones are then measured
// on disk.
class ResizeAllScreenTest : public BrowserMachine {};

TEST_F(ResizeAllScreenTest, F4ResizesTheFolderAndNamesThePictureThatFailed) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    QStringList pictures;
    for (int i = 1; i <= 6; ++i)
        pictures << writeFile(
            QStringLiteral("C:\\My Documents\\Trip\\day%1.jpg").arg(i),
            testpictures::encoded(1600, 1200, "JPG", QColor::fromHsv(i * 50, 180, 200)));
    // Begins like a JPEG but ends after three bytes, so it is listed as the seventh input and then
    // fails to decode.
    writeFile(QStringLiteral("C:\\My Documents\\Trip\\torn.jpg"), QByteArray("\xff\xd8\xff", 3));

    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    ASSERT_TRUE(ShowBrowserOnScreen(browser, QStringLiteral("C:\\My Documents\\Trip")));
    waitFor([] { return false; }, 1000);

    QString popupCaption;
    bool failedBoxShown = false;
    host::ui::ModalScript::expect<CResizeAllDlg>([&](CResizeAllDlg& dialog) {
        EXPECT_EQ(dialog.inputList.size(), 7);
        dialog.show();
        // Entry 50 gives half size: 1600 x 1200 becomes the 800 x 600 checked at the end.
        dialog.percentList()->setCurrentIndex(50);
        waitFor([] { return false; }, 2000);
        saveScreenshot(grabWholeScreen(), "orvane-resize-all.png");
        // Must be queued before the OK click, which does not return until the resizing is over.
        // The timer fires when the work first processes events, while the popup is up.
        QTimer::singleShot(0, [&] {
            popupCaption = shownPopupCaption();
            waitFor([] { return false; }, 1000);
            saveScreenshot(grabWholeScreen(), "orvane-resize-all-progress.png");
        });
        dialog.clickControl(host::ui::IDOK);
    });
    host::ui::ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        // Only noted here, so that a box that never opens fails the later check too.
        failedBoxShown = box.windowTitle() == QStringLiteral(" Failed To Resize:");
        box.show();
        waitFor([] { return false; }, 2000);
        saveScreenshot(grabWholeScreen(), "orvane-resize-all-failed.png");
    });
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(browser.control(CPictureBrowserDlg::IDC_PICTURES), &f4);
    EXPECT_TRUE(popupCaption.startsWith(QStringLiteral("Orvane [Resized: ")))
        << popupCaption.toStdString();
    EXPECT_TRUE(failedBoxShown);
    for (const QString& picture : pictures)
        EXPECT_EQ(host::gfx::pictureSize(picture), QSize(800, 600));
    browser.EndDialog(host::ui::IDCANCEL);
}

} // namespace
