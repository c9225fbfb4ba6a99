/*
 * Turns a key into a player command by way of a table, and decides which input ends a screensaver
 * run. DecidePlayerKey carries nothing out: it finds the key's row, tests the row's condition
 * against the state passed in and hands the command back to the caller. ScreensaverInputWatch does
 * not use the table; it knows only where the mouse stood at the start.
 */
#include "PlayerKeys.h"

#include <Qt>

namespace {

enum class Condition { Always, NotFirst, NotLast, TwoPages, SlideShowOn };

struct KeyRow {
    int key;
    Condition condition;
    PlayerCommand command;
    bool altOnly = false; // the other keys work with or without Alt
};

constexpr KeyRow keyTable[] = {
    {Qt::Key_Down, Condition::NotFirst, PlayerCommand::First},
    {Qt::Key_Left, Condition::Always, PlayerCommand::Previous},
    {Qt::Key_Right, Condition::Always, PlayerCommand::Next},
    {Qt::Key_Up, Condition::NotLast, PlayerCommand::Last},
    {Qt::Key_F1, Condition::Always, PlayerCommand::Help},
    {Qt::Key_F2, Condition::Always, PlayerCommand::FullScreen},
    {Qt::Key_F3, Condition::Always, PlayerCommand::Minimize},
    {Qt::Key_F4, Condition::Always, PlayerCommand::Print},
    {Qt::Key_F5, Condition::Always, PlayerCommand::AdjustVolume},
    {Qt::Key_F6, Condition::SlideShowOn, PlayerCommand::SlideShow},
    {Qt::Key_F7, Condition::TwoPages, PlayerCommand::Captions},
    {Qt::Key_F8, Condition::TwoPages, PlayerCommand::PageNavigation},
    {Qt::Key_Escape, Condition::Always, PlayerCommand::StopSlideShow},
    // The window has no caption and so no window menu of the desktop's;
    // Alt+Space, the key that opens a window menu, opens the window's own.
    {Qt::Key_Space, Condition::Always, PlayerCommand::WindowMenu, true},
};

// The index counts from 0. With no page or a single one and index 0, every condition but Always
// fails.
bool holds(Condition c, const PlayerKeyState& s) {
    switch (c) {
    case Condition::Always:
        return true;
    case Condition::NotFirst:
        return s.index > 0;
    case Condition::NotLast:
        return s.index < s.count - 1;
    case Condition::TwoPages:
        return s.count >= 2;
    case Condition::SlideShowOn:
        return s.count >= 2 && s.slideShowEnabled;
    }
    return false;
}

} // namespace

PlayerKeyDecision DecidePlayerKey(int key, const PlayerKeyState& state, bool alt) {
    if (state.slideShowRunning && key != Qt::Key_Escape)
        return {true, std::nullopt};
    for (const KeyRow& row : keyTable) {
        // Space without Alt passes over its row and reaches the empty decision at the end, so the
        // dialog handles it.
        if (row.key != key || (row.altOnly && !alt))
            continue;
        // Consumed without a command also keeps the key from the dialog's own handling.
        if (!holds(row.condition, state))
            return {true, std::nullopt};
        return {true, row.command};
    }
    return {};
}

bool ScreensaverInputWatch::EndsOn(QEvent::Type type, QPoint mouse) const {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove:
        // The Manhattan length adds both axes: 2 across and 2 down is 4 and the run goes on, 3 and
        // 2 is 5 and ends it.
        return (mouse - start_).manhattanLength() > kSlackPixels;
    default:
        return false;
    }
}
