#pragma once

#include <QRect>
#include <QSize>

// Shrinks a picture to fit a screen, keeping its aspect ratio: a picture
// taller than the screen starts at the screen's height, one that is only
// wider keeps its own height, and the height then drops one pixel at a time
// until the width, trunc(height x width / height of the picture), fits.
// Neither side drops below one pixel, so a picture far wider (or taller)
// than the screen still shows as a line. A picture that fits keeps its size;
// a side below 1 counts as 0 and leaves the picture unfitted (0 x 0).
QSize FitInsideScreen(QSize picture, QSize screen);

// The fitted picture centred on the screen: a side smaller than the
// screen's is centred (integer division), any other starts at 0.
QRect CentreOnScreen(QSize fitted, QSize screen);
