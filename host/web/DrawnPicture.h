#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace host::web {

// Whether a frame of a view shows a picture where the page has it: some point
// of the picture's rectangle (in the view's own pixels) differs from the
// colour the picture lies on. A picture the engine has yet to draw leaves
// that colour there. A picture of that very colour throughout cannot be told
// from one not drawn; its owner's wait for it is bounded.
bool pictureDrawn(const QImage& frame, const QRect& picture, const QColor& behind);

} // namespace host::web
