#include "BrowserButtons.h"

namespace {

constexpr Enabling On = Enabling::Enable;
constexpr Enabling Off = Enabling::Disable;
constexpr Enabling Keep = Enabling::Keep;

struct Row {
    BrowserShows shows;
    BrowserButtonStates states;
};

// A folder without pictures keeps the folder box as it was, so the user can
// still choose another folder.
constexpr Row kRows[] = {
    {BrowserShows::NoFolder, {-1, Off, Off, Off}},
    {BrowserShows::NoPicture, {-1, Keep, Off, Off}},
    {BrowserShows::FirstPicture, {0, On, On, Keep}},
};

} // namespace

BrowserButtonStates ButtonStatesFor(BrowserShows shows) {
    for (const Row& row : kRows) {
        if (row.shows == shows)
            return row.states;
    }
    return kRows[0].states;
}
