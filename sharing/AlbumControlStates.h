#pragma once

#include <QString>
#include <vector>

// Which of the album builder's controls show and which are enabled, as one
// table of rules over what the builder holds. Every handler changes the
// album and then applies the table, so no handler keeps its own list of
// controls to show, hide, enable or disable.

enum class AlbumControl {
    Edit,
    MoveUp,
    MoveDown,
    Remove,
    ResizeAll,
    AddDescription,
    DeleteDescription,
    DescriptionBox,
    TextOptions,
    MusicTick,
    AddMusic,
    DeleteMusic,
    MusicBox,
    AutoPlayTick,
    DurationBox,
    DurationNote,
    PasswordTick,
    DeleteProject,
    Create,
};

struct AlbumViewState {
    bool screensaverKind = false; // the kind box reads "create screensaver"
    bool descriptionMode = false;
    bool musicOption = false;
    bool autoPlay = false;
    bool hasMusic = false;
    int pictureCount = 0;
    int currentIndex = -1;
    QString currentPath;             // of the selected picture
    bool currentCaptionEmpty = true; // of the selected picture
    bool allPictureEndings = false;  // every current path ends in a picture ending
    bool projectDeletable = false;   // saved, or opened with a title
};

struct AlbumControlState {
    AlbumControl control;
    bool visible = true;
    bool enabled = true;
};

// Every control of the table with its state, in table order.
std::vector<AlbumControlState> AlbumControlStates(const AlbumViewState& state);
AlbumControlState AlbumControlStateOf(const AlbumViewState& state, AlbumControl control);
