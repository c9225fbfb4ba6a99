/*
 * Checks AlbumControlStateOf, which takes a snapshot of the album builder and one control and
 * answers whether that control is visible and enabled. No window or file is involved: albumOf
 * fills a plausible state, a test changes the fields it is about and asks again. Enabling follows
 * the selection, the count, the file endings and what is already there, while visibility follows
 * the album's kind and the ticked options.
 */
#include "AlbumControlStates.h"

#include <gtest/gtest.h>

namespace {

// An index of -1 means nothing is selected. The path stays filled even then, so a refused Edit
// comes from the index and not from an empty path.
AlbumViewState albumOf(int pictures, int current) {
    AlbumViewState state;
    state.pictureCount = pictures;
    state.currentIndex = current;
    state.currentPath = QStringLiteral("C:\\a.jpg");
    state.allPictureEndings = true;
    return state;
}

TEST(AlbumControlStatesTest, ListButtonsFollowTheSelectionAndTheCount) {
    struct Case {
        const char* name;
        AlbumViewState state;
        AlbumControl control;
        bool enabled;
    };
    // Each variant differs from albumOf(3, 1) in one field. The table shows that state with Edit
    // enabled, so the .tif ending or the bare .jpg alone explains a refused Edit.
    AlbumViewState tif = albumOf(3, 1);
    tif.currentPath = QStringLiteral("C:\\a.tif");
    AlbumViewState shortPath = albumOf(3, 1);
    shortPath.currentPath = QStringLiteral(".jpg");
    AlbumViewState mixed = albumOf(3, 1);
    mixed.allPictureEndings = false;
    // Positions count from 0: with three pictures index 2 is the last and cannot move down, index
    // 1 can. Remove needs three so that two stay.
    const Case cases[] = {
        {"first picture cannot move up", albumOf(3, 0), AlbumControl::MoveUp, false},
        {"second can", albumOf(3, 1), AlbumControl::MoveUp, true},
        {"last cannot move down", albumOf(3, 2), AlbumControl::MoveDown, false},
        {"next to last can", albumOf(3, 1), AlbumControl::MoveDown, true},
        {"nothing selected moves nowhere", albumOf(3, -1), AlbumControl::MoveDown, false},
        {"two pictures cannot lose one", albumOf(2, 0), AlbumControl::Remove, false},
        {"three can", albumOf(3, 0), AlbumControl::Remove, true},
        {"a .tif cannot be edited", tif, AlbumControl::Edit, false},
        {"a path of four characters cannot", shortPath, AlbumControl::Edit, false},
        {"a .jpg can", albumOf(3, 1), AlbumControl::Edit, true},
        {"no selection: no edit", albumOf(3, -1), AlbumControl::Edit, false},
        {"resize all needs every picture a picture", mixed, AlbumControl::ResizeAll, false},
        {"resize all needs two", albumOf(1, 0), AlbumControl::ResizeAll, false},
        {"create needs two", albumOf(1, 0), AlbumControl::Create, false},
        {"create with two", albumOf(2, 0), AlbumControl::Create, true},
        {"delete needs a saved project", albumOf(2, 0), AlbumControl::DeleteProject, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumControlStateOf(c.state, c.control).enabled, c.enabled) << c.name;
}

TEST(AlbumControlStatesTest, AScreensaverShowsNeitherMusicNorPasswordNorAutoPlay) {
    AlbumViewState state = albumOf(3, 0);
    state.musicOption = true;
    state.autoPlay = true;
    state.descriptionMode = true;
    const AlbumControl albumOnly[] = {
        AlbumControl::MusicTick,    AlbumControl::AddMusic,     AlbumControl::DeleteMusic,
        AlbumControl::MusicBox,     AlbumControl::AutoPlayTick, AlbumControl::DurationBox,
        AlbumControl::DurationNote, AlbumControl::PasswordTick,
    };
    // Shown first as an album with its options on, so that the hiding below can only come from the
    // kind.
    for (AlbumControl control : albumOnly)
        EXPECT_TRUE(AlbumControlStateOf(state, control).visible) << int(control);
    state.screensaverKind = true;
    for (AlbumControl control : albumOnly)
        EXPECT_FALSE(AlbumControlStateOf(state, control).visible) << int(control);
    // The captions and the look stay.
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::TextOptions).visible);
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::DescriptionBox).visible);
}

TEST(AlbumControlStatesTest, MusicAndCaptionButtonsTakeTurns) {
    AlbumViewState state = albumOf(3, 0);
    state.musicOption = true;
    state.descriptionMode = true;
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::AddMusic).enabled);
    EXPECT_FALSE(AlbumControlStateOf(state, AlbumControl::DeleteMusic).enabled);
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::AddDescription).enabled);
    EXPECT_FALSE(AlbumControlStateOf(state, AlbumControl::DeleteDescription).enabled);
    // Now there is music and a caption, and each pair swaps: adding is closed and deleting opens.
    state.hasMusic = true;
    state.currentCaptionEmpty = false;
    EXPECT_FALSE(AlbumControlStateOf(state, AlbumControl::AddMusic).enabled);
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::DeleteMusic).enabled);
    EXPECT_FALSE(AlbumControlStateOf(state, AlbumControl::AddDescription).enabled);
    EXPECT_TRUE(AlbumControlStateOf(state, AlbumControl::DeleteDescription).enabled);
    // Music and caption are still set; unticking the options is enough to hide the controls.
    state.descriptionMode = false;
    state.musicOption = false;
    for (AlbumControl hidden : {AlbumControl::AddDescription, AlbumControl::DeleteDescription,
                                AlbumControl::DescriptionBox, AlbumControl::TextOptions,
                                AlbumControl::AddMusic, AlbumControl::MusicBox})
        EXPECT_FALSE(AlbumControlStateOf(state, hidden).visible) << int(hidden);
}

} // namespace
