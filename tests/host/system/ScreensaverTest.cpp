/*
 * Checks what installing a screen saver needs from the system: an entry in a profile file, the
 * path form that goes into it, the switch that turns the saver on, and a finished file taking the
 * place of an older one. Results are read back through the host file calls or the registry, so the
 * tests see what was stored and not only that a call succeeded.
 */
#include "system/Screensaver.h"

#include "TestMachine.h"
#include "files/Files.h"
#include "registry/Registry.h"

namespace {

class ScreensaverTest : public MachineTest {};

TEST_F(ScreensaverTest, ProfileEntriesAreSetInTheirSection) {
    struct Case {
        const char* name;
        QByteArray before; // empty: no file
        QByteArray after;
    };
    // Section and key are found whatever their case. A replaced line takes the caller's spelling
    // of the key, while the header keeps its own, [Boot]. A new key goes before the blank line
    // that closes its section, and a new section goes at the end of the file.
    const Case cases[] = {
        {"no file", {}, "[boot]\r\nSCRNSAVE.EXE=C:\\S.scr\r\n"},
        {"the key replaced, whatever its case",
         "[386Enh]\r\nx=1\r\n[Boot]\r\nshell=Explorer.exe\r\nscrnsave.exe=old.scr\r\n",
         "[386Enh]\r\nx=1\r\n[Boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=C:\\S.scr\r\n"},
        {"the key added at the end of its section",
         "[boot]\r\nshell=Explorer.exe\r\n\r\n[drivers]\r\nwave=x\r\n",
         "[boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=C:\\S.scr\r\n\r\n[drivers]\r\nwave=x\r\n"},
        {"the section added", "[drivers]\r\nwave=x\r\n",
         "[drivers]\r\nwave=x\r\n[boot]\r\nSCRNSAVE.EXE=C:\\S.scr\r\n"},
    };
    const QString ini = QStringLiteral("C:\\WINDOWS\\system.ini");
    for (const Case& c : cases) {
        // Removes the file of the case before, so that the first case and any with an empty before
        // really start without one. There may be nothing to delete, so the result is dropped.
        host::files::deleteFile(ini).ignore(host::Because::CleanUp);
        if (!c.before.isEmpty())
            writeFile(ini, c.before);
        ASSERT_TRUE(host::system::writeProfileString(
                        QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"),
                        QStringLiteral("C:\\S.scr"), QStringLiteral("system.ini"))
                        .ok())
            << c.name;
        EXPECT_EQ(readFile(ini), c.after) << c.name;
    }
}

TEST_F(ScreensaverTest, ShortNamesOfExistingPathsAndTheActiveSwitch) {
    EXPECT_FALSE(host::system::shortPathName(QStringLiteral("C:\\none.scr")).ok());
    const QString saver = writeFile(QStringLiteral("C:\\A Long Name.scr"), "x");
    const host::Result<QString> shortPath = host::system::shortPathName(saver);
    ASSERT_TRUE(shortPath.ok());
    // For a path that exists the long name itself comes back, with no 8.3 form such as
    // ALONGN~1.SCR; only a missing path is an error.
    EXPECT_EQ(*shortPath, saver);
    ASSERT_TRUE(host::system::setScreenSaverActive(true).ok());
    const auto value = host::registry::queryValue(host::registry::Hive::CurrentUser,
                                                  QStringLiteral("Control Panel\\Desktop"),
                                                  QStringLiteral("ScreenSaveActive"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->text(), QStringLiteral("1"));
}

TEST_F(ScreensaverTest, AReplacementTakesTheTargetsPlaceWhole) {
    const QString target = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), "old");
    const QString partial = writeFile(QStringLiteral("C:\\Albums\\Trip.exe.partial"), "new");
    ASSERT_TRUE(host::files::replaceWithFile(partial, target).ok());
    EXPECT_EQ(readFile(target), QByteArray("new"));
    EXPECT_FALSE(host::files::exists(partial));
    // The source has to be a file; a folder is refused.
    EXPECT_FALSE(host::files::replaceWithFile(QStringLiteral("C:\\Albums"), target).ok());
}

} // namespace
