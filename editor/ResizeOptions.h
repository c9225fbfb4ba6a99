#pragma once

#include "options/OptionRules.h"

#include <QSize>
#include <QString>

// The choice of Resize Picture Options, apart from its window: a percentage
// of the picture (1 to 300) or a custom size (1 to 10000 a side). In the
// viewer's mode 100 percent means "fit to the screen"; in the file mode (the
// editor) it would change nothing, so it cannot be confirmed.
struct ResizeChoice {
    int width = 0; // the custom size, and after a percentage the size it gives
    int height = 0;
    int percent = 100;
    bool customSize = false;
    bool fileMode = false;
    QSize picture; // the base of the percentages
};

constexpr int kLargestPercent = 300;
constexpr int kLargestSide = 10000;

// percent x side / 100, truncated, at least 1.
QSize PercentOfPicture(int percent, QSize picture);

// Whether "Resize" may be pressed with this list entry selected.
bool ResizeAllowed(const ResizeChoice& choice, int selectedEntry);

// A custom side kept to 1..10000, with "Min Size: 1 x 1." or
// "Max Size: 10000 x 10000." when it was outside.
LimitedValue LimitCustomSide(int side);

// help.htm of the dialog: the size the choice stands for.
QString ResizePreviewPage(const ResizeChoice& choice);
