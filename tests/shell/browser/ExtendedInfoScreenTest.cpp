// F5 in the browser on a real display (run under xvfb-run), wired as the
// program wires it: a camera picture shows its EXIF page, a PNG the words
// "Not Available".

#include "../../collection/browser/BrowserMachine.h"
#include "BrowserTools.h"
#include "CExtendedPictureInfoDlg.h"
#include "CPictureBrowserDlg.h"
#include "CWebBrowser2.h"
#include "ExifFixture.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "gfx/JpegCodec.h"
#include "ui/ModalScript.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

using namespace exiffixture;

namespace {

QImage harbour() {
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 900);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(20, 60, 120));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, 600, 1200, 300), QColor(30, 90, 60));
    painter.end();
    return image;
}

// A picture as a camera writes it: decodable, with its EXIF block.
QByteArray cameraPicture() {
    Directory exif;
    exif.entries = {rational(0x829A, 1, 60), rational(0x829D, 28, 10), shortValue(0x8822, 2),
                    rational(0x9102, 2, 1),  shortValue(0x9209, 0),    rational(0x920A, 58, 10)};
    Directory first;
    first.entries = {ascii(0x010F, "Canon"), ascii(0x0110, "Canon PowerShot A80"),
                     rational(0x011A, 72, 1), rational(0x011B, 72, 1), shortValue(0x0128, 2)};
    first.subdirectories = {{0x8769, exif}};
    host::gfx::jpeg::EncodeOptions options;
    options.markers.push_back({0xE1, QByteArray("Exif\0\0", 6) + tiff(Order::Intel, first)});
    QByteArray bytes;
    EXPECT_EQ(host::gfx::jpeg::encode(harbour(), options, &bytes), host::gfx::GraphicsStatus::Ok);
    return bytes;
}

QByteArray pngPicture() {
    return testpictures::encodedImage(harbour(), "PNG");
}

struct Shown {
    bool opened = false;
    std::vector<ExifInfoRow> rows;
    QImage window;
};

class ExtendedInfoScreenTest : public BrowserMachine {
protected:
    // Opens the browser on a folder, presses F5 and photographs the window it
    // opens once it shows what `painted` looks for (the last look, when it
    // never does).
    Shown pressF5(const QString& folder, const QString& screenshotName,
                  const std::function<bool(const QImage&)>& painted) {
        Shown shown;
        CPictureBrowserDlg browser(storedSettings, knownDrives);
        ConnectBrowserTools(browser);
        {
            ViewerSettings settings = browser.GetViewerSettings();
            settings.bookmark = folder;
            settings.color = "black";
            settings.filter = "jpg,gif,bmp,png";
            browser.SetViewerSettings(settings);
        }
        browser.CreateModeless();
        auto* pane =
            browser.findChild<CWebBrowser2*>(QString::number(CPictureBrowserDlg::IDC_BROWSER));
        QSignalSpy paneLoaded(pane, &CWebBrowser2::NavigateComplete);
        EXPECT_TRUE(waitFor([&] { return browser.isVisible() && !paneLoaded.isEmpty(); }, 30000));

        host::ui::ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
            shown.opened = true;
            shown.rows = info.rows();
            QSignalSpy loaded(info.browser(), &CWebBrowser2::NavigateComplete);
            info.show();
            EXPECT_TRUE(waitFor([&] { return info.isVisible() && !loaded.isEmpty(); }, 30000));
            // The page paints in its own time after it has loaded.
            EXPECT_TRUE(waitFor(
                [&] {
                    shown.window = grabWindowOnScreen(info);
                    return painted(shown.window);
                },
                30000))
                << "the page never painted what it should";
            saveScreenshot(shown.window, screenshotName);
        });
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(browser.control(CPictureBrowserDlg::IDC_PICTURES), &f5);
        browser.EndDialog(host::ui::IDCANCEL);
        return shown;
    }

    // How many pixels of the picture are of the kind asked for.
    static int count(const QImage& image, bool (*kind)(QColor)) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += kind(image.pixelColor(x, y));
        return n;
    }
};

QImage middleThird(const QImage& window) {
    return window.copy(QRect(0, window.height() / 3, window.width(), window.height() / 3));
}

bool navy(QColor c) {
    return c.blue() > 90 && c.red() < 60 && c.green() < 60;
}
bool green(QColor c) {
    return c.green() > 90 && c.red() < 60 && c.blue() < 60;
}
bool dark(QColor c) {
    return c.lightness() < 80;
}

TEST_F(ExtendedInfoScreenTest, F5ShowsACameraPageAndNotAvailableForAPng) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    writeFile("C:\\My Documents\\Camera\\harbour.jpg", cameraPicture());
    writeFile("C:\\My Documents\\Charts\\harbour.png", pngPicture());

    const Shown camera =
        pressF5("C:\\My Documents\\Camera", "orvane-exif-camera.png", [](const QImage& window) {
            return count(window, navy) > 200 && count(window, green) > 50 &&
                   count(window, dark) > 500;
        });
    ASSERT_TRUE(camera.opened);
    ASSERT_EQ(camera.rows.size(), 10u);
    EXPECT_EQ(camera.rows[0].valueHtml, "Canon");
    EXPECT_EQ(camera.rows[6].valueHtml, " 0.017 sec");
    // Navy values in a black-framed table, and the green print link.
    EXPECT_GT(count(camera.window, navy), 200);
    EXPECT_GT(count(camera.window, green), 50);
    EXPECT_GT(count(camera.window, dark), 500);

    // Looked at once its words show; what else shows is looked at on that sight.
    const Shown png =
        pressF5("C:\\My Documents\\Charts", "orvane-exif-png.png",
                [](const QImage& window) { return count(middleThird(window), dark) > 100; });
    ASSERT_TRUE(png.opened);
    EXPECT_TRUE(png.rows.empty());
    // Black words in the middle of a white page, nothing navy, no link.
    EXPECT_EQ(count(png.window, navy), 0);
    EXPECT_EQ(count(png.window, green), 0);
    const QImage middle = middleThird(png.window);
    EXPECT_GT(count(middle, dark), 100);
    EXPECT_EQ(count(png.window, dark), count(middle, dark));
}

} // namespace
