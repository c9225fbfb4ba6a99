// The browser's removable drives: cards inserted and removed while it runs,
// as the volume watcher delivers them.

#include "BurnWizardRun.h"
#include "CManagePicturesDlg.h"
#include "CTransferPicturesDlg.h"
#include "PictureBrowserFixture.h"
#include "devices/VolumeWatcher.h"

#include <QDir>
#include <QFile>

namespace {

using namespace browsertest;
using host::ui::DBT_DEVICEARRIVAL;
using host::ui::DBT_DEVICEREMOVECOMPLETE;

// A drive mask has one bit per letter counted from A, so D: is bit 3 (value 8) and E: is bit 4
// (value 16).
constexpr quint32 D = 1u << 3;
constexpr quint32 E = 1u << 4;

// The trailing spaces and the line feed in the next text are part of the messages; the tests
// compare whole strings, so a changed space fails them.
const QString kSearchE = "Do you want to search for pictures on E:\\?    ";
const QString kTransferDcim =
    "Do you also want to transfer pictures to your computer?    \nFrom: E:\\DCIM   ";

// The event goes in at the watcher, not at the browser, so the way from one to the other is
// exercised as well. It returns after any questions it raised were answered, which lets a test
// check results on the next line.
void broadcast(unsigned event, quint32 mask) {
    host::devices::VolumeWatcher::instance().injectForTests(event, mask);
}

// Lists every message recorded since the last clearRecords, oldest first. The list grows through a
// test, so an unchanged size is how the tests show that nothing more was asked.
QStringList questions() {
    QStringList texts;
    for (const host::ui::MessageRecord& record : ModalScript::messages())
        texts << record.text;
    return texts;
}

// A browser on D:\Trip, and a card for drive E: that holds pictures in its
// root (which never becomes an entry) and in E:\DCIM.
class BrowserDrivesTest : public PictureBrowserTest {
protected:
    void SetUp() override {
        PictureBrowserTest::SetUp();
        const QString card = root() + QStringLiteral("/card_e");
        QDir().mkpath(card);
        QFile ini(root() + QStringLiteral("/drives.ini"));
        // Append keeps the drive lines the file already holds; WriteOnly alone would truncate it
        // and lose them.
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("E=" + QFile::encodeName(card) + "\n");
        ini.close();
        // The mapping has to be reloaded after the file is closed and before the pictures are
        // written, because the E: paths below resolve through it.
        reloadMachine();
        pictures("D:\\Trip", {"beach.jpg"});
        pictures("E:\\", {"loose.jpg"});
        pictures("E:\\DCIM", {"IMG_1.JPG", "IMG_2.JPG"});
        // Set-up ends with empty records, so questions() and the picker counts start at nothing in
        // each test.
        ModalScript::clearRecords();
    }

    std::unique_ptr<Browser> makeBrowser() {
        // The browser works on the fixture's own knownDrives, so a test can seed it beforehand and
        // read there what the browser recorded.
        return std::make_unique<Browser>(storedSettings, knownDrives);
    }
    // The next Transfer Pictures records the folder it watches and closes.
    void expectTransfer() {
        // The folder is noted while the dialog is open, and the handler then closes it so that the
        // modal call can return to the browser.
        ModalScript::expect<CTransferPicturesDlg>([this](CTransferPicturesDlg& t) {
            transfers << t.watchedFolder();
            t.clickControl(CTransferPicturesDlg::IDC_CLOSE);
        });
    }

