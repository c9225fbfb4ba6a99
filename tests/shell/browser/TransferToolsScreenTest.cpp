// Manage's Transfer, Acquire and Archive on a real display (run under
// xvfb-run), wired as the program wires them: a memory card (a folder that
// drives.ini makes a removable drive) is transferred into today's folder,
// SANE's test scanner adds its pages, the collection is archived, and the
// archive is burned with the CD/DVD Wizard onto a pseudo-drive.

#include "../../collection/browser/BrowserMachine.h"
#include "BrowserTools.h"
#include "CAcquireDlg.h"
#include "CCdDvdWizardDlg.h"
#include "CDateFolderName.h"
#include "CHtmlMessageDlg.h"
#include "CManagePicturesDlg.h"
#include "CNewPictureNameDlg.h"
#include "CPictureBrowserDlg.h"
#include "CSmartArchiveDlg.h"
#include "CTransferPicturesDlg.h"
#include "CWebBrowser2.h"
#include "ResultList.h"
#include "SaneConfig.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "burn/DiscReader.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

// Shows a scripted window, lets it paint, and keeps a picture of the screen.
void shoot(QWidget& window, const char* name) {
    window.show();
    // Nothing ends this wait early; it is a plain pause of a second and a half.
    waitFor([] { return false; }, 1500);
    saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-%1.png").arg(name));
}

// The next HTML message box is photographed and closed; its title kept.
void shootMessage(const char* name, QString* shown = nullptr) {
    // Runs later, when the box opens, so both pointers are copied and the string behind shown must
    // live until then.
    ModalScript::expect<CHtmlMessageDlg>([name, shown](CHtmlMessageDlg& box) {
        auto* page = box.findChild<CWebBrowser2*>();
        // The pause in shoot alone might catch a half-loaded page, so loading is awaited first,
        // for at most 15 seconds.
        if (page)
            waitFor([&] { return !page->GetBusy(); }, 15000);
        shoot(box, name);
        // What is handed back is the text of the page file, which lets the caller look for a
        // sentence in the message.
        if (shown) {
            *shown = QString::fromUtf8(host::files::readFile(box.GetPageFile()).value_or({}));
        }
    });
}

// Only queues the answer to the Manage launcher, so it has to be called before IDC_MANAGE is
// clicked.
void pick(CManagePicturesDlg::Choice tool) {
    ModalScript::expect<CManagePicturesDlg>([tool](CManagePicturesDlg& launcher) {
        launcher.clickControl(CManagePicturesDlg::ButtonOf(tool));
    });
}

class TransferToolsScreenTest : public BrowserMachine {};

