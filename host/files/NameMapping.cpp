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

} // namespace

QString windowsNameFromLinux(const QString& linuxName) {
    return replaced(linuxName, needsStandIn, [](char16_t c) { return char16_t(kStandInBase + c); });
}

QString linuxNameFromWindows(const QString& windowsName) {
    return replaced(windowsName, isStandIn, [](char16_t c) { return char16_t(c - kStandInBase); });
}

QString displayName(const QString& windowsText) {
    return linuxNameFromWindows(windowsText);
}

} // namespace host::files
