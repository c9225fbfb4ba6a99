/*
 * Opens the launcher dialog modally with a scripted action inside it, then checks the value
 * DoModal returned and the choice left in the object. The action is registered before the dialog
 * opens, because DoModal does not return until the dialog has ended. Input reaches the dialog as
 * button clicks, key events or an injected volume removal. The launcher belongs to the test, so it
 * can be set up beforehand and read afterwards.
 */
#include "CManagePicturesDlg.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;
using Launcher = CManagePicturesDlg;

namespace {

class ManagePicturesTest : public MachineTest {
protected:
    int run(Launcher& launcher, const std::function<void(Launcher&)>& action) {
        ModalScript::expect<Launcher>(action);
        return launcher.DoModal();
    }
    // A key pressed in the launcher on the screen.
    static void key(Launcher& launcher, int key) {
        launcher.show();
        // The key goes to the widget with the focus, as a real press would, and to the dialog
        // itself when none has it. sendEvent delivers at once, so the event on the stack outlives
        // its handling.
        QWidget* to = launcher.focusWidget() ? launcher.focusWidget() : &launcher;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }
};

TEST_F(ManagePicturesTest, EachButtonHandsBackItsToolAndSaysWhatItDoes) {
    struct Case {
        Launcher::Choice tool;
        int description;
        const char* says;
    };
    const Case cases[] = {
        {Launcher::Search, 1389,
         "Search for pictures on any hard drive, cd, dvd, removable drive, memory card or across "
         "the network."},
        {Launcher::Transfer, 1376,
         "Transfer pictures from any cd, dvd, removable drive, memory card or digital camera."},
        {Launcher::Acquire, 1375, "Acquire pictures from scanners and webcams."},
        {Launcher::Folders, 1374,
         "Manage picture folders on multiple drives or across the network."},
        {Launcher::Filters, 1377,
         "Filter search results by date, size, filename, keyword and picture format(s)."},
        {Launcher::Burn, 1378, "Burn all folder pictures to cd and/or dvd."},
        {Launcher::Archive, 1379,
         "Archive all pictures in your collection as defined by folder and filter options."},
    };
    for (const Case& c : cases) {
        // A new launcher for each case keeps an earlier choice from passing for this one.
        Launcher launcher;
        const int result = run(launcher, [&](Launcher& l) {
            EXPECT_EQ(l.windowTitle(), QStringLiteral("Manage Pictures"));
            EXPECT_EQ(l.control<QLineEdit>(c.description)->text(), QLatin1String(c.says));
            l.clickControl(Launcher::ButtonOf(c.tool));
        });
        EXPECT_EQ(result, IDOK) << c.tool;
        EXPECT_EQ(launcher.choice, c.tool);
    }
}

TEST_F(ManagePicturesTest, WithoutFoldersOnlyTheToolsThatNeedNoneAreOffered) {
    Launcher launcher;
    // Disabled before DoModal, so the checks inside also show that opening the dialog keeps these
    // states.
    for (Launcher::Choice tool : {Launcher::Folders, Launcher::Burn, Launcher::Archive})
        launcher.EnableChoice(tool, false);
    run(launcher, [](Launcher& l) {
        for (Launcher::Choice tool : {Launcher::Folders, Launcher::Burn, Launcher::Archive})
            EXPECT_FALSE(l.control(Launcher::ButtonOf(tool))->isEnabled()) << tool;
        for (Launcher::Choice tool :
             {Launcher::Search, Launcher::Transfer, Launcher::Acquire, Launcher::Filters})
            EXPECT_TRUE(l.control(Launcher::ButtonOf(tool))->isEnabled()) << tool;
        // A click on a disabled button must neither end the dialog nor set a choice; the click on
        // Filters then ends it.
        l.clickControl(Launcher::ButtonOf(Launcher::Folders));
        EXPECT_FALSE(l.isEnded());
        l.clickControl(Launcher::ButtonOf(Launcher::Filters));
    });
    EXPECT_EQ(launcher.choice, Launcher::Filters);
}

TEST_F(ManagePicturesTest, EnterPicksSearchAndEscPicksNothing) {
    Launcher entered;
    EXPECT_EQ(run(entered, [](Launcher& l) { key(l, Qt::Key_Return); }), IDOK);
    EXPECT_EQ(entered.choice, Launcher::Search);
    Launcher escaped;
    EXPECT_EQ(run(escaped, [](Launcher& l) { key(l, Qt::Key_Escape); }), IDCANCEL);
    EXPECT_EQ(escaped.choice, Launcher::None);
}

TEST_F(ManagePicturesTest, OnlyTheRemovalOfItsRootClosesIt) {
    for (const char drive : {'F', 'E'}) {
        bool closed = false;
        Launcher launcher;
        launcher.SetWatchedFolder(QStringLiteral("E:\\"));
        run(launcher, [&](Launcher& l) {
            // The mask has one bit for each drive letter, with A as bit 0: E gives 1 << 4 = 16, F
            // gives 1 << 5 = 32.
            host::devices::VolumeWatcher::instance().injectForTests(
                host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << (drive - 'A'));
            // Read inside the action, straight after the injection, since after DoModal the dialog
            // has ended for either drive.
            closed = l.isEnded();
        });
        EXPECT_EQ(closed, drive == 'E') << drive;
        EXPECT_EQ(launcher.choice, Launcher::None);
    }
}

} // namespace
