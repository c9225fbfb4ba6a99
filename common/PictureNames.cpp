/*
 * Recognises the four picture types by their endings and offers the same four in the pickers; a
 * new type has to be added in both functions.
 */
#include "PictureNames.h"

bool IsPictureFileName(const QString& path) {
    const QString end = path.right(4).toLower();
    return end == u".jpg" || end == u".gif" || end == u".bmp" || end == u".png";
}

QString PicturePickerFilter() {
    return QStringLiteral("Picture (*.jpg)|*.jpg|Picture (*.gif)|*.gif|Picture (*.bmp)|*.bmp|"
                          "Picture (*.png)|*.png||");
}
