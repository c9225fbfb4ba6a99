// The CD/DVD Wizard's window over the fake burner: what it offers on
// opening, the label rule, a run on its own thread shown through the
// window's own, and what may and may not end the window while a run goes on.

#include "BurnWizardRun.h"
#include "CCdDvdWizardDlg.h"
#include "MessageCatcher.h"
#include "TestMachine.h"
#include "TestWait.h"
#include "burn/FakeBurner.h"
#include "devices/VolumeWatcher.h"
#include "ui/ModalScript.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <semaphore>

namespace {

using host::burn::FakeBurner;
using host::ui::ModalScript;
using Wizard = CCdDvdWizardDlg;

// Only the name of a folder; no test here puts anything into it, as the fake burner takes the
// drive's place.
const QString kSource = QStringLiteral("C:\\Pictures\\Trip");

class CdDvdWizardDialogTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Puts the fake in place for the length of one test; TearDown takes it out again before
        // the machine goes.
        scoped_ = std::make_unique<host::burn::ScopedBurner>(fake);
        // The three drives cover the cases: the first writes everything and so enables all four
        // buttons, the second enables Burn CD only, and the third writes nothing and must not be
        // listed. The spaces padding "ATAPI   " are deliberate: vendor and product are shown
        // joined just as they are.
        fake.writers = {
            {"/dev/sr0",
             "HL-DT-ST",
             "DVDRAM GH24NSD1",
             {.writesCdR = true, .writesCdRw = true, .writesDvdR = true, .writesDvdPlusRw = true}},
            {"/dev/sr1", "ATAPI   ", "CD-R 52X", {.writesCdR = true}},
            {"/dev/sr2", "TSSTcorp", "DVD-ROM", {}},
        };
    }
    void TearDown() override {
        scoped_.reset();
        MachineTest::TearDown();
    }

    // Opens a wizard on a folder; the action drives it once it is up.
    void run(const QString& source, const std::function<void(Wizard&)>& action,
             const QString& watched = QString()) {
        // With a source folder the wizard opens by asking for a disc, so that message has to be
        // expected beforehand. Without one it asks nothing.
        if (!source.isEmpty())
            messages.expect();
        Wizard wizard;
        wizard.SetSourceFolder(source);
        // The watched folder is the source unless a test needs them on different drives.
        wizard.SetWatchedFolder(watched.isEmpty() ? source : watched);
        // Registered before DoModal, which does not return until the window has ended.
        ModalScript::expect<Wizard>(action);
        wizard.DoModal();
    }
    static QString text(Wizard& w, int id) { return w.control<QLineEdit>(id)->text(); }
    // In the order burn CD, erase CD, burn DVD, erase DVD; WizardButtons{} therefore means that
    // all four are off.
    static WizardButtons buttons(Wizard& w) {
        return {w.control(Wizard::IDC_BURN_CD)->isEnabled(),
                w.control(Wizard::IDC_ERASE_CD)->isEnabled(),
                w.control(Wizard::IDC_BURN_DVD)->isEnabled(),
                w.control(Wizard::IDC_ERASE_DVD)->isEnabled()};
    }
    static QStringList entries(Wizard& w) {
        QStringList shown;
        auto* box = w.control<QComboBox>(Wizard::IDC_WRITER);
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        return shown;
    }
    static void waitForRunEnd(Wizard& w) {
        // A failed ASSERT leaves only this helper, so the calling script carries on with its own
        // checks.
        ASSERT_TRUE(waitFor([&w] { return !w.isRunning(); }, 10000));
    }
    // The next write or erase waits on its thread until let go.
    void holdRuns() {
        // The callback runs on the burning thread: it first tells the test that the run has got
        // this far, then blocks. Each held run needs one letRunGo, or its thread never finishes.
        fake.whileWriting = [this] {
            reached_.release();
            letGo_.acquire();
        };
    }
    bool waitForHeldRun() {
        // Polls instead of blocking, so the window's own thread can go on handling what the run
        // posts. A successful try also uses up the signal, leaving the semaphore ready for another
        // run.
        return waitFor([this] { return reached_.try_acquire(); }, 10000);
    }
    void letRunGo() { letGo_.release(); }

    // Declared before scoped_, so it is destroyed after it and the installed burner never dangles.
    FakeBurner fake;
    MessageCatcher messages;