    QStringList transfers;
};

TEST_F(BrowserDrivesTest, ANewCardIsSearchedAndItsPicturesTransferred) {
    auto browser = makeBrowser();
    run(*browser, [&](Browser& b) {
        ASSERT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
        // Answers are used in the order they are queued and must be there before the broadcast:
        // the first Yes starts the search of E:, the second accepts the transfer.
        ModalScript::answerMessage(IDYES);
        ModalScript::answerMessage(IDYES);
        expectTransfer();
        broadcast(DBT_DEVICEARRIVAL, E);
        EXPECT_EQ(questions(), (QStringList{kSearchE, kTransferDcim}));
        EXPECT_EQ(folderEntries(b), QStringList{"E:\\DCIM"});
        EXPECT_EQ(rows(b), (QStringList{"IMG_1.JPG", "IMG_2.JPG"}));
        // The search root is the drive itself, although the one entry it yields is the DCIM folder
        // below it.
        EXPECT_EQ(b.GetViewerSettings().folder, "E:\\");
        EXPECT_EQ(knownDrives.roots(), QStringList{"E:\\"});
        EXPECT_EQ(transfers, QStringList{"E:\\DCIM"});
        EXPECT_TRUE(b.driveEvents().transferSettled());

        // The same card again is known: nothing is asked.
        broadcast(DBT_DEVICEARRIVAL, E);
        EXPECT_EQ(questions().size(), 2);
        // Nor by any device-change event that is not a volume's.
        b.OnVolumeBroadcast({0x0007, E});
        EXPECT_EQ(questions().size(), 2);
        EXPECT_EQ(knownDrives.roots(), QStringList{"E:\\"});
    });
}

TEST_F(BrowserDrivesTest, ATransferAnsweredNoIsAskedAgainAtCancel) {
    auto browser = makeBrowser();
    const int result = run(*browser, [&](Browser& b) {
        ModalScript::answerMessage(IDYES);
        // Yes to the search, No to the transfer: the source is kept as pending instead of being
        // dropped, and OnCancel uses it for a second, differently worded question.
        ModalScript::answerMessage(IDNO);
        broadcast(DBT_DEVICEARRIVAL, E);
        EXPECT_TRUE(transfers.empty());
        EXPECT_EQ(b.driveEvents().pendingTransferSource(), "E:\\DCIM");
        ModalScript::answerMessage(IDYES);
        expectTransfer();
        b.OnCancel();
    });
    // The accepted transfer does not alter how the browser ends; run still reports a cancel.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(browser->cancelled);
    EXPECT_EQ(questions(),
              (QStringList{kSearchE, kTransferDcim,
                           "Do you want to transfer pictures to your computer?    \nFrom: "
                           "E:\\DCIM   "}));
    EXPECT_EQ(transfers, QStringList{"E:\\DCIM"});
    EXPECT_TRUE(browser->driveEvents().transferSettled());
}

TEST_F(BrowserDrivesTest, ACardInsertedWhileCopyIsOpenIsAskedAboutOnceItCloses) {
    auto browser = makeBrowser();
    run(*browser, [&](Browser& b) {
        ModalScript::expect<CCopyPictureDlg>([&](CCopyPictureDlg&) {
            // The drive is recorded at once, but the questions and the new search are held back
            // while the Copy dialog is open. Refilling the list here would change the folder under
            // the dialog.
            broadcast(DBT_DEVICEARRIVAL, E);
            // The list Copy was opened on stays beneath it.
            EXPECT_TRUE(questions().isEmpty());
            EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
            EXPECT_EQ(knownDrives.roots(), QStringList{"E:\\"});
        });
        // These two are queued before the click because the postponed questions come up inside it,
        // after Copy has closed and before clickControl returns.
        ModalScript::answerMessage(IDYES);
        ModalScript::answerMessage(IDNO);
        b.clickControl(Browser::IDC_COPY);
        EXPECT_EQ(questions(), (QStringList{kSearchE, kTransferDcim}));
        EXPECT_EQ(folderEntries(b), QStringList{"E:\\DCIM"});
        EXPECT_EQ(b.driveEvents().pendingTransferSource(), "E:\\DCIM");
    });
}

TEST_F(BrowserDrivesTest, LosingTheSearchRootsDriveAsksForAnotherPlace) {
    // Both halves of the starting state are needed: E: as the stored search root, and E: among the
    // known drives, so that its removal concerns the browser.
    writeVarnIni("Folder:E:\\");
    knownDrives.merge({"E:\\"});
    auto browser = makeBrowser();
    run(*browser, [&](Browser& b) {
        ASSERT_EQ(folderEntries(b), QStringList{"E:\\DCIM"});
        // The notice is a message page, which is scripted and read through messages, apart from
        // the questions that ModalScript records.
        messages.expect();
        ModalScript::answerPicker({"D:\\"});
        broadcast(DBT_DEVICEREMOVECOMPLETE, E);
        EXPECT_EQ(messages.texts(), QStringList{"E:\\ is no longer available.    "});
        ASSERT_EQ(ModalScript::pickers().size(), 1u);
        EXPECT_EQ(ModalScript::pickers()[0].title, "Select Drive or Folder To Process...");
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\");
        EXPECT_TRUE(knownDrives.isEmpty());

        // A search root below a drive's root is not the drive's: nothing is said.
        ViewerSettings settings = b.GetViewerSettings();
        settings.folder = "D:\\Trip";
        b.SetViewerSettings(settings);
        broadcast(DBT_DEVICEREMOVECOMPLETE, D);
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(ModalScript::pickers().size(), 1u);
    });
}

TEST_F(BrowserDrivesTest, WhileBurningDiscsComeAndGoWithoutAWord) {
    writeVarnIni("Folder:E:\\");
    knownDrives.merge({"E:\\"});
    auto browser = makeBrowser();
    browser->burnFolder = [&](QWidget*, const QString&) {
        // E: is the search root, so outside a burn its removal would bring the notice and the
        // picker. Here both events only update the set of known drives: E: goes out, D: comes in,
        // and D: alone is left.
        broadcast(DBT_DEVICEREMOVECOMPLETE, E);
        broadcast(DBT_DEVICEARRIVAL, D);
    };
    run(*browser, [&](Browser& b) {
        ModalScript::expect<CManagePicturesDlg>([](CManagePicturesDlg& launcher) {
            launcher.clickControl(CManagePicturesDlg::ButtonOf(CManagePicturesDlg::Burn));
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_TRUE(messages.pages().isEmpty());
        EXPECT_TRUE(ModalScript::pickers().empty());
        EXPECT_EQ(knownDrives.roots(), QStringList{"D:\\"});
        // The entries of the removed drive stay listed, since no new search was started.
        EXPECT_EQ(folderEntries(b), QStringList{"E:\\DCIM"});
    });
}

TEST_F(BrowserDrivesTest, AWizardOpenedByAToolOfTheBrowsersCountsAsBurning) {
    auto browser = makeBrowser();
    // The choice 2 is the one that leads the Share button to makeMosaic below.
    browser->chooseSharing = [](Browser&, bool) { return 2; };
    // The mosaic burns its slide show, and a blank disc goes in meanwhile;
    // after the wizard the card is inserted while the mosaic is still open.
    browser->makeMosaic = [&](Browser&) {
        {
            // The object marks a wizard as running for as long as it lives. The inner block ends
            // it before E: arrives, so the first broadcast falls within a burn and the second does
            // not.
            const BurnWizardRun wizard;
            broadcast(DBT_DEVICEARRIVAL, D);
        }
        broadcast(DBT_DEVICEARRIVAL, E);
        EXPECT_TRUE(questions().isEmpty());
        return QString();
    };
    run(*browser, [&](Browser& b) {
        // This No belongs to the search question for E:, which appears only after makeMosaic has
        // returned; the list therefore keeps D:\Trip.
        ModalScript::answerMessage(IDNO);
        b.clickControl(Browser::IDC_SHARE);
        EXPECT_FALSE(b.isEnded());
        EXPECT_EQ(knownDrives.roots(), (QStringList{"D:\\", "E:\\"}));
        // The disc is only recorded; the card is asked about once the mosaic
        // has closed.
        EXPECT_EQ(questions(), QStringList{kSearchE});
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
    });
}

} // namespace
