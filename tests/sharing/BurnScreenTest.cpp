// The CD/DVD Wizard on a real display (run under xvfb-run), reached as a user
// reaches it: the browser's Manage, then Burn, burning the folder onto a
// pseudo-drive and erasing it again.

#include "BrowserTools.h"
#include "CCdDvdWizardDlg.h"
#include "CHtmlMessageDlg.h"
#include "CManagePicturesDlg.h"
#include "CPictureBrowserDlg.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "burn/DiscReader.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QRandomGenerator>

using host::ui::ModalScript;

namespace {

QImage grab(QWidget& window, const char* name) {
    const QImage shot = grabWindowOnScreen(window);
    saveScreenshot(shot, QStringLiteral("orvane-%1.png").arg(name));
    return shot;
}

// Whether some point of a control is drawn in about this colour.
bool showsColour(const QImage& shot, const QWidget& window, const QWidget& control,
                 const QColor& colour) {
    // The control's corner is moved into window coordinates, because the shot covers the whole
    // window.
    const QRect area(control.mapTo(&window, QPoint(0, 0)), control.size());
    // QRect's bottom and right are the last row and column inside the area, hence <=: from top 10
    // with height 20 the rows run to 29.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // One matching point is enough, since text covers few pixels; the allowance of 60
            // leaves room for softened letter edges.
            if (near(shot.pixelColor(x, y), colour, 60))
                return true;
        }
    }
    return false;
}

// Whether the control comes to be drawn with some point in about this
// colour: looked at until it is, or for 30 seconds; the last look is kept.
bool showsColourSoon(QWidget& window, const QWidget& control, const QColor& colour,
                     const char* name) {
    // Kept outside the lambda so that the final look can be saved, on failure as well as on
    // success.
    QImage shot;
    const bool shown = waitFor(
        [&] {
            shot = grabWindowOnScreen(window);
            return showsColour(shot, window, control, colour);
        },
        30000);
    saveScreenshot(shot, QStringLiteral("orvane-%1.png").arg(name));
    return shown;
}

class BurnScreenTest : public MachineTest {
protected:
    void TearDown() override {
        // The variable belongs to the whole process, so it is removed here or later tests would
        // find this drive too.
        qunsetenv("ORVANE_BURN_DEVICES");
        MachineTest::TearDown();
    }
    ViewerSettingsFile storedSettings;
};