TEST_F(TransferToolsScreenTest, ACardIsTransferredAScanAddedAndTheCollectionArchived) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    SaneConfig sane;
    // With a single device, the tester is the entry already selected when Acquire opens. The low
    // resolution keeps its pages small.
    sane.use("number_of_devices 1\nresolution 50\ntest-picture \"Color pattern\"\n");
    for (int i = 1; i <= 4; ++i)
        writeFile(QStringLiteral("D:\\DCIM\\100CARD\\DSC0000%1.JPG").arg(i),
                  testpictures::encoded(640, 480, "JPG", QColor::fromHsv(i * 70, 180, 220)));
    writeFile(QStringLiteral("C:\\My Documents\\Holiday\\beach.jpg"),
              testpictures::encoded(640, 480, "JPG", QColor(40, 120, 220)));
    // Transfer and Acquire both store into this folder, so the checks after each of them look
    // here.
    const QString dated =
        QStringLiteral("C:\\My Documents\\My Pictures\\") + CDateFolderName().GetText();

    writeFile("C:\\Program Files\\Orvane\\Albums\\varn.ini",
              "Folder:C:\\\r\nBookmark:C:\\My Documents\\Holiday\r\nFilter:jpg,gif,bmp,png\r\n");
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    browser.CreateModeless();
    // The pane is found by its object name, which is its control number written as text.
    auto* pane = browser.findChild<CWebBrowser2*>(QString::number(CPictureBrowserDlg::IDC_BROWSER));
    QSignalSpy paneLoaded(pane, &CWebBrowser2::NavigateComplete);
    ASSERT_TRUE(waitFor([&] { return browser.isVisible() && !paneLoaded.isEmpty(); }, 30000));

    // Transfer: the card's pictures as Summer1.JPG ... into today's folder.
    pick(CManagePicturesDlg::Transfer);
    // Opened by the Rename click inside the transfer window, yet queued before that window's own
    // handler, because everything must be in place before Manage is clicked.
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Summer"));
        names.clickControl(IDOK);
    });
    QString counted;
    shootMessage("transfer-count", &counted);
    ModalScript::expect<CTransferPicturesDlg>([&](CTransferPicturesDlg& transfer) {
        // The picker is answered with the card's folder, not with single files; the four result
        // rows show that its pictures were found.
        ModalScript::answerPicker({QStringLiteral("D:\\DCIM\\100CARD")});
        transfer.clickControl(CTransferPicturesDlg::IDC_GET_PICTURES);
        transfer.clickControl(CTransferPicturesDlg::IDC_RENAME);
        ModalScript::answerMessage(IDYES);
        transfer.show();
        transfer.clickControl(CTransferPicturesDlg::IDC_TRANSFER);
        EXPECT_EQ(transfer.control<ResultList>(CTransferPicturesDlg::IDC_RESULTS)->rowCount(), 4);
        shoot(transfer, "transfer-pictures");
    });
    browser.clickControl(CPictureBrowserDlg::IDC_MANAGE);
    EXPECT_TRUE(counted.contains(QStringLiteral("Successfully transfered: 4 pictures.")));
    // The browser has moved from Holiday to the folder that received the pictures.
    EXPECT_EQ(browser.GetViewerSettings().bookmark, dated);
    EXPECT_TRUE(host::files::exists(dated + QStringLiteral("\\Summer4.JPG")));
    // Drops earlier page loads so that the wait sees only a new one. Its result is not checked: a
    // timeout costs time but does not fail the test.
    paneLoaded.clear();
    waitFor([&] { return !paneLoaded.isEmpty(); }, 15000);
    shoot(browser, "browser-transferred");

    // Acquire: the test scanner's feeder, ten colour pages.
    pick(CManagePicturesDlg::Acquire);
    shootMessage("acquire-connect");
    ModalScript::expect<CAcquireDlg>([&](CAcquireDlg& acquire) {
        EXPECT_EQ(acquire.control<QComboBox>(CAcquireDlg::IDC_SOURCES)->currentText(),
                  QStringLiteral("Scanner: Noname frontend-tester"));
        ModalScript::answerMessage(IDYES);
        acquire.show();
        acquire.clickControl(CAcquireDlg::IDC_ACQUIRE);
        EXPECT_EQ(acquire.control<ResultList>(CAcquireDlg::IDC_RESULTS)->rowCount(), 10);
        shoot(acquire, "acquire-pictures");
    });
    browser.clickControl(CPictureBrowserDlg::IDC_MANAGE);
    // Pages are named by number, so the tenth file shows that the whole feeder was stored, next to
    // the transferred pictures.
    EXPECT_TRUE(host::files::exists(dated + QStringLiteral("\\10.jpg")));
    paneLoaded.clear();
    waitFor([&] { return !paneLoaded.isEmpty(); }, 15000);
    shoot(browser, "browser-acquired");

    // Archive: every folder of the collection, then Burn CD/DVD: the wizard
    // on the archive's folder, its files at the disc's root.
    const QString archived = QStringLiteral("C:\\Orvane Archive\\") + CDateFolderName().GetText();
    const QString disc = root() + QStringLiteral("/archive disc.iso");
    // Set just before the archive step, since the wizard is the only part of this test that needs
    // a drive.
    qputenv("ORVANE_BURN_DEVICES", QFile::encodeName(QStringLiteral("stdio:") + disc));
    pick(CManagePicturesDlg::Archive);
    shootMessage("smart-archive-insert-disc");
    bool wizardSeen = false;
    ModalScript::expect<CCdDvdWizardDlg>([&](CCdDvdWizardDlg& wizard) {
        // The wizard must start on the archive just made, as its contents are what the disc is
        // compared with below.
        EXPECT_EQ(wizard.watchedFolder(), archived);
        wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_LABEL)->setText(QStringLiteral("Archive"));
        wizard.clickControl(CCdDvdWizardDlg::IDC_BURN_DVD);
        // On a timeout the handler returns here, wizardSeen stays false and the check after the
        // Manage click fails.
        ASSERT_TRUE(waitFor([&] { return !wizard.isRunning(); }, 60000));
        EXPECT_EQ(wizard.control<QLineEdit>(CCdDvdWizardDlg::IDC_RESULT)->text(),
                  QStringLiteral("Disk was burned successfully."));
        shoot(wizard, "smart-archive-wizard");
        wizardSeen = true;
        wizard.clickControl(CCdDvdWizardDlg::IDC_CLOSE);
    });
    ModalScript::expect<CSmartArchiveDlg>([&](CSmartArchiveDlg& archive) {
        ModalScript::answerMessage(IDYES);
        archive.show();
        archive.clickControl(CSmartArchiveDlg::IDC_ARCHIVE);
        EXPECT_TRUE(archive.control(CSmartArchiveDlg::IDC_BURN)->isEnabled());
        shoot(archive, "smart-archive");
        // Comes last because the wizard runs inside this click; the screenshot of the finished
        // archive has to be taken before it.
        archive.clickControl(CSmartArchiveDlg::IDC_BURN);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_MANAGE);
    EXPECT_TRUE(wizardSeen);
    EXPECT_TRUE(host::files::exists(archived + QStringLiteral("\\Log.txt")));
    // The number in front is the picture's place in the archive. Four transferred and ten scanned
    // pictures make 14, so beach.jpg is number 15 when their folder is archived first and number 1
    // when Holiday is.
    EXPECT_TRUE(host::files::exists(archived + QStringLiteral("\\15_beach.jpg")) ||
                host::files::exists(archived + QStringLiteral("\\1_beach.jpg")));
    QStringList onDisc;
    for (const host::burn::DiscEntry& entry :
         host::burn::readDiscImage(disc, host::burn::DiscNames::Joliet).entries)
        onDisc << entry.path;
    QStringList archivedNames;
    for (const host::files::FolderEntry& entry : host::files::listFolder(archived).entries)
        archivedNames << entry.name;
    // The disc and the folder may list their files in different orders, so both are sorted. Disc
    // entries are full paths, so the lists match only if the files lie at the disc's root.
    onDisc.sort();
    archivedNames.sort();
    EXPECT_EQ(onDisc, archivedNames);
    // Two empty lists would also be equal; this makes sure that something was burned.
    EXPECT_TRUE(onDisc.contains(QStringLiteral("Log.txt")));
    browser.EndDialog(host::ui::IDCANCEL);
}

} // namespace
