/*
 * Acquires pictures through the dialog, first from fake sources and then from SANE's test backend,
 * and checks the files written, the rows listed and the messages shown. A test fills the fake's
 * devices, run registers the expected message and the action and opens the dialog, and the fake
 * records each request in asked. Answers and expected messages have to be queued before the click
 * that brings them up, because that click returns only when the work is done.
 */
#include "CAcquireDlg.h"
#include "CNewPictureNameDlg.h"
#include "MessageCatcher.h"
#include "SaneConfig.h"
#include "ScreenReader.h"
#include "TransferMachine.h"
#include "devices/VolumeWatcher.h"
#include "scan/FakeSources.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

using host::scan::FakeSources;
using host::scan::SourceFault;
using host::scan::SourceKind;
using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Acquire = CAcquireDlg;

namespace {

// The fake is shared with the scan layer, so a test can change its devices before the dialog opens
// and read its requests while the dialog is still up.
class AcquireDialogTest : public TransferMachine {
protected:
    void SetUp() override {
        TransferMachine::SetUp();
        host::scan::setSourcesForTests(fake_);
    }
    // Undoes SetUp in reverse order, so that no later test meets this fixture's fake.
    void TearDown() override {
        host::scan::setSourcesForTests(nullptr);
        TransferMachine::TearDown();
    }
    // The connect message, then the dialog with the action in it.
    int run(const std::function<void(Acquire&)>& action, Acquire** kept = nullptr) {
        // Accounts for the connect message only; a test that brings up more messages adds its own
        // expect for them.
        messages.expect();
        ModalScript::expect<Acquire>(action);
        dialog_ = std::make_unique<Acquire>();
        // The pointer is handed out before DoModal and stays valid after it, until another run
        // replaces the dialog or the fixture goes.
        if (kept)
            *kept = dialog_.get();
        return dialog_->DoModal();
    }
    static void acquireAnswering(Acquire& a, int answer) {
        // The answer is queued first, since the click opens the question and does not return until
        // it is answered and any acquiring is over.
        ModalScript::answerMessage(answer);
        a.clickControl(Acquire::IDC_ACQUIRE);
    }
    static QStringList entries(Acquire& a) {
        auto* box = a.control<QComboBox>(Acquire::IDC_SOURCES);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    QSize pictureSize(const QString& path) const {
        QImage image;
        // Data that is no JPEG gives QSize(), which is -1 by -1 and so matches no real picture's
        // size.
        return image.loadFromData(readFile(path), "JPEG") ? image.size() : QSize();
    }

    static inline const QString kDated = kMyPictures + QStringLiteral("\\07-04-2005");
    std::shared_ptr<FakeSources> fake_ = std::make_shared<FakeSources>();
    MessageCatcher messages;
    std::unique_ptr<Acquire> dialog_;
};

TEST_F(AcquireDialogTest, WithoutSourcesOnlyHelpAndCloseWork) {
    run([&](Acquire& a) {
        for (int id : {Acquire::IDC_SOURCES, Acquire::IDC_SET_DESTINATION,
                       Acquire::IDC_DELETE_PICTURES, Acquire::IDC_ACQUIRE})
            EXPECT_FALSE(a.control(id)->isEnabled()) << id;
        EXPECT_TRUE(a.control(Acquire::IDC_HELP_BUTTON)->isEnabled());
        EXPECT_EQ(a.control<QLineEdit>(Acquire::IDC_DESTINATION)->text(), kDated);
    });
    EXPECT_EQ(
        messages.last(),
        QStringLiteral("Please connect and turn on your:<p> scanner or camera or webcam now."));
    // The dated folder exists although nothing was acquired: opening the dialog is enough to make
    // it.
    EXPECT_TRUE(host::files::isFolder(kDated));
}

TEST_F(AcquireDialogTest, TheChosenSourceIsAskedAboutByNameAndAcquiredFrom) {
    // The 2 has the camera give two pictures, which arrive below as 1.jpg and 2.jpg.
    fake_->devices = {FakeSources::device("Flatbed 1200", SourceKind::Scanner),
                      FakeSources::device("Desk Cam", SourceKind::Camera, 2)};
    Acquire* acquire = nullptr;
    run(
        [&](Acquire& a) {
            EXPECT_EQ(entries(a),
                      QStringList({"Scanner: Flatbed 1200", "Digital Camera or Webcam: Desk Cam"}));
            auto* box = a.control<QComboBox>(Acquire::IDC_SOURCES);
            EXPECT_EQ(box->currentIndex(), 0);
            box->setCurrentIndex(1);
            // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test
            // sends it by hand.
            Q_EMIT box->activated(1);
            acquireAnswering(a, IDNO);
            EXPECT_EQ(ModalScript::messages().back().text,
                      QStringLiteral("Are you sure you want to acquire pictures?    \n\nSource: "
                                     "\tDesk Cam    "));
            // After No the source must not have been asked at all; the single request counted
            // further down therefore comes from the Yes.
            EXPECT_TRUE(fake_->asked.empty());
            acquireAnswering(a, IDYES);
            ASSERT_EQ(fake_->asked.size(), 1u);
            EXPECT_EQ(fake_->asked[0].index, 1);
            EXPECT_EQ(rows(a).size(), 2);
        },
        &acquire);
    EXPECT_EQ(namesIn(kDated), QStringList({"1.jpg", "2.jpg"}));
    EXPECT_EQ(pictureSize(kDated + QStringLiteral("\\2.jpg")), QSize(5, 3));
    // Two pictures came in and changed is 1, so it does not count pictures.
    EXPECT_EQ(acquire->changed, 1);
    EXPECT_EQ(acquire->GetDestinationFolder(), kDated);
}

TEST_F(AcquireDialogTest, APrefixNamesThePicturesAndNoneReplacesAnEarlierOne) {
    fake_->devices = {FakeSources::device("Feeder Scanner", SourceKind::Scanner, 3)};
    fake_->devices[0].info.hasFeeder = true;
    // Takes a number in the middle of the series. Two runs of three pages make six files, which
    // with this one fill Car1 to Car7: the taken number is passed over and no other is left out.
    const QString earlier = writeFile(kDated + QStringLiteral("\\Car2.jpg"), "an earlier picture");
    // Registered before the acquire dialog's action although this dialog opens second; the
    // template argument ties each action to its own dialog type.
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        EXPECT_EQ(names.watchedFolder(), QStringLiteral("C:\\"));
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Car"));
        names.clickControl(IDOK);
    });
    run([&](Acquire& a) {
        a.clickControl(Acquire::IDC_RENAME);
        acquireAnswering(a, IDYES);
        // The feeder is used, for every page it holds.
        ASSERT_EQ(fake_->asked.size(), 1u);
        EXPECT_TRUE(fake_->asked[0].settings.useFeeder);
        EXPECT_TRUE(fake_->asked[0].settings.allPages);
        acquireAnswering(a, IDYES);
        // Three rows, not six: the list shows the latest acquisition alone.
        EXPECT_EQ(rows(a).size(), 3);
    });
    EXPECT_EQ(readFile(earlier), QByteArray("an earlier picture"));
    EXPECT_EQ(namesIn(kDated), QStringList({"Car1.jpg", "Car2.jpg", "Car3.jpg", "Car4.jpg",
                                            "Car5.jpg", "Car6.jpg", "Car7.jpg"}));
}

