#pragma once

#include <Qt>
#include <optional>
#include <span>

// What a key of the main window asks for.
enum class ViewerCommand {
    Next,
    Previous,
    First,
    Last,
    StopSlideShow,
    PasteClipboard,
    DeletePicture,
    Help,
    ToggleFullScreen,
    OpenFiles,
    EditPicture,
    SetWallpaper,
    SlideShow,
    FindPictures,
    JumpToPicture,
    WindowMenu,
};

enum class KeyCondition { Always, HasNext, HasPrevious };

struct ViewerKey {
    int key;  // Qt::Key
    bool alt; // with Alt held (a system key: outside the slide show's silence)
    KeyCondition condition;
    ViewerCommand command;
};

// The main window's key table.
std::span<const ViewerKey> ViewerKeyTable();

struct KeyState {
    bool hasNext = false;
    bool hasPrevious = false;
    bool slideShowRunning = false;
};

struct KeyDecision {
    bool consumed = false; // false: the key goes on to the focused control
    std::optional<ViewerCommand> command;
};

// While a slide show runs only Esc acts and every other plain key is
// swallowed; an arrow whose condition fails goes on like any other key.
KeyDecision DecideViewerKey(int key, Qt::KeyboardModifiers modifiers, const KeyState& state);
