#include "KnownDrives.h"

#include <gtest/gtest.h>

TEST(KnownDrivesTest, MergingAddsTheUnknownRootsInTheirOrder) {
    KnownDrives drives;
    drives.merge({"F:\\", "E:\\", "F:\\"});
    drives.merge({"D:\\", "E:\\", "e:\\"});
    EXPECT_EQ(drives.roots(), (QStringList{"F:\\", "E:\\", "D:\\", "e:\\"}));
    EXPECT_EQ(drives.last(), "e:\\");
    EXPECT_TRUE(drives.contains("E:\\"));
    EXPECT_FALSE(drives.contains("E:"));
}

TEST(KnownDrivesTest, ARemovedRootGoesOnceAndAnUnknownOneChangesNothing) {
    KnownDrives drives;
    drives.add("E:\\");
    drives.add("F:\\");
    drives.add("E:\\");
    // Unlike merge, add keeps a repeated root, so the list is E:, F:, E: here; remove takes out
    // the first E: and leaves F:, E:.
    drives.remove("E:\\");
    EXPECT_EQ(drives.roots(), (QStringList{"F:\\", "E:\\"}));
    drives.remove("G:\\");
    drives.remove("f:\\");
    EXPECT_EQ(drives.roots(), (QStringList{"F:\\", "E:\\"}));
    drives.clear();
    EXPECT_TRUE(drives.isEmpty());
    EXPECT_EQ(drives.last(), QString());
}

TEST(KnownDrivesTest, FollowingABroadcastCountsEachDriveItNames) {
    KnownDrives drives;
    drives.add("E:\\");
    EXPECT_EQ(drives.follow(DriveChange::Arrived, {"E:\\", "F:\\", "G:\\"}),
              (QStringList{"F:\\", "G:\\"}));
    EXPECT_EQ(drives.roots(), (QStringList{"E:\\", "F:\\", "G:\\"}));
    // A drive never seen arriving goes unnoticed.
    EXPECT_EQ(drives.follow(DriveChange::Gone, {"D:\\", "E:\\", "G:\\"}),
              (QStringList{"E:\\", "G:\\"}));
    // D: was never in the list, so it is neither removed nor returned.
    EXPECT_EQ(drives.roots(), QStringList{"F:\\"});
    EXPECT_TRUE(drives.follow(DriveChange::Gone, {}).isEmpty());
}
