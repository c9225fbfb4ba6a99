#pragma once

#include <vector>

// Which pictures of the page list the viewer gets ready while one is shown,
// the likeliest first: the next one in the direction the user last stepped,
// then the one on the other side, so that a step back is a step too (at an
// end of the list only the one step left). In a slide show only the next
// slide, which after the last is the first. `previousIndex` is the entry
// shown before this one (-1 when none); none for a list of fewer than two.
std::vector<int> PicturesToPrepare(int pageCount, int shownIndex, int previousIndex,
                                   bool slideShow);