TEST_F(BurnScreenTest, ManageBurnBurnsTheFolderOntoTheWriterAndErasesIt) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    // The space in the image's name is carried through the device setting and must come back
    // unchanged in the writer list.
    const QString image = root() + QStringLiteral("/Holiday disc.iso");
    // Must be set before the wizard looks for writers. encodeName gives the bytes the file system
    // uses, as the environment holds bytes and not QString text.
    qputenv("ORVANE_BURN_DEVICES", QFile::encodeName(QStringLiteral("stdio:") + image));
    writeFile("C:\\My Documents\\Holiday\\beach.jpg", testpictures::encoded(640, 480, "JPG"));
    // Enough bytes for the burn to be seen going.
    QByteArray noise(160 * 1024 * 1024, '\0');
    // fillRange counts 32-bit words, so 167772160 bytes are 41943040 words. The fixed seed gives
    // the same bytes on every run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // The .jpg ending gets the noise past the browser's filter, so it counts as the second picture
    // although it holds no image.
    writeFile("C:\\My Documents\\Holiday\\movie of the day.jpg", noise);

    KnownDrives knownDrives;
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    ViewerSettings settings = browser.GetViewerSettings();
    settings.folder = "C:\\My Documents\\Holiday";
    settings.bookmark = "C:\\My Documents\\Holiday";
    settings.filter = "jpg,gif,bmp,png";
    browser.SetViewerSettings(settings);
    browser.SetWindowsVersion("XP");
    browser.CreateModeless();
    ASSERT_TRUE(
        waitFor([&] { return browser.isVisible() && browser.pictures().count() == 2; }, 30000));

    // The three scripts follow the order in which the windows come up: the launcher, the request
    // for a disc, then the wizard.
    ModalScript::expect<CManagePicturesDlg>([](CManagePicturesDlg& launcher) {
        launcher.show();
        waitFor([] { return false; }, 500);
        grab(launcher, "manage-pictures");
        launcher.clickControl(CManagePicturesDlg::IDC_BURN);
    });
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg& box) {
        box.show();
        waitFor([] { return false; }, 2500);
        grab(box, "wizard-insert-disc");
    });
    bool wizardSeen = false;
    ModalScript::expect<CCdDvdWizardDlg>([&](CCdDvdWizardDlg& wizard) {
        // The browser is marked as burning for as long as the wizard is open, before any burn has
        // started; the end of the test checks that the mark is taken off.
        EXPECT_TRUE(browser.burning);
        wizard.show();
        auto* status = wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_STATUS);
        auto* result = wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_RESULT);
        auto* bar = wizard.control<QProgressBar>(CCdDvdWizardDlg::IDC_PROGRESS);
        EXPECT_EQ(wizard.control<QComboBox>(CCdDvdWizardDlg::IDC_WRITER)->currentText(),
                  QStringLiteral("stdio:") + image);
        EXPECT_EQ(status->text(), "Ready...");
        // Looks at the drawn pixels, not only the text: the status is blue, and the result further
        // down is red even when it reports success.
        EXPECT_TRUE(showsColourSoon(wizard, *status, QColor(0, 0, 255), "wizard-ready"));

        wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_LABEL)->setText("Holiday 2005");
        wizard.clickControl(CCdDvdWizardDlg::IDC_BURN_DVD);
        // Only the screenshot depends on catching the bar between 20 and 90; a burn too quick for
        // that does not fail the test.
        if (waitFor([&] { return bar->value() >= 20 && bar->value() <= 90; }, 30000))
            grab(wizard, "wizard-burning");
        // Allows two minutes, as the whole 160 MiB is written to the image.
        ASSERT_TRUE(waitFor([&] { return !wizard.isRunning(); }, 120000));
        EXPECT_EQ(result->text(), "Disk was burned successfully.");
        EXPECT_TRUE(showsColourSoon(wizard, *result, QColor(255, 0, 0), "wizard-burned"));

        // Read through the Joliet names, which keep lower case and spaces as in "movie of the
        // day.jpg"; plain ISO 9660 names would not.
        const host::burn::DiscContents disc =
            host::burn::readDiscImage(image, host::burn::DiscNames::Joliet);
        EXPECT_EQ(disc.jolietVolumeId, "Holiday 2005");
        // Must hold before entries[1] is read below.
        ASSERT_EQ(disc.entries.size(), 2u);
        EXPECT_EQ(disc.entries[1].path, "movie of the day.jpg");
        EXPECT_EQ(disc.entries[1].bytes.size(), noise.size());

        wizard.clickControl(CCdDvdWizardDlg::IDC_ERASE_DVD);
        ASSERT_TRUE(waitFor([&] { return !wizard.isRunning(); }, 30000));
        EXPECT_EQ(result->text(), "Disk was erased successfully.");
        // QFileInfo reports 0 for an emptied file and also for one that is gone.
        EXPECT_EQ(QFileInfo(image).size(), 0);
        grab(wizard, "wizard-erased");
        wizardSeen = true;
        wizard.clickControl(CCdDvdWizardDlg::IDC_CLOSE);
    });
    // Returns only when the launcher and the wizard have closed, so the flags can be checked
    // straight afterwards.
    browser.OnManage();
    EXPECT_TRUE(wizardSeen);
    EXPECT_FALSE(browser.burning);
    browser.EndDialog(host::ui::IDCANCEL);
}

} // namespace
