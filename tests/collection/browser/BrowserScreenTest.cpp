// The browser on a real display (run under xvfb-run): opened on a user's
// picture folders, it must show what a user sees, a folder list, the picture,
// its thumbnails and the information page, and end with the folder on View All.

#include "BrowserMachine.h"
#include "CPictureBrowserDlg.h"
#include "CViewFullScreenDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

namespace {

// A picture that looks like one: a sky, a horizon and a sun, in the given hue.
QByteArray landscape(int width, int height, int hue) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 220, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 200, 140));
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, height * 2 / 3, width, height / 3);
    painter.setBrush(QColor(255, 230, 90));
    painter.drawEllipse(QPoint(width * 3 / 4, height / 4), height / 8, height / 8);
    painter.end();
    return testpictures::encodedImage(image, "JPG", 90);
}

class BrowserScreenTest : public BrowserMachine {};

TEST_F(BrowserScreenTest, NewUserSeesTheFoldersThePictureAndItsPage) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    writeFile("C:\\My Documents\\Holiday\\beach.jpg", landscape(1600, 1200, 200));
    writeFile("C:\\My Documents\\Holiday\\dunes.jpg", landscape(1200, 1600, 30));
    writeFile("C:\\My Documents\\Holiday\\harbour.jpg", landscape(800, 600, 120));
    writeFile("C:\\My Documents\\Pets\\cat.jpg", landscape(640, 480, 300));
    writeFile("C:\\My Documents\\Garden\\rose.jpg", landscape(1024, 768, 0));

    CPictureBrowserDlg browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        settings.bookmark = "C:\\My Documents\\Holiday";
        settings.color = "black";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    browser.CreateModeless();
    auto* pane = browser.findChild<CWebBrowser2*>(QString::number(CPictureBrowserDlg::IDC_BROWSER));
    ASSERT_TRUE(pane);
    QSignalSpy loaded(pane, &CWebBrowser2::NavigateComplete);
    ASSERT_TRUE(waitFor([&] { return browser.isVisible() && !loaded.isEmpty(); }, 30000));
    waitFor([] { return false; }, 1500); // let the page and the window settle

    auto* folders = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
    QStringList entries;
    for (int i = 0; i < folders->count(); ++i)
        entries << folders->itemText(i);
    EXPECT_EQ(entries, (QStringList{"C:\\My Documents\\Garden", "C:\\My Documents\\Holiday",
                                    "C:\\My Documents\\Pets"}));
    EXPECT_EQ(folders->currentText(), "C:\\My Documents\\Holiday");

    const QImage window = grabWindowOnScreen(browser);
    saveScreenshot(window, "orvane-browser.png");

    // beach.jpg, 1600 x 1200, fills the box's width: 640 x 480 at (334, 132).
    EXPECT_EQ(browser.pictureArea().drawnSize(), QSize(640, 480));
    const QColor ground = window.pixelColor(334 + 100, 132 + 400);
    const QColor sky = window.pixelColor(334 + 100, 132 + 20);
    EXPECT_NE(ground, sky);
    EXPECT_GT(sky.blue(), sky.red()); // the picture, not the window's grey
    // Three thumbnails, the first framed in red.
    EXPECT_EQ(window.pixelColor(12, 530), QColor(255, 0, 0));
    EXPECT_EQ(window.pixelColor(114, 530), QColor(0, 0, 0));
    EXPECT_EQ(window.pixelColor(216, 530), QColor(0, 0, 0));
    // The information page: white with dark text in the pane.
    const QRect paneRect(pane->mapTo(&browser, QPoint(0, 0)), pane->size());
    int dark = 0, white = 0;
    for (int y = paneRect.top(); y < paneRect.bottom(); y += 2) {
        for (int x = paneRect.left(); x < paneRect.right(); x += 2) {
            const QColor c = window.pixelColor(x, y);
            if (c.lightness() > 245)
                ++white;
            else if (c.lightness() < 120)
                ++dark;
        }
    }
    EXPECT_GT(white, dark);
    EXPECT_GT(dark, 20);

    // View All hands the folder back.
    host::ui::ModalScript::expect<CViewFullScreenDlg>([](CViewFullScreenDlg& view) {
        view.choice = CViewFullScreenDlg::ViewAll;
        view.EndDialog(host::ui::IDOK);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_VIEW);
    EXPECT_TRUE(browser.isEnded());
    EXPECT_EQ(browser.modalResult(), host::ui::IDOK);
    EXPECT_EQ(browser.GetSelectedPath(), "C:\\My Documents\\Holiday");
    EXPECT_FALSE(browser.cancelled);
}

} // namespace
