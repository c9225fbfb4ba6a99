#pragma once

#include <QString>

// The one way a text from outside the program (a file or folder name, a
// keyword, a caption read from a file, an EXIF field) enters a generated page:
// & < > " and ' become character references, so the text can neither end an
// attribute nor open an element or a script. A name is shown with its real
// characters (ShownNames.h) before they are escaped. Markup the program
// writes itself ("<p>" in its messages) is never passed through here, and
// neither is a path a page links to (see PageUrlText) or a caption inside the
// album pages' caption script, which has an escape of its own
// (album/CaptionEscape.h).
QString HtmlEscape(const QString& text);

// A Windows path as a page names it in a src, href or background attribute,
// so that the view loads exactly that file whatever its name holds: "%" and
// "#" (which a URL would read as an escape and a fragment) are escaped as
// %25 and %23, then the text is escaped as HtmlEscape does. Stand-ins of
// forbidden characters stay: they are what the file layer knows the file by.
QString PageUrlText(const QString& windowsPath);
