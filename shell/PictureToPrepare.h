#pragma once

#include <optional>

// Which picture of the page list the viewer gets ready while one is shown:
// the next one in the direction the user last stepped, the other way at an
// end of the list (the only step left), and in a slide show the next slide,
// which after the last is the first. `previousIndex` is the entry shown
// before this one (-1 when none); nothing for a list of fewer than two.
std::optional<int> PictureToPrepare(int pageCount, int shownIndex, int previousIndex,
                                    bool slideShow);
