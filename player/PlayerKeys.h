#pragma once

#include <QEvent>
#include <QPoint>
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

// A screensaver run (/s) is there only while nobody is at the computer: it
// ends on any key and any mouse button, and on the mouse moved more than a
// few pixels from where it stood when the run began (a desk nudged, a hand's
// tremor, does not count).
class ScreensaverInputWatch {
public:
    static constexpr int kSlackPixels = 4;

    explicit ScreensaverInputWatch(QPoint mouseAtStart) : start_(mouseAtStart) {}
    // Whether this input, with the mouse where it is now, ends the run.
    bool EndsOn(QEvent::Type type, QPoint mouse) const;

private:
    QPoint start_;
};
