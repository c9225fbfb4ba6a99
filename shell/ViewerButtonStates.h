#pragma once

#include "Enabling.h"

#include <array>

// The ten buttons of the main window's row, in the order they are created.
enum class ViewerButton {
    FindPictures,
    Resize,
    SlideShow,
    Help,
    First,
    Last,
    Next,
    Previous,
    Minimize,
    Exit,
};
inline constexpr int kViewerButtonCount = 10;

using ViewerButtonStates = std::array<Enabling, kViewerButtonCount>;

// Which buttons the row enables for a list of `pageCount` pictures showing
// the one at `pageIndex`. While the row is hidden the Slide Show and Resize
// buttons keep their state, except that an empty list disables them.
ViewerButtonStates ButtonStatesFor(int pageCount, int pageIndex, bool rowHidden);

inline Enabling stateOf(const ViewerButtonStates& states, ViewerButton button) {
    return states[static_cast<int>(button)];
}
