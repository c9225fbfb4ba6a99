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

// What of the browser's first sight the window does not show, each with
// what shows instead; empty once all of it does.
QStringList notShownYet(const QImage& window, QSize drawn, const QRect& page) {
    QStringList missing;
    // beach.jpg, 1600 x 1200, fills the box's width: 640 x 480 at (334, 132).
    if (drawn != QSize(640, 480))
        missing
            << QStringLiteral("the picture drawn %1 x %2").arg(drawn.width()).arg(drawn.height());
    const QColor ground = window.pixelColor(334 + 100, 132 + 400);
    const QColor sky = window.pixelColor(334 + 100, 132 + 20);
    if (ground == sky || sky.blue() <= sky.red()) // the picture, not the window's grey
        missing << QStringLiteral("sky %1 over ground %2").arg(sky.name(), ground.name());
    // Three thumbnails, the first framed in red.
    const QColor frames[] = {window.pixelColor(12, 530), window.pixelColor(114, 530),
                             window.pixelColor(216, 530)};
    if (frames[0] != QColor(255, 0, 0) || frames[1] != QColor(0, 0, 0) ||
        frames[2] != QColor(0, 0, 0))
        missing << QStringLiteral("thumbnail frames %1 %2 %3")
                       .arg(frames[0].name(), frames[1].name(), frames[2].name());
    // The information page: white with dark text in the pane.
    int dark = 0, white = 0;
    for (int y = page.top(); y < page.bottom(); y += 2) {
        for (int x = page.left(); x < page.right(); x += 2) {
            const QColor c = window.pixelColor(x, y);
            if (c.lightness() > 245)
                ++white;
            else if (c.lightness() < 120)
                ++dark;
        }
    }
    if (white <= dark || dark <= 20)
        missing << QStringLiteral("a page of %1 white and %2 dark points").arg(white).arg(dark);
    return missing;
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

    auto* folders = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
    QStringList entries;
    for (int i = 0; i < folders->count(); ++i)
        entries << folders->itemText(i);
    EXPECT_EQ(entries, (QStringList{"C:\\My Documents\\Garden", "C:\\My Documents\\Holiday",
                                    "C:\\My Documents\\Pets"}));
    EXPECT_EQ(folders->currentText(), "C:\\My Documents\\Holiday");

    // The picture and its thumbnails decode on the thread pool and the page
    // paints in its own time: the window is looked at until all of it shows,
    // and a failure tells what the last look lacked.
    const QRect page(pane->mapTo(&browser, QPoint(0, 0)), pane->size());
    QImage window;
    QStringList missing;
    waitFor(
        [&] {
            window = grabWindowOnScreen(browser);
            missing = notShownYet(window, browser.pictureArea().drawnSize(), page);
            return missing.isEmpty();
        },
        30000);
    saveScreenshot(window, "orvane-browser.png");
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("; ")).toStdString();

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
