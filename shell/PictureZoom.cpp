#include "PictureZoom.h"

#include "PicturePages.h"

QString PictureZoom::labelText() const {
    return SizeLabelText(customSizeOn_, customWidth_, customHeight_, percent_);
}
