#pragma once

#include <QString>

// The one way a text from outside the program (a file or folder name, a
// keyword, a caption read from a file, an EXIF field) enters a generated page:
// & < > " and ' become character references, so the text can neither end an
// attribute nor open an element or a script. Markup the program writes
// itself ("<p>" in its messages) is never passed through here.
QString HtmlEscape(const QString& text);