private:
    std::unique_ptr<host::burn::ScopedBurner> scoped_;
    // Both start at 0, so a wait succeeds only after the other side has released.
    std::binary_semaphore reached_{0};
    std::binary_semaphore letGo_{0};
};

TEST_F(CdDvdWizardDialogTest, WithoutAFolderEverythingButCloseIsDisabled) {
    run(QString(), [](Wizard& w) {
        EXPECT_EQ(buttons(w), WizardButtons{});
        EXPECT_FALSE(w.control(Wizard::IDC_WRITER)->isEnabled());
        EXPECT_FALSE(w.control(Wizard::IDC_LABEL)->isEnabled());
        EXPECT_TRUE(w.control(Wizard::IDC_CLOSE)->isEnabled());
        EXPECT_EQ(text(w, Wizard::IDC_LABEL), "Label");
    });
    // With no folder the burner is not even asked for its drives.
    EXPECT_TRUE(fake.log().isEmpty());
}

TEST_F(CdDvdWizardDialogTest, WhileAWizardIsOpenEveryWindowKnowsABurnMayRun) {
    EXPECT_FALSE(BurnWizardRun::any());
    // True from the moment the wizard is open, though no folder is set and nothing burns; run()
    // destroys the wizard before the last check.
    run(QString(), [](Wizard&) { EXPECT_TRUE(BurnWizardRun::any()); });
    EXPECT_FALSE(BurnWizardRun::any());
}

TEST_F(CdDvdWizardDialogTest, OpeningAsksForADiscAndListsTheWritersThatCanWrite) {
    run(kSource, [](Wizard& w) {
        EXPECT_EQ(entries(w), (QStringList{"HL-DT-STDVDRAM GH24NSD1", "ATAPI   CD-R 52X"}));
        EXPECT_EQ(w.writersListed(), 2);
        EXPECT_EQ(text(w, Wizard::IDC_STATUS), "Ready...");
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "");
        EXPECT_EQ(text(w, Wizard::IDC_LABEL), "Label");
        EXPECT_EQ(buttons(w), (WizardButtons{true, true, true, true}));
        // Index 1 is the CD-R drive; choosing it must switch the buttons at once to what it can
        // do.
        w.control<QComboBox>(Wizard::IDC_WRITER)->setCurrentIndex(1);
        EXPECT_EQ(buttons(w), (WizardButtons{true, false, false, false}));
        // A look again lists each writer once.
        w.EnumerateWriters();
        EXPECT_EQ(w.writersListed(), 2);
        EXPECT_EQ(entries(w).size(), 2);
    });
    EXPECT_EQ(messages.texts(), QStringList{"Please insert a CD or a DVD disk now."});
}

TEST_F(CdDvdWizardDialogTest, WithoutAWriterTheWizardSaysSo) {
    // Leaves only the DVD-ROM, a drive that is present but cannot write, so it counts as no
    // writer.
    fake.writers.erase(fake.writers.begin(), fake.writers.begin() + 2);
    run(kSource, [](Wizard& w) {
        EXPECT_EQ(text(w, Wizard::IDC_STATUS), "No writer detected...");
        EXPECT_TRUE(entries(w).isEmpty());
        EXPECT_FALSE(w.control(Wizard::IDC_WRITER)->isEnabled());
        EXPECT_FALSE(w.control(Wizard::IDC_LABEL)->isEnabled());
        EXPECT_EQ(buttons(w), WizardButtons{});
        // Enter is Burn CD, which is not offered.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the result can be checked on the next
        // line.
        QCoreApplication::sendEvent(&w, &enter);
        EXPECT_FALSE(w.isRunning());
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "");
    });
}

