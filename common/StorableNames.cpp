#include "StorableNames.h"

#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "files/TextFile.h"

#include <algorithm>

namespace {

bool isControl(QChar c) {
    // Printable ASCII, most of every name and path, without the table.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return false;
    return c.category() == QChar::Other_Control;
}

// Control characters as their visible symbols, so the message shows where
// the name breaks.
QString visibleForm(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            shown += c;
        else if (c.unicode() < 0x20)
            shown += QChar(0x2400 + c.unicode());
        else
            shown += QChar(0xFFFD);
    }
    return shown;
}

} // namespace

bool FitsOnOneLine(QStringView text) {
    // Printable ASCII, most of every name and path, in one pass the compiler
    // makes in vector registers; the table only for text that holds
    // something else.
    const char16_t* c = text.utf16();
    unsigned outside = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        outside |= unsigned(char16_t(c[i] - 0x20) > 0x5e);
    return outside == 0 || std::none_of(text.begin(), text.end(), isControl);
}

QString WithoutControlCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            kept += c;
    }
    return kept;
}

bool AcceptChosenPath(const QString& path) {
    if (FitsOnOneLine(path))
        return true;
    const QString shown = visibleForm(path);
    ReportMessage(QStringLiteral("This name holds a line break or another control character, "
                                 "which Orvane cannot keep in its settings:<p>") +
                      HtmlEscape(shown) +
                      QStringLiteral("<p>Please rename it or choose another one."),
                  QStringLiteral("This name holds a line break or another control character, "
                                 "which Orvane cannot keep in its settings:\n") +
                      shown + QStringLiteral("\nPlease rename it or choose another one.    "));
    return false;
}

host::Status writeLineFile(const QString& path, const QStringList& lines,
                           host::files::OldFile old) {
    if (!std::all_of(lines.begin(), lines.end(), FitsOnOneLine))
        return host::Status(host::ERROR_INVALID_NAME);
    host::files::TextFileWriter file(path);
    for (const QString& line : lines)
        file.write(line + u'\n');
    return file.close(old);
}
