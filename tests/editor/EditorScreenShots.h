#pragma once

#include "ScreenShots.h"

#include <QColor>
#include <cstdlib>

// What the editor's screen checks share beside the screenshots: colours
// compared loosely.
inline bool near(const QColor& seen, const QColor& expected, int tolerance = 24) {
    return std::abs(seen.red() - expected.red()) < tolerance &&
           std::abs(seen.green() - expected.green()) < tolerance &&
           std::abs(seen.blue() - expected.blue()) < tolerance;
}
