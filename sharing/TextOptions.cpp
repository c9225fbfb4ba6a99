/*
 * Reads and writes caption options as keyed lines and builds an HTML page that previews them.
 * Reader and writer share seven keys and the words Yes and No, so a change to one has to be made
 * in the other. Reading changes the caller's style in place, line by line, so a caller that wants
 * defaults for absent lines sets them first.
 */
#include "TextOptions.h"

#include "files/TextFile.h"

namespace {

QString yesNo(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The three arrays run in step, so bold with underline takes entries 0 and 2; with no flag set the
// text is empty.
QString tags(const CaptionStyle& style, bool closing) {
    QString text;
    const char* open[] = {"<b>", "<i>", "<u>"};
    const char* close[] = {"</b>", "</i>", "</u>"};
    const bool on[] = {style.bold, style.italic, style.underline};
    for (int i = 0; i < 3; ++i) {
        if (on[i])
            text += QLatin1String(closing ? close[i] : open[i]);
    }
    return text;
}

} // namespace

CaptionStyle DefaultTextOptions() {
    CaptionStyle style;
    style.color = QStringLiteral("white");
    style.background = QStringLiteral("black");
    return style;
}

bool ReadTextOptions(const QString& path, CaptionStyle* style) {
    // A key's place in this list is the number the callback switches on, so moving or inserting a
    // key means renumbering the cases.
    static const QStringList keys = {
        QStringLiteral("Font:"),       QStringLiteral("Size:"), QStringLiteral("Color:"),
        QStringLiteral("Background:"), QStringLiteral("Bold:"), QStringLiteral("Italic:"),
        QStringLiteral("Underline:"),
    };
    return host::files::readKeyedLines(path, keys, [style](int key, const QString& value) {
        // The match is exact: "yes" or an empty value switches a flag off. A font, size or colour
        // that fails its test instead leaves the caller's value as it was.
        const bool yes = value == QLatin1String("Yes");
        switch (key) {
        case 0:
            if (IsCaptionFont(value))
                style->font = value;
            break;
        case 1:
            if (IsCaptionSize(value))
                style->size = value;
            break;
        case 2:
            if (IsColorName(value))
                style->color = value;
            break;
        case 3:
            if (IsColorName(value))
                style->background = value;
            break;
        case 4:
            style->bold = yes;
            break;
        case 5:
            style->italic = yes;
            break;
        case 6:
            style->underline = yes;
            break;
        }
    });
}

QString TextOptionsFileText(const CaptionStyle& style) {
    // One arg() call with several values fills the places in a single pass, so a value that itself
    // holds "%1" is not taken for a place.
    return QStringLiteral("Font:%1\nSize:%2\nColor:%3\nBackground:%4\n")
               .arg(style.font, style.size, style.color, style.background) +
           QStringLiteral("Bold:%1\nItalic:%2\nUnderline:%3\n")
               .arg(yesNo(style.bold), yesNo(style.italic), yesNo(style.underline));
}

host::Status WriteTextOptions(const QString& path, const CaptionStyle& style) {
    return host::files::writeTextFile(path, TextOptionsFileText(style));
}

QString TextOptionsPreviewPage(const CaptionStyle& style, bool albumNote) {
    QString text = QStringLiteral("<html><head><title>2005</title></head>");
    text += QStringLiteral("<body bgcolor=\"%1\" text=\"white\" link=\"white\" vlink=\"white\" "
                           "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\"><center>")
                .arg(style.background);
    // Both calls of tags() get the same style, so what is opened before the sample word is closed
    // after it.
    text += QStringLiteral("<font color=\"%1\" size=\"%2\" face=\"%3\">%4Preview%5</font><br>")
                .arg(style.color, style.size, style.font, tags(style, false), tags(style, true));
    if (albumNote)
        text += QStringLiteral("<font color=\"%1\" size=\"1\" face=\"Verdana\"><b>Text will be "
                               "scaled to fit Album's Preview Window</b></font>")
                    .arg(style.color);
    text += QStringLiteral("</center></body></html>");
    return text;
}
