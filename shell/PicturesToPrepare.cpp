#include "PicturesToPrepare.h"

std::vector<int> PicturesToPrepare(int pageCount, int shownIndex, int previousIndex,
                                   bool slideShow) {
    if (pageCount < 2 || shownIndex < 0 || shownIndex >= pageCount)
        return {};
    if (slideShow)
        return {(shownIndex + 1) % pageCount};
    // A first picture, or the same one shown again, is stepped on from.
    const bool backward = previousIndex >= 0 && shownIndex < previousIndex;
    const int ahead = backward ? shownIndex - 1 : shownIndex + 1;
    const int behind = backward ? shownIndex + 1 : shownIndex - 1;
    std::vector<int> pictures;
    for (const int index : {ahead, behind}) {
        if (index >= 0 && index < pageCount)
            pictures.push_back(index);
    }
    return pictures;
}
