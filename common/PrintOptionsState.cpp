/*
 * Keeps the resize, tile and 4 x 6 choices in step with one another. Open sets the starting state;
 * each later choice changes what will print and then the fields the controls show. choice() packs
 * the printing values in the form PlaceOnePicture takes.
 */
#include "PrintOptionsState.h"

#include "PercentList.h"

namespace {

// The entry the resize list shows while 4 x 6 is on.
constexpr int kFourBySixEntry = 19;

} // namespace

void PrintOptionsState::Open(QSizeF fittedSize) {
    fitted = fittedSize;
    height = RoundToHundredths(fitted.height());
    width = RoundToHundredths(fitted.width());
    resizeEntry = 0;
    resizeEnabled = true;
    percent = 100;
    fourBySix = false;
    RefillTileList();
}

// Tiling is offered only at a percentage other than 100, and each refill drops an earlier yes.
void PrintOptionsState::RefillTileList() {
    tile = false;
    if (percent == 100) {
        tileItems.clear();
        tileEntry = -1;
        tileEnabled = false;
        return;
    }
    tileItems = {QStringLiteral("no"), QStringLiteral("yes")};
    tileEntry = 0;
    tileEnabled = true;
}

void PrintOptionsState::ShowSizeAtPercent() {
    // Worked out from the unrounded fitted size, so rounding does not build up: 50 percent of
    // 5.3333 shows 2.67.
    height = RoundToHundredths(percent * fitted.height() * 0.01);
    width = RoundToHundredths(percent * fitted.width() * 0.01);
}

void PrintOptionsState::ChooseResize(int entry) {
    if (entry < 0 || entry >= kPercentEntries)
        return;
    resizeEntry = entry;
    percent = PercentOfEntry(entry);
    ShowSizeAtPercent();
    RefillTileList();
}

void PrintOptionsState::ChooseTile(int entry) {
    if (entry < 0 || entry >= tileItems.size())
        return;
    tileEntry = entry;
    tile = entry == 1;
}

void PrintOptionsState::SetFourBySix(bool on) {
    // percent is left alone while 4 x 6 is on, because switching it off returns to that
    // percentage.
    fourBySix = on;
    if (on) {
        height = 4.0;
        width = 6.0;
        resizeEntry = kFourBySixEntry;
        tileEntry = tileItems.isEmpty() ? -1 : 0;
        tile = false;
        resizeEnabled = false;
        tileEnabled = false;
        return;
    }
    // Back to the percentage that will print, shown as if just chosen (the
    // 4 x 6 entry and size would otherwise stay on show and mislead).
    resizeEntry = EntryOfPercent(percent);
    resizeEnabled = true;
    ShowSizeAtPercent();
    RefillTileList();
}

OnePictureChoice PrintOptionsState::choice() const {
    return {fitted, percent, tile, fourBySix};
}
