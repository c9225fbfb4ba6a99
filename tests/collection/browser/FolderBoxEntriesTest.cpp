#include "FolderBoxEntries.h"

#include <gtest/gtest.h>

// The count is the entries': a search that adds folders to a box that already
// holds some counts them all, and emptying the box leaves nothing counted.
TEST(FolderBoxEntriesTest, TheCountFollowsTheEntries) {
    FolderBoxEntries entries;
    EXPECT_EQ(entries.count(), 0);
    entries.append(QStringLiteral("C:\\Pics"));
    entries.append(QStringLiteral("D:\\Camera"));
    EXPECT_EQ(entries.count(), 2);
    entries.append(QStringLiteral("E:\\"));
    EXPECT_EQ(entries.count(), 3);
    entries.clear();
    EXPECT_EQ(entries.count(), 0);
    EXPECT_TRUE(entries.isEmpty());
}

// A bookmark is found only as stored: another case or a trailing backslash
// names no entry, and the box then shows its first one.
TEST(FolderBoxEntriesTest, TheBookmarkShowsItsOwnEntryOrTheFirst) {
    FolderBoxEntries entries;
    for (const char* folder : {"C:\\Pics", "C:\\Pics\\Holiday", "D:\\Camera"})
        entries.append(QString::fromLatin1(folder));
    struct Case {
        const char* bookmark;
        int index;
    };
    const Case cases[] = {
        {"C:\\Pics\\Holiday", 1}, {"D:\\Camera", 2},          {"C:\\pics\\holiday", 0},
        {"C:\\Pics\\", 0},        {"C:\\Pics\\Holiday\\", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmark);
        EXPECT_EQ(entries.indexForBookmark(QString::fromLatin1(c.bookmark)), c.index);
    }
    EXPECT_EQ(entries.indexOf(QStringLiteral("C:\\pics")), -1);
}

// A folder renamed on disk takes the entries at and below it along; one that
// merely starts with the same letters stays.
TEST(FolderBoxEntriesTest, EntriesFollowARenamedFolder) {
    FolderBoxEntries entries;
    for (const char* folder : {"C:\\Pics", "C:\\Pics\\Holiday", "C:\\Pictures"})
        entries.append(QString::fromLatin1(folder));
    EXPECT_TRUE(entries.carry({{QStringLiteral("C:\\Pics"), QStringLiteral("C:\\Photos")}}));
    EXPECT_EQ(entries.folders(),
              (QStringList{"C:\\Photos", "C:\\Photos\\Holiday", "C:\\Pictures"}));
    EXPECT_FALSE(entries.carry({{QStringLiteral("D:\\Gone"), QStringLiteral("D:\\New")}}));
    EXPECT_EQ(entries.count(), 3);
}
