#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The rules of the editor's small option dialogs, apart from their windows.

// A number kept inside its limits, with the message that says so when it
// was not.
struct LimitedValue {
    int value = 0;
    QString message; // empty when the value was inside
};

// Crop Picture Options' "Pixels:": 1 to 500.
LimitedValue LimitCropPixels(int pixels);

// Filter Strength: the list entry a preset selects (its own entry when it
// lies in the range, else the sixth), and the strength an entry stands for
// (14 when none is selected).
int FilterStrengthEntry(int minimum, int maximum, int strength);
int FilterStrengthOf(int minimum, int selectedEntry);

// Specify Coordinates: the message that refuses a point, or none.
QString CoordinatesRefusal(QPoint point, QSize picture);
QString SpecifyCoordinatesCaption(QSize picture);

// Enter Adjustment: the message that refuses a step, or none.
QString AdjustmentRefusal(int step);

// Magnify Picture Area: the square around the point, at most 256 pixels a
// side, that stays inside the picture (empty at an edge).
QRect MagnifiedSquare(QPoint point, QSize picture);
