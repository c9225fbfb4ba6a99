/*
 * Holds the limits, messages and geometry of the option dialogs as plain functions that keep no
 * state. An empty message means that the value was accepted.
 */
#include "OptionRules.h"

#include <algorithm>

LimitedValue LimitCropPixels(int pixels) {
    if (pixels < 1)
        return {1, QStringLiteral("Min Size: 1 pixel.")};
    if (pixels > 500)
        return {500, QStringLiteral("Max Size: 500 pixels.")};
    return {pixels, QString()};
}

// With a range of 10 to 20, strength 14 gives entry 4, while 25 lies outside and gives entry 5.
int FilterStrengthEntry(int minimum, int maximum, int strength) {
    return strength >= minimum && strength <= maximum ? strength - minimum : 5;
}

int FilterStrengthOf(int minimum, int selectedEntry) {
    return selectedEntry < 0 ? 14 : minimum + selectedEntry;
}

// Both upper limits are tested before the negative cases, so -1,480 in a 640 x 480 picture is
// refused for Y, not X.
QString CoordinatesRefusal(QPoint point, QSize picture) {
    const QString beyondX = QStringLiteral("X coordinate is beyond picture's size.");
    const QString beyondY = QStringLiteral("Y coordinate is beyond picture's size.");
    if (point.x() >= picture.width())
        return beyondX;
    if (point.y() >= picture.height())
        return beyondY;
    if (point.x() < 0)
        return beyondX;
    if (point.y() < 0)
        return beyondY;
    return QString();
}

QString SpecifyCoordinatesCaption(QSize picture) {
    return QStringLiteral("Specify Coordinates - (Picture Size: %1 x %2)")
        .arg(picture.width())
        .arg(picture.height());
}

QString AdjustmentRefusal(int step) {
    if (step < 1)
        return QStringLiteral("Minimum pixel adjustment is 1 pixel.");
    if (step > 10)
        return QStringLiteral("Maximum pixel adjustment is 10 pixels.");
    return QString();
}

// The nearest edge decides the half side. For 100,300 in a 640 x 480 picture the smallest distance
// is 100, which gives a 200 pixel square at 0,200. A point on the left or top edge, or outside the
// picture, gives an empty square.
QRect MagnifiedSquare(QPoint point, QSize picture) {
    const int half = std::min(
        {128, point.y(), picture.height() - point.y(), point.x(), picture.width() - point.x()});
    if (half < 1)
        return QRect(point, QSize(0, 0));
    return QRect(point.x() - half, point.y() - half, 2 * half, 2 * half);
}
