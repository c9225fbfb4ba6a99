#include "ViewerButtonStates.h"

namespace {

// Where the shown picture stands in the list.
enum class Position { Empty, Single, AtFirst, AtLast, Between };

constexpr Enabling On = Enabling::Enable;
constexpr Enabling Off = Enabling::Disable;
constexpr Enabling Keep = Enabling::Keep;

struct Row {
    Position position;
    Enabling first, previous, next, last;
    // Slide Show and Resize with the row shown, then with it hidden.
    Enabling slideShowShown, resizeShown;
    Enabling slideShowHidden, resizeHidden;
};

constexpr Row kRows[] = {
    {Position::Empty, Off, Off, Off, Off, Off, Off, Off, Off},
    {Position::Single, Off, Off, Off, Off, Off, On, Keep, Keep},
    {Position::AtFirst, Off, Off, On, On, On, On, Keep, Keep},
    {Position::AtLast, On, On, Off, Off, On, On, Keep, Keep},
    {Position::Between, On, On, On, On, On, On, Keep, Keep},
};

Position positionOf(int pageCount, int pageIndex) {
    if (pageCount <= 0)
        return Position::Empty;
    if (pageCount == 1)
        return Position::Single;
    if (pageIndex == 0)
        return Position::AtFirst;
    if (pageIndex == pageCount - 1)
        return Position::AtLast;
    return Position::Between;
}

void set(ViewerButtonStates& states, ViewerButton button, Enabling enabling) {
    states[static_cast<int>(button)] = enabling;
}

} // namespace

ViewerButtonStates ButtonStatesFor(int pageCount, int pageIndex, bool rowHidden) {
    ViewerButtonStates states;
    states.fill(Keep);
    for (ViewerButton button : {ViewerButton::FindPictures, ViewerButton::Help, ViewerButton::Exit,
                                ViewerButton::Minimize})
        set(states, button, On);

    const Position position = positionOf(pageCount, pageIndex);
    for (const Row& row : kRows) {
        if (row.position != position)
            continue;
        set(states, ViewerButton::First, row.first);
        set(states, ViewerButton::Previous, row.previous);
        set(states, ViewerButton::Next, row.next);
        set(states, ViewerButton::Last, row.last);
        set(states, ViewerButton::SlideShow, rowHidden ? row.slideShowHidden : row.slideShowShown);
        set(states, ViewerButton::Resize, rowHidden ? row.resizeHidden : row.resizeShown);
    }
    return states;
}
