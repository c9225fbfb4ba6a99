/*
 * Prepares text for generated pages in two steps: a name is first turned into its shown form, or a
 * path into a page reference, and then one shared escaper handles the result. That order matters,
 * as characters brought in by the first step get escaped too.
 */
#include "HtmlEscape.h"

#include "ShownNames.h"
#include "web/DriveUrls.h"

namespace {

QString escaped(const QString& text) {
    QString out;
    // Room for an eighth more than the input saves most regrowth; a longer result still fits, as
    // the string grows.
    out.reserve(text.size() + text.size() / 8);
    // A single pass over the input never meets its own output, so "<&" becomes "&lt;&amp;" and no
    // inserted "&" is escaped twice.
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString HtmlEscape(const QString& text) {
    return escaped(ShownName(text));
}

QString PageUrlText(const QString& windowsPath) {
    return escaped(host::web::pageReferenceForWindowsPath(windowsPath));
}
