/*
 * Computes the browser's geometry from numbers alone, keeping no state. Drawing and clicking both
 * take their rows from thumbnailRows, so a click lands on the row that was painted there.
 */
#include "BrowserLayout.h"

#include "ScreenFit.h"

#include <algorithm>

namespace browserlayout {

Fit fitIntoBox(QSize picture, int boxSide, QPoint boxOrigin) {
    // The browser's box follows the same fitting rule as the full screen,
    // a box-sized screen: never enlarged, never a side of 0 pixels.
    const QSize box(boxSide, boxSide);
    const QSize fitted = FitInsideScreen(picture, box);
    if (fitted.isEmpty())
        return {};
    return {fitted, CentreOnScreen(fitted, box).topLeft() + boxOrigin};
}

ThumbnailRows thumbnailRows(int count, int current) {
    ThumbnailRows rows;
    if (count < 1 || current < 0 || current >= count)
        return rows;
    int first = 0;
    // Keeps the current row in the middle except at the ends: of 10 pictures, row 0 gives 0, 1, 2,
    // row 5 gives 4, 5, 6 and row 9 gives 7, 8, 9.
    if (count > 3)
        first = std::clamp(current - 1, 0, count - 3);
    for (int slot = 0; slot < 3 && first + slot < count; ++slot)
        rows.slotRows[size_t(slot)] = first + slot;
    rows.selected = current;
    return rows;
}

int thumbnailClickStep(int count, int current, QPoint click) {
    const int x = click.x();
    const int y = click.y();
    const int top = kThumbnailTop;
    const int bottom = kThumbnailTop + kThumbnailSide;
    if (!(12 < x && x < 312 && top < y && y < bottom) || count == 1)
        return 0;
    const ThumbnailRows rows = thumbnailRows(count, current);
    for (size_t slot = 0; slot < kThumbnailLefts.size(); ++slot) {
        const int left = kThumbnailLefts[slot];
        // Both edges are excluded, so x from 108 to 114 hits nothing. With row 5 of 10 current, x
        // = 220 falls in the last slot, row 6, and gives 1.
        if (left < x && x < left + kThumbnailSide && rows.slotRows[slot] >= 0)
            return rows.slotRows[slot] - current;
    }
    return 0;
}

} // namespace browserlayout
