#include "NameMapping.h"

#include <algorithm>

namespace host::files {

namespace {

constexpr char16_t kStandInBase = 0xF000;

bool isForbidden(char32_t c) {
    if (c != 0 && c < 0x20)
        return true;
    switch (c) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'\\':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// Only the stand-ins of characters that need one are turned back, so any
// other private-use character of a name stays what it is.
bool standsForForbidden(char32_t c) {
    return c > kStandInBase && c < kStandInBase + 0x80 && isForbidden(c - kStandInBase);
}

bool standsForByte(char32_t c) {
    return c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF;
}

bool isStandIn(char32_t c) {
    return standsForForbidden(c) || standsForByte(c);
}

bool holdsStandInOfByte(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return standsForByte(c.unicode()); });
}

bool isContinuation(uchar b) {
    return (b & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that starts at `s`, its character in
// `code`; 0 when none does. Strict, as the standard has it: no overlong
// forms, no surrogates, nothing past U+10FFFF, so that every character has
// one spelling in bytes and the bytes of no other name decode to it.
int sequenceAt(const uchar* s, qsizetype left, char32_t* code) {
    const uchar lead = s[0];
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    char32_t c = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(s[i]))
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    *code = c;
    return length;
}

void appendStandInsOfBytes(const uchar* s, qsizetype length, QString* out) {
    for (qsizetype i = 0; i < length; ++i)
        out->append(QChar(char16_t(kStandInBase + s[i])));
}

// The name with `change` applied to each character that `applies` to; most
// names hold none, and are handed back without a copy.
template <typename Applies, typename Change>
QString replaced(const QString& name, Applies applies, Change change) {
    const auto first =
        std::find_if(name.cbegin(), name.cend(), [&](QChar c) { return applies(c.unicode()); });
    if (first == name.cend())
        return name;
    QString out = name;
    for (auto c = out.begin() + (first - name.cbegin()); c != out.end(); ++c) {
        if (applies(c->unicode()))
            *c = QChar(change(c->unicode()));
    }
    return out;
}

// The text with each run of stand-ins of bytes given to `bytes`, which
// appends what the run stands for; everything else is kept as it is.
template <typename Other, typename Bytes>
void forEachRun(const QString& text, Other other, Bytes bytes) {
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && standsForByte(text[end].unicode()))
            ++end;
        if (end > i) {
            QByteArray run;
            run.reserve(end - i);
            for (; i < end; ++i)
                run.append(char(text[i].unicode() - kStandInBase));
            bytes(run);
            continue;
        }
        while (end < text.size() && !standsForByte(text[end].unicode()))
            ++end;
        other(QStringView(text).sliced(i, end - i));
        i = end;
    }
}

} // namespace

QString decodeLinuxName(QByteArrayView bytes) {
    const auto* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    if (std::all_of(s, s + size, [](uchar b) { return b < 0x80; }))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size;) {
        if (s[i] < 0x80) {
            out.append(QChar(char16_t(s[i++])));
            continue;
        }
        char32_t code = 0;
        const int length = sequenceAt(s + i, size - i, &code);
        if (length == 0) {
            appendStandInsOfBytes(s + i, 1, &out);
            ++i;
        } else if (isStandIn(code)) {
            // A name holding a stand-in itself: its bytes stand for
            // themselves, or it would read back as what the stand-in means.
            appendStandInsOfBytes(s + i, length, &out);
            i += length;
        } else {
            const char32_t ucs4[] = {code};
            out.append(QString::fromUcs4(ucs4, 1));
            i += length;
        }
    }
    return out;
}

QByteArray encodeLinuxName(const QString& linuxText) {
    if (!holdsStandInOfByte(linuxText))
        return linuxText.toUtf8();
    QByteArray out;
    out.reserve(linuxText.size());
    forEachRun(
        linuxText, [&](QStringView text) { out.append(text.toUtf8()); },
        [&](const QByteArray& run) { out.append(run); });
    return out;
}

QString linuxPathForQt(const QString& linuxText) {
    if (!holdsStandInOfByte(linuxText))
        return linuxText;
    const QByteArray bytes = encodeLinuxName(linuxText);
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString();
}

QString windowsNameFromLinux(const QString& linuxName) {
    return replaced(linuxName, isForbidden, [](char16_t c) { return char16_t(kStandInBase + c); });
}

QString linuxNameFromWindows(const QString& windowsName) {
    return replaced(windowsName, standsForForbidden,
                    [](char16_t c) { return char16_t(c - kStandInBase); });
}

bool isListedForm(const QString& windowsName) {
    if (!holdsStandInOfByte(windowsName))
        return true;
    const QString linux = linuxNameFromWindows(windowsName);
    return decodeLinuxName(encodeLinuxName(linux)) == linux;
}

QString displayName(const QString& windowsText) {
    if (std::none_of(windowsText.cbegin(), windowsText.cend(),
                     [](QChar c) { return isStandIn(c.unicode()); }))
        return windowsText;
    QString out;
    out.reserve(windowsText.size());
    // A byte that is no UTF-8 shows as U+FFFD, as file managers show it.
    forEachRun(
        linuxNameFromWindows(windowsText), [&](QStringView text) { out.append(text); },
        [&](const QByteArray& run) { out.append(QString::fromUtf8(run)); });
    return out;
}

QString nameAsShown(const QString& windowsName) {
    return windowsNameFromLinux(decodeLinuxName(displayName(windowsName).toUtf8()));
}

} // namespace host::files
