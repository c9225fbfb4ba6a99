#include "PictureToPrepare.h"

std::optional<int> PictureToPrepare(int pageCount, int shownIndex, int previousIndex,
                                    bool slideShow) {
    if (pageCount < 2 || shownIndex < 0 || shownIndex >= pageCount)
        return std::nullopt;
    if (slideShow)
        return (shownIndex + 1) % pageCount;
    // A first picture, or the same one shown again, is stepped on from.
    const bool backward = previousIndex >= 0 && shownIndex < previousIndex;
    if (backward)
        return shownIndex > 0 ? shownIndex - 1 : shownIndex + 1;
    return shownIndex + 1 < pageCount ? shownIndex + 1 : shownIndex - 1;
}
