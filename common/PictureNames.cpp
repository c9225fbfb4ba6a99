#include "PictureNames.h"

bool IsPictureFileName(const QString& path) {
    const QString end = path.right(4).toLower();
    return end == u".jpg" || end == u".gif" || end == u".bmp" || end == u".png";
}