// The rename box asks for its prefix however it is ticked, a screen
// reader's toggle as much as a click.
TEST_F(AcquireDialogTest, ThePrefixIsAskedForWhenTheBoxIsToggledWithoutAClick) {
    // Set only within the name dialog's action, so it proves that the toggle opened that dialog.
    bool asked = false;
    ModalScript::expect<CNewPictureNameDlg>([&](CNewPictureNameDlg& names) {
        asked = true;
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Car"));
        names.clickControl(IDOK);
    });
    run([&](Acquire& a) {
        auto* box = a.control<QCheckBox>(Acquire::IDC_RENAME);
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(asked);
        EXPECT_TRUE(box->isChecked());
        // Unticked the same way, no prefix is left to name the pictures with.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_FALSE(box->isChecked());
        a.clickControl(IDCANCEL);
    });
}

TEST_F(AcquireDialogTest, ADeviceThatIsOffOrFailsSaysSo) {
    fake_->devices = {FakeSources::device("Off Scanner", SourceKind::Scanner),
                      FakeSources::device("Jamming Scanner", SourceKind::Scanner)};
    fake_->devices[0].online = false;
    // The fault belongs to what the device gives, not to its being online, so this scanner is
    // reached and delivers a page before it fails.
    fake_->devices[1].gives.fault = SourceFault::Jammed;
    // These two come on top of the connect message that run expects. That makes three texts, and
    // mid(1) below drops the first.
    messages.expect(2);
    run([&](Acquire& a) {
        acquireAnswering(a, IDYES);
        // A device that is off is found out before any request for pictures is made to it.
        EXPECT_TRUE(fake_->asked.empty());
        auto* box = a.control<QComboBox>(Acquire::IDC_SOURCES);
        // Only the signal is sent here; the jam message checked at the end shows that its index
        // picked the second scanner.
        Q_EMIT box->activated(1);
        acquireAnswering(a, IDYES);
        // What the feeder gave before it jammed is kept.
        EXPECT_EQ(rows(a).size(), 1);
    });
    EXPECT_EQ(messages.texts().mid(1), QStringList({"Device is not connected or is not on.   ",
                                                    "The document feeder is jammed.   "}));
}

