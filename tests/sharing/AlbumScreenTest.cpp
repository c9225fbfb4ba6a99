// The album builder on a real display (run under xvfb-run), reached as a user
// reaches it: the browser's Share, then Albums.

#include "BrowserTools.h"
#include "CCreateAlbumDlg.h"
#include "CPictureBrowserDlg.h"
#include "CSharePicturesDlg.h"
#include "CWebBrowser2.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>

using host::ui::ModalScript;

namespace {

// Draws a picture whose place and colour can be recognised in a screen grab: sky over the top two
// thirds, ground in the opposite hue below. For 1600 by 1200 and hue 200 the ground starts at row
// 800 and has hue 20.
QByteArray landscape(int width, int height, int hue) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(hue, 120, 240));
    // The remainder keeps the hue within 0 to 359, the range fromHsv takes.
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 200, 140));
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, height * 2 / 3, width, height / 3);
    // Painting must be finished before the image is read for encoding.
    painter.end();
    return testpictures::encodedImage(image, "JPG", 90);
}

// Saves the shot for a person to look at and returns it, so the caller can check it as well.
QImage grab(QWidget& window, const char* name) {
    const QImage shot = grabWindowOnScreen(window);
    saveScreenshot(shot, QStringLiteral("orvane-%1.png").arg(name));
    return shot;
}

class AlbumScreenTest : public MachineTest {
protected:
    // A fixture member, so it outlives the browser that each test builds on it.
    ViewerSettingsFile storedSettings;
};

TEST_F(AlbumScreenTest, ShareAlbumsOpensTheBuilderOnTheFoldersPictures) {
    // Skips before anything is written or opened; the checks below read real screen pixels, which
    // only the xcb platform gives here.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    // beach.jpg comes first by name, so it is the picture at the top of the builder's list. Its
    // hue of 200 makes the sky clearly more blue than red, which the pixel check relies on;
    // dunes.jpg with hue 30 would fail it.
    writeFile("C:\\My Documents\\Holiday\\beach.jpg", landscape(1600, 1200, 200));
    writeFile("C:\\My Documents\\Holiday\\dunes.jpg", landscape(1200, 1600, 30));
    writeFile("C:\\My Documents\\Holiday\\harbour.jpg", landscape(800, 600, 120));

    // Declared before the browser, which uses it, and so destroyed after it.
    KnownDrives knownDrives;
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    {
        // The settings are fetched, changed and handed back, so the fields not named here keep
        // their values.
        ViewerSettings settings = browser.GetViewerSettings();
        settings.bookmark = "C:\\My Documents\\Holiday";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    browser.SetWindowsVersion("XP");
    browser.CreateModeless();
    ASSERT_TRUE(
        waitFor([&] { return browser.isVisible() && browser.pictures().count() == 3; }, 30000));

    // Both scripts must be registered before Share is clicked, because that click returns only
    // once the dialogs are done. The flags show afterwards that each script ran to its key point.
    bool chooserSeen = false;
    ModalScript::expect<CSharePicturesDlg>([&](CSharePicturesDlg& chooser) {
        chooser.show();
        // The condition is never true, so this is simply a pause of 800 ms for the window to be
        // drawn.
        waitFor([] { return false; }, 800);
        const QImage shot = grab(chooser, "share-pictures");
        EXPECT_TRUE(chooser.control(CSharePicturesDlg::IDC_ALBUMS)->isEnabled());
        chooserSeen = !shot.isNull();
        chooser.clickControl(CSharePicturesDlg::IDC_ALBUMS);
    });
    bool builderSeen = false;
    ModalScript::expect<CCreateAlbumDlg>([&](CCreateAlbumDlg& builder) {
        // The preview is looked up by object name, which is its control number written as text.
        auto* preview =
            builder.findChild<CWebBrowser2*>(QString::number(CCreateAlbumDlg::IDC_PREVIEW));
        // ASSERT inside a lambda leaves only the lambda, not the test; builderSeen then stays
        // false and the check at the end reports it.
        ASSERT_TRUE(preview);
        // Set up before show(), since a page that finished loading earlier would go uncounted.
        QSignalSpy loaded(preview, &CWebBrowser2::NavigateComplete);
        builder.show();
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText("Holiday");
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)->setText("Beach at noon");
        builder.OnAddDescription();
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_AUTO_PLAY)->click();
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }, 30000));
        auto* list = builder.control<QTreeWidget>(CCreateAlbumDlg::IDC_PICTURES);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "C:\\My Documents\\Holiday\\beach.jpg");
        // The preview shows the picture: blue sky above the middle of the box,
        // once the page has painted.
        const QRect box = preview->geometry();
        // Declared outside the wait so that the last colour seen is still there for the check and
        // its message if the time runs out.
        QColor sky;
        waitFor(
            [&] {
                sky = grabWindowOnScreen(builder).pixelColor(box.center().x(),
                                                             box.top() + box.height() / 3);
                return sky.blue() > sky.red();
            },
            30000);
        grab(builder, "create-album");
        EXPECT_GT(sky.blue(), sky.red()) << sky.name().toStdString();
        builderSeen = true;
        // Closing the builder lets the click on Share below return.
        builder.EndDialog(host::ui::IDCANCEL);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_SHARE);
    EXPECT_TRUE(chooserSeen);
    EXPECT_TRUE(builderSeen);
    browser.EndDialog(host::ui::IDCANCEL);
}

} // namespace
