/*
 * Works out the size and place at which a picture shows on a screen. Each width tried comes from
 * the height and the picture's original ratio, so truncation does not build up from step to step.
 */
#include "ScreenFit.h"

#include "PathParts.h"

#include <algorithm>
#include <cmath>

QSize FitInsideScreen(QSize picture, QSize screen) {
    int w = std::max(picture.width(), 0);
    int h = std::max(picture.height(), 0);
    if (w == 0 || h == 0)
        return QSize(0, 0);
    const double ratio = CalcAspectRatio(h, w);
    const int screenWidth = screen.width();
    const int screenHeight = screen.height();
    // A 1 x 5000 picture at height 1000 would truncate to width 0; the lower bound keeps it at 1.
    auto widthAt = [ratio](int height) { return std::max(1, int(std::trunc(height * ratio))); };
    if (h > screenHeight) {
        h = screenHeight;
        w = widthAt(h);
    } else if (w <= screenWidth) {
        return QSize(w, h);
    }
    // A 4000 x 1000 picture on a 1920 x 1080 screen comes down to height 480, the first whose
    // width, 1920, fits.
    while (w > screenWidth && h > 1) {
        --h;
        w = widthAt(h);
    }
    // Only a picture more than screen-width times wider than tall is still
    // too wide at one pixel of height.
    return QSize(std::min(w, screenWidth), std::max(h, 1));
}

QRect CentreOnScreen(QSize fitted, QSize screen) {
    const int x = fitted.width() < screen.width() ? (screen.width() - fitted.width()) / 2 : 0;
    const int y = fitted.height() < screen.height() ? (screen.height() - fitted.height()) / 2 : 0;
    return QRect(QPoint(x, y), fitted);
}