TEST_F(CdDvdWizardDialogTest, ADriveThatCannotBeOpenedDisablesTheListForThatOpeningOnly) {
    // One drive that will not open empties the whole list, even though /dev/sr0 could be used.
    fake.unopenable = {"/dev/sr1"};
    run(kSource, [](Wizard& w) {
        EXPECT_FALSE(w.control(Wizard::IDC_WRITER)->isEnabled());
        EXPECT_EQ(w.writersListed(), 0);
        EXPECT_EQ(text(w, Wizard::IDC_STATUS), "No writer detected...");
        EXPECT_EQ(buttons(w), WizardButtons{});
    });
    fake.unopenable.clear();
    // Opened twice, so that a state left over and flipped by each opening would show up.
    for (int opening = 0; opening < 2; ++opening) {
        run(kSource, [](Wizard& w) {
            EXPECT_TRUE(w.control(Wizard::IDC_WRITER)->isEnabled());
            EXPECT_EQ(entries(w), (QStringList{"HL-DT-STDVDRAM GH24NSD1", "ATAPI   CD-R 52X"}));
        });
    }
}

TEST_F(CdDvdWizardDialogTest, TheLabelIsCheckedBeforeABurn) {
    run(kSource, [this](Wizard& w) {
        auto* label = w.control<QLineEdit>(Wizard::IDC_LABEL);
        // The field takes 30 characters but a burn accepts only 14, so a label of 15 can be typed
        // and must be refused on the click.
        EXPECT_EQ(label->maxLength(), 30);
        for (const QString& refused : {QString(), QString(15, u'x')}) {
            label->setText(refused);
            // The refusal shows its message during the click, so it must be expected first.
            messages.expect();
            w.clickControl(Wizard::IDC_BURN_DVD);
            EXPECT_FALSE(w.isRunning());
        }
        // Both refusals come before any burn has started.
        EXPECT_FALSE(fake.log().contains("start"));
        label->setText(QString(14, u'x'));
        w.clickControl(Wizard::IDC_BURN_DVD);
        waitForRunEnd(w);
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Disk was burned successfully.");
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{"Please insert a CD or a DVD disk now.", "Please enter disk label.",
                           "Disk label is too long."}));
    // The label must reach the burner exactly as typed.
    EXPECT_TRUE(fake.log().contains(QStringLiteral("prepare ") + QString(14, u'x') + " at 0"));
}

TEST_F(CdDvdWizardDialogTest, ARunGoesOnItsOwnThreadAndTheWindowShowsWhatItPosts) {
    const Qt::HANDLE windowThread = QThread::currentThreadId();
    Qt::HANDLE runThread = nullptr;
    // Notes the thread that the burner is called on; it is read only after the runs have ended.
    fake.whileWriting = [&runThread] { runThread = QThread::currentThreadId(); };
    run(kSource, [this](Wizard& w) {
        // A writer that burns CDs only.
        w.control<QComboBox>(Wizard::IDC_WRITER)->setCurrentIndex(1);
        w.clickControl(Wizard::IDC_BURN_CD);
        waitForRunEnd(w);
        EXPECT_EQ(text(w, Wizard::IDC_STATUS), "Ready...");
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Disk was burned successfully.");
        // After a success the bar goes back to 0 and the status to "Ready...". After the failure
        // below both stay where the run stopped.
        EXPECT_EQ(w.control<QProgressBar>(Wizard::IDC_PROGRESS)->value(), 0);
        // The buttons follow the writer again, not all four.
        EXPECT_EQ(buttons(w), (WizardButtons{true, false, false, false}));
        EXPECT_TRUE(w.control(Wizard::IDC_CLOSE)->isEnabled());
        EXPECT_TRUE(w.control(Wizard::IDC_WRITER)->isEnabled());

        fake.failing = {FakeBurner::Step::Write};
        w.clickControl(Wizard::IDC_BURN_CD);
        waitForRunEnd(w);
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Unable to write disk image.");
        EXPECT_EQ(text(w, Wizard::IDC_STATUS), "Writing Files...");
        EXPECT_EQ(w.control<QProgressBar>(Wizard::IDC_PROGRESS)->value(), 100);

        // The erase needs the first drive, since Erase DVD is off for the CD-R one.
        w.control<QComboBox>(Wizard::IDC_WRITER)->setCurrentIndex(0);
        w.clickControl(Wizard::IDC_ERASE_DVD);
        waitForRunEnd(w);
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Disk was erased successfully.");
        EXPECT_EQ(buttons(w), (WizardButtons{true, true, true, true}));
        // A figure above 100 must leave the bar at 100.
        w.OnProgress(101);
        EXPECT_EQ(w.control<QProgressBar>(Wizard::IDC_PROGRESS)->value(), 100);
    });
    // A null handle would mean the callback never ran, and the comparison on the next line would
    // then prove nothing.
    EXPECT_NE(runThread, nullptr);
    EXPECT_NE(runThread, windowThread);
    EXPECT_TRUE(fake.log().contains("open /dev/sr1"));
    EXPECT_TRUE(fake.log().contains("erase"));
}

