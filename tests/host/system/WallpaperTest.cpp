/*
 * Checks which command lines a desktop name leads to, and then the whole act of setting a
 * wallpaper. The first test compares the returned lists alone. The fixture's tests put a recording
 * lambda in place of the command runner, steer the choice of desktop through XDG_CURRENT_DESKTOP
 * and look at what was run and stored.
 */
#include "system/Wallpaper.h"

#include "TestMachine.h"
#include "files/Files.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

using namespace host::system;

namespace {

TEST(DesktopWallpaper, EachKnownDesktopGetsItsOwnTool) {
    const QString picture = QStringLiteral("/root/w/wallpaper.bmp");
    const QString uri = QStringLiteral("file:///root/w/wallpaper.bmp");
    struct Case {
        const char* desktop;
        // Whole lists are compared, so the order of commands and of their arguments counts. XFCE
        // yields only its listing query here, as the properties to set are known only from that
        // query's output. An empty name and sway both give no command at all.
        QList<QStringList> expected;
    } cases[] = {
        {"ubuntu:GNOME",
         {{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
          {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}}},
        {"X-Cinnamon",
         {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", uri}}},
        {"MATE", {{"gsettings", "set", "org.mate.background", "picture-filename", picture}}},
        {"XFCE", {{"xfconf-query", "-c", "xfce4-desktop", "-l"}}},
        {"KDE", {{"plasma-apply-wallpaperimage", picture}}},
        {"", {}},
        {"sway", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopWallpaperCommands(QLatin1String(c.desktop), picture), c.expected)
            << c.desktop;
}

class WallpaperSetting : public MachineTest {
protected:
    void TearDown() override {
        // The runners capture locals of a finished test by reference, so none may stay installed
        // for a later call.
        setDesktopCommandRunnerForTests({});
        qunsetenv("XDG_CURRENT_DESKTOP");
        MachineTest::TearDown();
    }
};

TEST_F(WallpaperSetting, IsStoredAndHandedToEveryXfceMonitor) {
    const QString bmp = writeFile(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp"), "BM");
    QList<QStringList> run;
    // The listing gets two last-image properties and one color-style, every other command an empty
    // answer. That makes three runs: the query, then one command for each last-image line.
    setDesktopCommandRunnerForTests([&](const QStringList& command) {
        run << command;
        return command.last() == QLatin1String("-l")
                   ? QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image\n"
                                    "/backdrop/screen0/monitor0/workspace0/color-style\n"
                                    "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n")
                   : QString();
    });
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    ASSERT_TRUE(setDesktopWallpaper(bmp).ok());
    const auto stored = host::registry::queryValue(host::registry::Hive::CurrentUser,
                                                   QStringLiteral("Control Panel\\Desktop"),
                                                   QStringLiteral("Wallpaper"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->text(), bmp);
    ASSERT_EQ(run.size(), 3);
    EXPECT_EQ(run.at(1).at(4), QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"));
    // The command carries the Linux path, while the registry checked above keeps the Windows one.
    EXPECT_EQ(run.at(2).last(), linuxPath(bmp));
}

TEST_F(WallpaperSetting, WithoutADesktopTheStoredSettingIsAllAndAMissingFileFails) {
    qunsetenv("XDG_CURRENT_DESKTOP");
    int commands = 0;
    setDesktopCommandRunnerForTests([&](const QStringList&) {
        ++commands;
        return QString();
    });
    EXPECT_FALSE(setDesktopWallpaper(QStringLiteral("C:\\WINDOWS\\system32\\none.bmp")).ok());
    const QString bmp = writeFile(QStringLiteral("C:\\wallpaper.bmp"), "BM");
    EXPECT_TRUE(setDesktopWallpaper(bmp).ok());
    // The count covers both calls, the failed one and the successful one.
    EXPECT_EQ(commands, 0);
}

} // namespace
