#pragma once

#include <optional>

// What a key of the album player asks for.
enum class PlayerCommand {
    First,
    Previous,
    Next,
    Last,
    Help,
    FullScreen,
    Minimize,
    Print,
    AdjustVolume,
    SlideShow,
    Captions,
    PageNavigation,
    StopSlideShow,
    WindowMenu,
};

struct PlayerKeyState {
    int index = 0;
    int count = 0;
    bool slideShowRunning = false;
    bool slideShowEnabled = false; // the Slide Show button is on
};

struct PlayerKeyDecision {
    bool consumed = false; // false: the dialog's own handling
    std::optional<PlayerCommand> command;
};

// The player's key table (Qt::Key values; `alt` when Alt is held). While a
// slide show runs every key but Esc is swallowed; a key whose condition fails
// does nothing.
PlayerKeyDecision DecidePlayerKey(int key, const PlayerKeyState& state, bool alt = false);
