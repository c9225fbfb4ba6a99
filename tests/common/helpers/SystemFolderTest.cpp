#include "SystemFolder.h"

#include <gtest/gtest.h>

namespace {

// Screensavers and the wallpaper go into the version's system folder; a name
// that is not recognised has none (the album builder refuses it), and the
// wallpaper then falls back to the drive's root.
TEST(SystemFolderTest, EachVersionHasItsSystemFolder) {
    struct Case {
        const char* version;
        const char* folder; // nullptr: not recognised
    };
    const Case cases[] = {
        {"95", "C:\\WINDOWS\\system\\"},
        {"98", "C:\\WINDOWS\\system\\"},
        {"ME", "C:\\WINDOWS\\system\\"},
        {"NT", "C:\\WINDOWS\\system\\"},
        {"2000", "C:\\WINNT\\system32\\"},
        {"XP", "C:\\WINDOWS\\system32\\"},
        {"32", nullptr},
        {"", nullptr},
        {"Vista", nullptr},
        {"xp", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const auto folder = KnownSystemFolderFor(QLatin1String(c.version));
        if (!c.folder) {
            EXPECT_FALSE(folder.has_value());
            EXPECT_EQ(SystemFolderFor(QLatin1String(c.version)), QStringLiteral("C:\\"));
        } else {
            EXPECT_EQ(folder.value_or(QString()), QLatin1String(c.folder));
            EXPECT_EQ(SystemFolderFor(QLatin1String(c.version)), QLatin1String(c.folder));
        }
    }
}

} // namespace
