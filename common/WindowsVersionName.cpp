/*
 * Turns version numbers into a name by scanning the host's rows in order and taking the first that
 * countsAs accepts. The reverse lookup finds a row by its name, then runs the row's numbers back
 * through the forward one.
 */
#include "WindowsVersionName.h"

namespace {

using host::system::WindowsVersion;
using host::system::WindowsVersionRow;

// Whether the reported numbers count as the host's version of that row. The
// program reads ranges, not only the numbers each version ships with.
bool countsAs(const WindowsVersion& version, const WindowsVersionRow& row) {
    if (version.platformId != row.platformId)
        return false;
    switch (version.platformId) {
    case 0:
        return true;
    case 1:
        return version.major == row.major && version.minor == row.minor;
    case 2:
        if (version.major <= 4)
            return row.major == 4;
        // Minor numbers are compared only as zero or not zero: 5.2 matches a 5.1 row but not a 5.0
        // row.
        return version.major == 5 && row.major == 5 && (version.minor == 0) == (row.minor == 0);
    default:
        return false;
    }
}

} // namespace

QString WindowsVersionName(const WindowsVersion& version) {
    if (!version.ok)
        return QString();
    for (const WindowsVersionRow& row : host::system::windowsVersionRows()) {
        if (countsAs(version, row))
            return QString::fromLatin1(row.name);
    }
    return QString();
}

QString WindowsVersionName() {
    return WindowsVersionName(host::system::windowsVersion());
}

const WindowsVersionRow* WindowsVersionRowOf(const QString& name) {
    for (const WindowsVersionRow& row : host::system::windowsVersionRows()) {
        // The row's own numbers must map back to the name, so a row shadowed by an earlier one
        // gives null.
        if (name == QLatin1String(row.name))
            return WindowsVersionName({true, row.platformId, row.major, row.minor}) == name
                       ? &row
                       : nullptr;
    }
    return nullptr;
}
