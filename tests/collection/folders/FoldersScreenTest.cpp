// The browser's Manage tools on a real display (run under xvfb-run), tried as
// a user would: change the picture types and see the collection follow, then
// rename a folder and find its picture's keyword under the new name.

#include "../browser/BrowserMachine.h"
#include "CKeywordDlg.h"
#include "CManagePictureFoldersDlg.h"
#include "CManagePicturesDlg.h"
#include "CNewPictureNameDlg.h"
#include "CPictureBrowserDlg.h"
#include "CSelectFiltersDlg.h"
#include "CWebBrowser2.h"
#include "PictureListWidget.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

QByteArray picture(int hue, const char* format) {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 220, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 230, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(600, 150), 70, 70);
    painter.end();
    return testpictures::encodedImage(image, format);
}

// Shows a scripted window, lets it paint, and keeps a picture of it.
QImage shoot(QWidget& window, const char* name) {
    window.show();
    waitFor([] { return false; }, 1200);
    const QImage shot = grabWindowOnScreen(window);
    saveScreenshot(shot, QStringLiteral("orvane-%1.png").arg(name));
    return shot;
}

QStringList entries(CPictureBrowserDlg& browser) {
    auto* box = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The pixels of a window that are nearly white, as a share of all.
double whiteShare(const QImage& image, QRect area) {
    int white = 0, all = 0;
    for (int y = area.top(); y < area.bottom(); y += 3) {
        for (int x = area.left(); x < area.right(); x += 3) {
            ++all;
            white += image.pixelColor(x, y).lightness() > 245;
        }
    }
    return all ? double(white) / all : 0;
}

class FoldersScreenTest : public BrowserMachine {};

TEST_F(FoldersScreenTest, AFilterChangeAndARenameAsAUserMeetsThem) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    writeFile("C:\\My Documents\\Holiday\\beach.jpg", picture(200, "JPG"));
    writeFile("C:\\My Documents\\Holiday\\harbour.jpg", picture(120, "JPG"));
    writeFile("C:\\My Documents\\Pets\\cat.png", picture(300, "PNG"));
    writeFile("C:\\My Documents\\Garden\\rose.jpg", picture(0, "JPG"));

    CPictureBrowserDlg browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        settings.bookmark = "C:\\My Documents\\Holiday";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    browser.CreateModeless();
    auto* pane = browser.findChild<CWebBrowser2*>(QString::number(CPictureBrowserDlg::IDC_BROWSER));
    QSignalSpy loaded(pane, &CWebBrowser2::NavigateComplete);
    ASSERT_TRUE(waitFor([&] { return browser.isVisible() && !loaded.isEmpty(); }, 30000));
    ASSERT_EQ(entries(browser),
              (QStringList{"C:\\My Documents\\Garden", "C:\\My Documents\\Holiday",
                           "C:\\My Documents\\Pets"}));

    // The picture shown gets a keyword.
    ModalScript::expect<CKeywordDlg>([](CKeywordDlg& k) {
        k.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD)->setText("sand");
        k.clickControl(IDOK);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_KEYWORD);

    // Manage, Filters: JPEG pictures only.
    ModalScript::expect<CManagePicturesDlg>([](CManagePicturesDlg& launcher) {
        shoot(launcher, "manage-pictures");
        launcher.clickControl(CManagePicturesDlg::IDC_FILTERS);
    });
    ModalScript::expect<CSelectFiltersDlg>([](CSelectFiltersDlg& filters) {
        QSignalSpy summary(filters.summary(), &CWebBrowser2::NavigateComplete);
        filters.show();
        auto* types = filters.control<QComboBox>(CSelectFiltersDlg::IDC_TYPES);
        types->setCurrentIndex(7);
        Q_EMIT types->activated(7);
        filters.clickControl(CSelectFiltersDlg::IDC_USE_DATE);
        // A load that a later one replaces before the engine has begun it is
        // never reported, so the count of loads ended says nothing: the one
        // asked for last has ended once some load has and none is under way.
        ASSERT_TRUE(
            waitFor([&] { return !summary.isEmpty() && !filters.summary()->GetBusy(); }, 30000));
        // The summary page is on the screen, once it has painted: white with
        // the choice written on it.
        const QRect page(filters.summary()->mapTo(&filters, QPoint(0, 0)),
                         filters.summary()->size());
        QImage shot;
        double white = 0;
        waitFor(
            [&] {
                shot = grabWindowOnScreen(filters);
                white = whiteShare(shot, page);
                return white > 0.6 && white < 0.99;
            },
            30000);
        saveScreenshot(shot, QStringLiteral("orvane-select-filters.png"));
        EXPECT_GT(white, 0.6);
        EXPECT_LT(white, 0.99);
        filters.clickControl(CSelectFiltersDlg::IDC_USE_DATE);
        filters.clickControl(IDOK);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_MANAGE);
    EXPECT_EQ(browser.GetViewerSettings().filter, "jpg");
    EXPECT_EQ(entries(browser),
              (QStringList{"C:\\My Documents\\Garden", "C:\\My Documents\\Holiday"}));
    shoot(browser, "browser-jpg-only");

    // Manage, Folders: Holiday becomes Seaside.
    ModalScript::expect<CManagePicturesDlg>([](CManagePicturesDlg& launcher) {
        launcher.clickControl(CManagePicturesDlg::IDC_FOLDERS);
    });
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& name) {
        name.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText("Seaside");
        shoot(name, "new-folder-name");
        name.clickControl(IDOK);
    });
    ModalScript::expect<CManagePictureFoldersDlg>([](CManagePictureFoldersDlg& folders) {
        folders.show();
        folders.clickControl(CManagePictureFoldersDlg::IDC_CUSTOMIZE);
        auto* list = folders.control<PictureListWidget>(CManagePictureFoldersDlg::IDC_DISPLAY_LIST);
        list->topLevelItem(1)->setSelected(true);
        Q_EMIT list->clickedAnywhere();
        folders.clickControl(CManagePictureFoldersDlg::IDC_RENAME);
        shoot(folders, "manage-picture-folders");
        folders.clickControl(IDOK);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_MANAGE);
    EXPECT_EQ(entries(browser),
              (QStringList{"C:\\My Documents\\Garden", "C:\\My Documents\\Seaside"}));
    EXPECT_TRUE(host::files::exists("C:\\My Documents\\Seaside\\beach.jpg"));

    // The renamed folder shows its picture with the keyword it had.
    auto* box = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
    box->setCurrentIndex(1);
    loaded.clear();
    browser.OnSelchangeFolder();
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }, 30000));
    const QByteArray page =
        host::files::readFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\picture.htm"))
            .value_or({});
    EXPECT_TRUE(page.contains("Keyword: <font color=\"black\">sand</b>"));
    EXPECT_TRUE(page.contains("Folder: <font color=\"black\">Seaside</b>"));
    shoot(browser, "browser-renamed-folder");
    browser.OnCancel();
}

} // namespace
