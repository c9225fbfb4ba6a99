/*
 * Checks how a Windows version becomes the program's short name for it, and how that name leads to
 * a system folder. The first test passes version numbers straight in; the second sets the emulated
 * version in the environment and follows it through both steps.
 */
#include "WindowsVersionName.h"

#include "SystemFolder.h"
#include "TestMachine.h"

#include <gtest/gtest.h>

using host::system::WindowsVersion;

TEST(WindowsVersionNameTest, TheReportedNumbersCountByTheirRanges) {
    // Platform 0 gives "32" whatever its version. On platform 1 the minor number decides, so 4.10
    // is "98" and 4.3 has no name; on platform 2 both 5.1 and 5.2 are "XP" and 6.0 has none. The
    // last case has XP's numbers but false as its first value, and gets an empty name.
    struct Case {
        WindowsVersion version;
        const char* name;
    } cases[] = {
        {{true, 0, 3, 10}, "32"}, {{true, 0, 1, 0}, "32"},   {{true, 1, 4, 0}, "95"},
        {{true, 1, 4, 10}, "98"}, {{true, 1, 4, 90}, "ME"},  {{true, 1, 4, 3}, ""},
        {{true, 1, 5, 0}, ""},    {{true, 2, 3, 51}, "NT"},  {{true, 2, 4, 0}, "NT"},
        {{true, 2, 4, 7}, "NT"},  {{true, 2, 5, 0}, "2000"}, {{true, 2, 5, 1}, "XP"},
        {{true, 2, 5, 2}, "XP"},  {{true, 2, 6, 0}, ""},     {{true, 2, 10, 0}, ""},
        {{true, 3, 4, 0}, ""},    {{false, 2, 5, 1}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsVersionName(c.version), QLatin1String(c.name))
            << c.version.platformId << ' ' << c.version.major << '.' << c.version.minor;
    }
}

class WindowsVersionMachineTest : public MachineTest {};

TEST_F(WindowsVersionMachineTest, EachEmulatedWindowsGetsItsNameAndSystemFolder) {
    struct Case {
        const char* emulated; // ORVANE_WINDOWS
        const char* name;
        const char* systemFolder;
    } cases[] = {
        {"95", "95", "C:\\WINDOWS\\system\\"},
        {"98", "98", "C:\\WINDOWS\\system\\"},
        {"ME", "ME", "C:\\WINDOWS\\system\\"},
        {"NT", "NT", "C:\\WINDOWS\\system\\"},
        {"2000", "2000", "C:\\WINNT\\system32\\"},
        {"xp", "XP", "C:\\WINDOWS\\system32\\"},
        {"32", "32", "C:\\"},
        {"Vista", "", "C:\\"},
        {"OS/2", "", "C:\\"},
    };
    for (const Case& c : cases) {
        // Set before the name is asked for, as the call without an argument takes the version from
        // the environment. "xp" in small letters is accepted here and comes out as "XP"; "32" has
        // a name but no system folder of its own, so it gets the drive's root.
        qputenv("ORVANE_WINDOWS", c.emulated);
        const QString name = WindowsVersionName();
        EXPECT_EQ(name, QLatin1String(c.name)) << c.emulated;
        EXPECT_EQ(SystemFolderFor(name), QLatin1String(c.systemFolder)) << c.emulated;
    }
}
