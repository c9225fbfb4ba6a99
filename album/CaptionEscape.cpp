/*
 * Writes captions so that they can stand in a script string, as "a<b" becomes "a&#60;b". A
 * reference already present is escaped again, through its "&".
 */
#include "CaptionEscape.h"

QString EscapeCaption(const QString& text) {
    static const QString escaped = QStringLiteral("\"#%&'()/<>@[\\]^`{|}~");
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (escaped.contains(c) || EndsScriptLine(c))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

bool EndsScriptLine(QChar c) {
    return c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}
