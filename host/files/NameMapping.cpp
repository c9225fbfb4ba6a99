#include "NameMapping.h"

#include <algorithm>

namespace host::files {

namespace {

constexpr char16_t kStandInBase = 0xF000;

bool needsStandIn(char16_t c) {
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
bool isStandIn(char16_t c) {
    return c > kStandInBase && c < kStandInBase + 0x80 && needsStandIn(c - kStandInBase);
}

} // namespace

QString windowsNameFromLinux(const QString& linuxName) {
    // Most names need no stand-in; they are handed back without a copy.
    const auto first = std::find_if(linuxName.cbegin(), linuxName.cend(),
                                    [](QChar c) { return needsStandIn(c.unicode()); });
    if (first == linuxName.cend())
        return linuxName;
    QString out = linuxName;
    for (auto c = out.begin() + (first - linuxName.cbegin()); c != out.end(); ++c) {
        if (needsStandIn(c->unicode()))
            *c = QChar(char16_t(kStandInBase + c->unicode()));
    }
    return out;
}

QString linuxNameFromWindows(const QString& windowsName) {
    QString out = windowsName;
    for (QChar& c : out) {
        if (isStandIn(c.unicode()))
            c = QChar(char16_t(c.unicode() - kStandInBase));
    }
    return out;
}

QString displayName(const QString& windowsText) {
    return linuxNameFromWindows(windowsText);
}

} // namespace host::files
