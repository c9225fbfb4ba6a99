#pragma once

#include "AlbumProject.h"
#include "files/Status.h"

#include <QString>

// options.ini: the caption style every new album starts from, and the page
// the Text Options dialog previews it in.

inline constexpr QLatin1String kTextOptionsFileName("options.ini");

// What start-up writes when the file is missing, and what the dialog starts
// from: white Arial 4 on black, no styles.
CaptionStyle DefaultTextOptions();

// Reads the file over the given values: a key that is missing, or whose value
// is not one of the choices, keeps the given value. False when the file does
// not open.
bool ReadTextOptions(const QString& path, CaptionStyle* style);
QString TextOptionsFileText(const CaptionStyle& style);
host::Status WriteTextOptions(const QString& path, const CaptionStyle& style);

// help.htm of the Text Options dialog; the note about scaling when it was
// opened from the album builder.
QString TextOptionsPreviewPage(const CaptionStyle& style, bool albumNote);
