#pragma once

#include <QString>

// Whether a path names a picture the program shows: its last four
// characters, lower-cased, are ".jpg", ".gif", ".bmp" or ".png".
bool IsPictureFileName(const QString& path);

// The open-file pickers' filter for one picture type at a time.
QString PicturePickerFilter();
