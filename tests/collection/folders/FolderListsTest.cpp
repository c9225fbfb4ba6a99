/*
 * Checks the rules for two lists of folders, shown and excluded, without a dialog, and the
 * renaming of a folder with what refers to it. PictureFolderLists holds both lists, their
 * selections and a changed flag; FolderControlStates turns that state into which controls are on.
 * A rename has separate steps: RenamedFolderPath builds the new path, RenameFolderOnDisk moves the
 * folder, and CarriedPath, CarryPaths and the keyword store bring stored paths along. The list and
 * path tests work on strings alone, while the on-disk fixture brings the test machine's files.
 */
#include "CKeywordStore.h"
#include "FolderRename.h"
#include "PictureFolderLists.h"
#include "TestMachine.h"
#include "files/Files.h"

#include <map>

namespace {

// The rules' answer as a map, so a case names only what it expects.
std::map<FolderControl, bool> statesOf(const PictureFolderLists& lists) {
    // A control missing from the map was not mentioned in the answer, which differs from being
    // mentioned as off.
    std::map<FolderControl, bool> states;
    for (const auto& [control, enabled] : FolderControlStates(lists))
        states[control] = enabled;
    return states;
}

PictureFolderLists listsOf(const QStringList& display, bool customize) {
    PictureFolderLists lists;
    lists.SetDisplayFolders(display);
    lists.customize = customize;
    return lists;
}

const QStringList kThree = {"D:\\A", "D:\\B", "D:\\C"};

TEST(FolderListsTest, ButtonRulesFollowTheSelectionAndWhatChanged) {
    using C = FolderControl;
    struct Case {
        const char* what;
        std::function<void(PictureFolderLists&)> act;
        std::map<FolderControl, bool> expected;
    };
    const Case cases[] = {
        {"customizing, nothing selected or changed",
         [](PictureFolderLists&) {},
         {{C::Save, false},
          {C::Exclude, false},
          {C::Rename, false},
          {C::Include, false},
          {C::MoveUp, false},
          {C::MoveDown, false},
          {C::AddFolders, true},
          {C::Restore, true},
          {C::DisplayList, true},
          {C::ExcludeList, true}}},
        {"first selected",
         [](PictureFolderLists& l) { l.SelectDisplay(0); },
         {{C::Exclude, true}, {C::Rename, true}, {C::MoveUp, false}, {C::MoveDown, true}}},
        {"last selected",
         [](PictureFolderLists& l) { l.SelectDisplay(2); },
         {{C::MoveUp, true}, {C::MoveDown, false}}},
        {"one excluded",
         [](PictureFolderLists& l) {
             l.SelectDisplay(1);
             // Excluding does not select the folder in the exclude list, so Include stays off
             // until SelectExclude is called, as the next case does.
             l.ExcludeSelected();
         },
         {{C::Save, true}, {C::Include, false}}},
        {"an excluded one selected",
         [](PictureFolderLists& l) {
             l.SelectDisplay(1);
             l.ExcludeSelected();
             l.SelectExclude(0);
         },
         {{C::Include, true}}},
        {"moved, nothing excluded",
         [](PictureFolderLists& l) {
             // The exclude list is empty here, so the new order alone is what turns Save on.
             l.SelectDisplay(1);
             l.MoveUp();
         },
         {{C::Save, true}}},
        {"all excluded",
         [](PictureFolderLists& l) {
             l.SelectDisplay(0);
             // The selection stays on row 0 as the list shrinks, so the loop needs no new
             // SelectDisplay: A, B and C go in turn. With no folder left to show, Save is off even
             // though the list has changed.
             for (int i = 0; i < 3; ++i)
                 l.ExcludeSelected();
         },
         {{C::Save, false}, {C::Exclude, false}, {C::Rename, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureFolderLists lists = listsOf(kThree, true);
        c.act(lists);
        const auto states = statesOf(lists);
        for (const auto& [control, enabled] : c.expected) {
            // Without this check a missing control would make at() throw instead of naming the
            // control.
            ASSERT_TRUE(states.count(control)) << int(control);
            EXPECT_EQ(states.at(control), enabled) << int(control);
        }
    }

    // Not customizing: everything off but Save, which keeps its state.
    const auto off = statesOf(listsOf(kThree, false));
    EXPECT_EQ(off.count(C::Save), 0u);
    // The first case lists ten controls; without Save nine remain.
    EXPECT_EQ(off.size(), 9u);
    for (const auto& [control, enabled] : off)
        EXPECT_FALSE(enabled) << int(control);
}

TEST(FolderListsTest, ExcludingMovesTheSelectionUpOrToTheNewFirst) {
    struct Case {
        int selected;
        QStringList display;
        int selection;
    };
    // The selection goes to the row above the excluded one, so excluding B at 1 selects A at 0.
    // Row 0 has none above it, so the selection stays at 0, on the folder that moved up.
    const Case cases[] = {
        {0, {"D:\\B", "D:\\C"}, 0},
        {1, {"D:\\A", "D:\\C"}, 0},
        {2, {"D:\\A", "D:\\B"}, 1},
    };
    for (const Case& c : cases) {
        PictureFolderLists lists = listsOf(kThree, true);
        lists.SelectDisplay(c.selected);
        lists.ExcludeSelected();
        EXPECT_EQ(lists.display(), c.display);
        EXPECT_EQ(lists.exclude(), QStringList{kThree[c.selected]});
        EXPECT_EQ(lists.displaySelection(), c.selection);
    }
    PictureFolderLists only = listsOf({"D:\\A"}, true);
    only.SelectDisplay(0);
    only.ExcludeSelected();
    EXPECT_EQ(only.displaySelection(), -1);
    only.SelectExclude(0);
    only.IncludeSelected();
    EXPECT_EQ(only.display(), QStringList{"D:\\A"});
    EXPECT_EQ(only.excludeSelection(), -1);
}

TEST(FolderListsTest, UntickingPutsTheExcludedBackAtTheEnd) {
    PictureFolderLists lists = listsOf(kThree, true);
    lists.SelectDisplay(0);
    lists.ExcludeSelected();
    // B has moved to row 0 and is still selected, so this takes B, leaving C shown and A, B
    // excluded in that order.
    lists.ExcludeSelected();
    lists.ToggleCustomize();
    EXPECT_FALSE(lists.customize);
    EXPECT_EQ(lists.display(), (QStringList{"D:\\C", "D:\\A", "D:\\B"}));
    EXPECT_TRUE(lists.exclude().isEmpty());
    EXPECT_EQ(lists.excludeSelection(), -1);
}

TEST(FolderListsTest, MovesStopAtTheEndsAndTheSelectionFollows) {
    PictureFolderLists lists = listsOf(kThree, true);
    lists.SelectDisplay(0);
    // Row 0 cannot go up, so this does nothing and must not mark the list as changed.
    lists.MoveUp();
    EXPECT_EQ(lists.display(), kThree);
    EXPECT_FALSE(lists.listChanged);
    lists.MoveDown();
    EXPECT_EQ(lists.display(), (QStringList{"D:\\B", "D:\\A", "D:\\C"}));
    EXPECT_EQ(lists.displaySelection(), 1);
    EXPECT_TRUE(lists.listChanged);
    lists.SelectDisplay(-1); // a click beside the rows
    EXPECT_EQ(lists.displaySelection(), 1);
}

TEST(FolderListsTest, AddingKeepsEveryFolderOnce) {
    PictureFolderLists lists = listsOf({"D:\\A", "D:\\B"}, true);
    lists.SelectDisplay(1);
    lists.ExcludeSelected();
    // B is already excluded, A is already shown and the second C repeats the first, which leaves C
    // and d:\a. The comparison is case-sensitive, so the count is 2.
    EXPECT_EQ(lists.AddFolders({"D:\\B", "D:\\C", "D:\\A", "D:\\C", "d:\\a"}), 2);
    EXPECT_EQ(lists.display(), (QStringList{"D:\\A", "D:\\C", "d:\\a"}));
    EXPECT_EQ(lists.exclude(), QStringList{"D:\\B"});
    EXPECT_TRUE(lists.listChanged);
}

TEST(FolderRenameTest, TheNewPathIsBesideTheOldOne) {
    struct Case {
        const char* old;
        const char* expected;
    };
    // A trailing backslash is dropped before the last part is replaced. A drive root or an empty
    // path has no last part to replace, and the empty result says so.
    const Case cases[] = {
        {"D:\\Trip", "D:\\Journey"},
        {"D:\\Photos\\Trip", "D:\\Photos\\Journey"},
        {"D:\\Photos\\Trip\\", "D:\\Photos\\Journey"},
        {"D:\\", ""},
        {"D:", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenamedFolderPath(QString::fromLatin1(c.old), QStringLiteral("Journey")),
                  QString::fromLatin1(c.expected))
            << c.old;
}

TEST(FolderRenameTest, ThePathsAtAndBelowTheFolderMoveWithIt) {
    const FolderRename rename{"D:\\Trip", "D:\\Journey"};
    struct Case {
        const char* path;
        const char* carried;
    };
    // The old path must match whole folder names: D:\Trip2 starts with the same letters but has no
    // backslash after Trip. Case counts too, so D:\trip stays as it is, and a trailing backslash
    // is carried over.
    const Case cases[] = {
        {"D:\\Trip", "D:\\Journey"},
        {"D:\\Trip\\", "D:\\Journey\\"},
        {"D:\\Trip\\a.jpg", "D:\\Journey\\a.jpg"},
        {"D:\\Trip\\Day1\\b.jpg", "D:\\Journey\\Day1\\b.jpg"},
        {"D:\\Trip2\\a.jpg", "D:\\Trip2\\a.jpg"},
        {"D:\\trip\\a.jpg", "D:\\trip\\a.jpg"},
        {"E:\\Trip\\a.jpg", "E:\\Trip\\a.jpg"},
        {"D:\\", "D:\\"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarriedPath(QString::fromLatin1(c.path), rename), QString::fromLatin1(c.carried))
            << c.path;

    QStringList collection{"D:\\Trip", "D:\\Pets", "D:\\Trip\\Day1"};
    EXPECT_TRUE(CarryPaths(&collection, {rename}));
    EXPECT_EQ(collection, (QStringList{"D:\\Journey", "D:\\Pets", "D:\\Journey\\Day1"}));
    // Nothing in the list lies at or under D:\Trip now, so a second pass reports no change.
    EXPECT_FALSE(CarryPaths(&collection, {rename}));
    // Renames apply in the order they were made.
    EXPECT_EQ(CarriedPath("D:\\Trip\\a.jpg", {rename, {"D:\\Journey", "D:\\Voyage"}}),
              QStringLiteral("D:\\Voyage\\a.jpg"));
}

class FolderRenameOnDiskTest : public MachineTest {};

TEST_F(FolderRenameOnDiskTest, NeverReplacesAnExistingFolder) {
    writeFile("C:\\Photos\\Trip\\a.jpg", "trip");
    writeFile("C:\\Photos\\Pets\\b.jpg", "pets");
    const host::Status taken = RenameFolderOnDisk({"C:\\Photos\\Trip", "C:\\Photos\\Pets"});
    EXPECT_EQ(taken.code(), host::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readFile("C:\\Photos\\Pets\\b.jpg"), QByteArray("pets"));
    EXPECT_EQ(readFile("C:\\Photos\\Trip\\a.jpg"), QByteArray("trip"));
    ASSERT_TRUE(RenameFolderOnDisk({"C:\\Photos\\Trip", "C:\\Photos\\Journey"}).ok());
    EXPECT_EQ(readFile("C:\\Photos\\Journey\\a.jpg"), QByteArray("trip"));
    EXPECT_FALSE(host::files::exists("C:\\Photos\\Trip"));
}

TEST_F(FolderRenameOnDiskTest, KeywordsOfTheFolderAndBelowFollowItAndStaleOnesGo) {
    CKeywordStore store;
    store.SetKeyword("D:\\Trip\\a.jpg", "beach");
    store.SetKeyword("D:\\Trip\\Day1\\b.jpg", "dunes");
    store.SetKeyword("D:\\Trip2\\c.jpg", "other");
    store.SetKeyword("D:\\Journey\\a.jpg", "stale"); // of a folder no longer there
    // Four entries go in and three remain: the stale one already under D:\Journey gives way to the
    // one that moves to the same path, and Trip2 is untouched.
    store.RenameFolder("D:\\Trip", "D:\\Journey");
    EXPECT_EQ(store.FindKeyword("D:\\Journey\\a.jpg"), QStringLiteral("beach"));
    EXPECT_EQ(store.FindKeyword("D:\\Journey\\Day1\\b.jpg"), QStringLiteral("dunes"));
    EXPECT_EQ(store.FindKeyword("D:\\Trip\\a.jpg"), QString());
    EXPECT_EQ(store.FindKeyword("D:\\Trip2\\c.jpg"), QStringLiteral("other"));
    EXPECT_EQ(store.GetEntries().size(), 3);
}

} // namespace