TEST_F(CdDvdWizardDialogTest, WhileARunGoesOnNothingEndsTheWindowAndTheLastResultIsGone) {
    run(kSource, [this](Wizard& w) {
        // A first run fails so that there is a result on screen; only then does the empty result
        // during the next run show that it was cleared.
        fake.failing = {FakeBurner::Step::OpenDrive};
        w.clickControl(Wizard::IDC_BURN_CD);
        waitForRunEnd(w);
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Unable to set drive.");

        fake.failing.clear();
        holdRuns();
        w.clickControl(Wizard::IDC_BURN_CD);
        ASSERT_TRUE(waitForHeldRun());
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "");
        EXPECT_EQ(buttons(w), WizardButtons{});
        EXPECT_FALSE(w.control(Wizard::IDC_WRITER)->isEnabled());
        EXPECT_FALSE(w.control(Wizard::IDC_LABEL)->isEnabled());
        // clickControl returns false for a disabled button, and true further down once Close is
        // enabled again. Escape and the close box do not go through that button, so each is tried
        // separately.
        EXPECT_FALSE(w.clickControl(Wizard::IDC_CLOSE));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &escape);
        QCloseEvent closeBox;
        QCoreApplication::sendEvent(&w, &closeBox);
        EXPECT_FALSE(w.isEnded());
        letRunGo();
        waitForRunEnd(w);
        // The refused attempts are not remembered: the window stays open after the run until Close
        // is clicked.
        EXPECT_FALSE(w.isEnded());
        EXPECT_EQ(text(w, Wizard::IDC_RESULT), "Disk was burned successfully.");
        EXPECT_TRUE(w.clickControl(Wizard::IDC_CLOSE));
        EXPECT_TRUE(w.isEnded());
    });
}

TEST_F(CdDvdWizardDialogTest, TheWatchedDrivesRemovalStopsTheRunAndThenCloses) {
    // Builds the broadcast for one drive letter, as the system would send it when that drive has
    // gone.
    const auto removal = [](QChar letter) {
        return host::ui::VolumeBroadcast{host::ui::DBT_DEVICEREMOVECOMPLETE,
                                         host::devices::unitMaskOf(letter)};
    };
    holdRuns();
    run(
        kSource,
        [&](Wizard& w) {
            w.clickControl(Wizard::IDC_BURN_CD);
            ASSERT_TRUE(waitForHeldRun());
            // Another drive's removal is answered and changes nothing.
            EXPECT_TRUE(w.OnVolumeBroadcast(removal(u'F')));
            // False is the answer for the watched drive. The run is still held here, so the window
            // cannot end yet; it does so only after letRunGo lets the burning thread finish.
            EXPECT_FALSE(w.OnVolumeBroadcast(removal(u'E')));
            EXPECT_FALSE(w.isEnded());
            EXPECT_TRUE(w.isRunning());
            letRunGo();
            ASSERT_TRUE(waitFor([&w] { return w.isEnded(); }, 10000));
            EXPECT_FALSE(w.isRunning());
            // A run stopped this way reports neither success nor failure.
            EXPECT_EQ(text(w, Wizard::IDC_RESULT), "");
        },
        QStringLiteral("E:\\Pictures"));
    // The source lies on C: and the watched folder on E:, so it is the watched one that counts.
    // Even a stopped run must give back the drive, then the image, and finish last.
    const QStringList log = fake.log();
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"release drive", "release image", "finish"}));

    // Removes the hold. In the second opening no run is started, so the same broadcast ends the
    // window at once.
    fake.whileWriting = {};
    run(
        kSource,
        [&](Wizard& w) {
            EXPECT_FALSE(w.OnVolumeBroadcast(removal(u'E')));
            EXPECT_TRUE(w.isEnded());
        },
        QStringLiteral("E:\\Pictures"));
}

} // namespace
