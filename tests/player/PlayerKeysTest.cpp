/*
 * These table tests check two decisions of the player that need no window. DecidePlayerKey turns a
 * key, the Alt state and the player's state into a command, and also says whether the key is used
 * up. GetScreensaverMode turns a whole command line into a run mode with a number, and
 * WindowsCommandLine builds such a line from separate arguments.
 */
#include "PlayerKeys.h"

#include "CAlbumPlayerApp.h"

#include <Qt>
#include <gtest/gtest.h>

TEST(PlayerKeysTest, KeyTable) {
    // The states give the page counted from 0, the number of pages, whether a slide show runs, and
    // whether its button is on. The last of 12 pages is therefore 11.
    const PlayerKeyState onePage{0, 1, false, false};
    const PlayerKeyState middle{3, 12, false, true};
    const PlayerKeyState first{0, 12, false, true};
    const PlayerKeyState last{11, 12, false, true};
    const PlayerKeyState running{3, 12, true, true};
    struct Case {
        const char* name;
        int key;
        PlayerKeyState state;
        bool consumed;
        // A key can be consumed without giving a command. F6 with one page is swallowed and does
        // nothing, while a key outside the table is not consumed and is left to others.
        std::optional<PlayerCommand> command;
        bool alt = false;
    } cases[] = {
        {"F6 with one page", Qt::Key_F6, onePage, true, std::nullopt},
        {"F7 with one page", Qt::Key_F7, onePage, true, std::nullopt},
        {"F8 with one page", Qt::Key_F8, onePage, true, std::nullopt},
        {"Down at the first page", Qt::Key_Down, first, true, std::nullopt},
        {"Up at the last page", Qt::Key_Up, last, true, std::nullopt},
        {"Down", Qt::Key_Down, middle, true, PlayerCommand::First},
        {"Up", Qt::Key_Up, middle, true, PlayerCommand::Last},
        {"Left", Qt::Key_Left, middle, true, PlayerCommand::Previous},
        {"Right", Qt::Key_Right, middle, true, PlayerCommand::Next},
        {"F6", Qt::Key_F6, middle, true, PlayerCommand::SlideShow},
        {"F6, button off", Qt::Key_F6, PlayerKeyState{3, 12, false, false}, true, std::nullopt},
        {"F8", Qt::Key_F8, middle, true, PlayerCommand::PageNavigation},
        {"F2 with one page", Qt::Key_F2, onePage, true, PlayerCommand::FullScreen},
        {"F5", Qt::Key_F5, onePage, true, PlayerCommand::AdjustVolume},
        {"Esc without a slide show", Qt::Key_Escape, middle, true, PlayerCommand::StopSlideShow},
        {"Esc in a slide show", Qt::Key_Escape, running, true, PlayerCommand::StopSlideShow},
        {"Right in a slide show", Qt::Key_Right, running, true, std::nullopt},
        {"F4 in a slide show", Qt::Key_F4, running, true, std::nullopt},
        {"A key not in the table", Qt::Key_A, middle, false, std::nullopt},
        {"Alt+Space", Qt::Key_Space, onePage, true, PlayerCommand::WindowMenu, true},
        {"Space alone", Qt::Key_Space, middle, false, std::nullopt},
        {"Alt+Space in a slide show", Qt::Key_Space, running, true, std::nullopt, true},
        {"Alt+F2", Qt::Key_F2, middle, true, PlayerCommand::FullScreen, true},
    };
    // Down leads to the first page and Up to the last, so each gives no command when already
    // there. During a slide show Esc still gives its command, while Right, F4 and Alt+Space are
    // swallowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerKeyDecision d = DecidePlayerKey(c.key, c.state, c.alt);
        EXPECT_EQ(d.consumed, c.consumed);
        EXPECT_EQ(d.command, c.command);
    }
}

TEST(PlayerKeysTest, ScreensaverSwitches) {
    using App = CAlbumPlayerApp;
    struct Case {
        const char* line;
        // Mode, number and a flag. The number is 0 where the line gives none, and the flag is true
        // just in the two rows that ask for the settings without a number.
        App::CommandLine result;
    } cases[] = {
        {"\"C:\\My Albums\\beach.scr\"", {App::PlainRun, 0, false}},
        {"beach.scr", {App::PlainRun, 0, false}},
        {"beach.scr /s", {App::ScreensaverRun, 0, false}},
        {"beach.scr -S", {App::ScreensaverRun, 0, false}},
        {"beach.scr /p 1234", {App::Preview, 1234, false}},
        {"beach.scr /P:1234", {App::Preview, 1234, false}},
        {"beach.scr /l 77", {App::Preview, 77, false}},
        {"\"C:\\a b\\beach.scr\" /c:4321", {App::Settings, 4321, false}},
        {"beach.scr -c", {App::Settings, 0, true}},
        {"beach.scr c", {App::Settings, 0, true}},
        {"beach.scr /a 5", {App::PasswordChange, 5, false}},
        {"beach.scr x", {App::PlainRun, 0, false}},
        {"beach.scr /", {App::PlainRun, 0, false}},
        {"beach.scr    /s", {App::ScreensaverRun, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The program's own name is skipped first, even when it is quoted and holds a space. A
        // bare c after it counts as a switch, but a bare x or a lone slash means a plain run.
        EXPECT_EQ(App::GetScreensaverMode(QString::fromUtf8(c.line)), c.result);
    }
    // The program path gets quotes and the arguments do not, which is a form that the table above
    // shows being read back, here as a preview with number 99.
    EXPECT_EQ(App::WindowsCommandLine({"/opt/albums/beach.scr", "/p", "99"}),
              QStringLiteral("\"/opt/albums/beach.scr\" /p 99"));
}