TEST_F(AcquireDialogTest, DeletePicturesEmptiesTheDestinationOfPicturesOnly) {
    fake_->devices = {FakeSources::device("Flatbed", SourceKind::Scanner)};
    // The text file is there to show that emptying the folder spares what is no picture.
    pictures(kDated, {"1.jpg", "2.jpg", "read me.txt"});
    messages.expect();
    Acquire* acquire = nullptr;
    run(
        [&](Acquire& a) {
            ModalScript::answerMessage(IDYES);
            a.clickControl(Acquire::IDC_DELETE_PICTURES);
        },
        &acquire);
    EXPECT_EQ(messages.last(), QStringLiteral("Folder was emptied successfully.   "));
    EXPECT_EQ(namesIn(kDated), QStringList{"read me.txt"});
    EXPECT_EQ(acquire->changed, 1);
}

TEST_F(AcquireDialogTest, NoDriveRemovalClosesIt) {
    fake_->devices = {FakeSources::device("Flatbed", SourceKind::Scanner)};
    run([&](Acquire& a) {
        // 1 << 2 = 4 is the bit for drive C. The launcher ends when its watched drive is removed,
        // but this dialog has to stay open.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('C' - 'A'));
        EXPECT_FALSE(a.isEnded());
    });
}

// The real scanner control over SANE's test backend.
class AcquireFromSaneTest : public TransferMachine {
protected:
    void SetUp() override {
        TransferMachine::SetUp();
        sane_.use("number_of_devices 1\nresolution 50\n");
    }
    SaneConfig sane_;
    MessageCatcher messages;
};

TEST_F(AcquireFromSaneTest, TheTestScannerGivesNumberedJpegsAndNeverReplacesOne) {
    // With Scan1 taken, the ten pages have to become Scan2 to Scan11, which makes eleven files in
    // the folder.
    writeFile(kMyPictures + QStringLiteral("\\07-04-2005\\Scan1.jpg"), "kept");
    // One for the connect message and one for the failure after unplugging; this fixture has no
    // run to expect the first.
    messages.expect(2);
    ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& names) {
        names.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(QStringLiteral("Scan"));
        names.clickControl(IDOK);
    });
    ModalScript::expect<Acquire>([&](Acquire& a) {
        auto* box = a.control<QComboBox>(Acquire::IDC_SOURCES);
        ASSERT_EQ(box->count(), 1);
        EXPECT_EQ(box->itemText(0), QStringLiteral("Scanner: Noname frontend-tester"));
        a.clickControl(Acquire::IDC_RENAME);
        ModalScript::answerMessage(IDYES);
        a.clickControl(Acquire::IDC_ACQUIRE);
        // The feeder holds ten pages.
        const QStringList scanned = rows(a);
        EXPECT_EQ(scanned.size(), 10);
        // value(0) gives an empty string when there are no rows, so a failed scan fails this check
        // instead of reading past the list.
        EXPECT_TRUE(scanned.value(0).contains(QStringLiteral("\\Scan2.jpg ")))
            << scanned.value(0).toStdString();

        // Unplugged: the backend is no longer there to open the device.
        sane_.use(QByteArray(), QByteArray());
        ModalScript::answerMessage(IDYES);
        a.clickControl(Acquire::IDC_ACQUIRE);
    });
    CAcquireDlg dialog;
    dialog.DoModal();
    const QString dated = kMyPictures + QStringLiteral("\\07-04-2005");
    EXPECT_EQ(readFile(dated + QStringLiteral("\\Scan1.jpg")), QByteArray("kept"));
    const QStringList names = namesIn(dated);
    EXPECT_EQ(names.size(), 11);
    EXPECT_TRUE(names.contains(QStringLiteral("Scan11.jpg")));
    QImage scan;
    ASSERT_TRUE(scan.loadFromData(readFile(dated + QStringLiteral("\\Scan2.jpg")), "JPEG"));
    // The test scanner's page in colour, 80 by 100 mm at 50 dots per inch.
    EXPECT_EQ(scan.size(), QSize(157, 196));
    EXPECT_EQ(messages.last(), QStringLiteral("Device is not connected or is not on.   "));
}

} // namespace
