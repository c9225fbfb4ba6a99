#pragma once

#include "PrintGeometry.h"

#include <QSizeF>
#include <QStringList>

// What Print Options shows and what it will print, apart from its window:
// the resize list, the tile list with its refill rule, the 4 x 6 switch and
// the size shown for them.
class PrintOptionsState {
public:
    // The dialog opens at 100 percent on the picture fitted to the page.
    void Open(QSizeF fittedSize);
    void ChooseResize(int entry);
    // 0 "no", 1 "yes".
    void ChooseTile(int entry);
    void SetFourBySix(bool on);

    OnePictureChoice choice() const;

    // What the controls show.
    int resizeEntry = 0;
    bool resizeEnabled = true;
    QStringList tileItems; // empty, or "no" and "yes"
    int tileEntry = -1;    // -1: nothing selected
    bool tileEnabled = false;
    double height = 4.0; // inches, rounded to hundredths
    double width = 6.0;

    // What will print.
    QSizeF fitted;
    int percent = 100;
    bool tile = false;
    bool fourBySix = false;

private:
    void RefillTileList();
    void ShowSizeAtPercent();
};
