/*
 * Runs the picture browser against folders made for each test and checks which of them its
 * collection lists, which one it selects and what the window then shows. Each test lays out
 * pictures and stored state first, then builds a Browser and hands over any settings or saved
 * folders, because the opening search is already done when the lambda given to run is called.
 * Inside the lambda the folder box, folderList, the picture rows, the search root and the button
 * states are compared. Later steps in one lambda build on the collection the earlier ones left.
 */
#include "PictureBrowserFixture.h"

namespace {

using namespace browsertest;
class BrowserCollectionTest : public PictureBrowserTest {};

TEST_F(BrowserCollectionTest, OpeningSearchListsTheFoldersAndShowsTheBookmark) {
    pictures("D:\\Holiday", {"b.jpg", "A.jpg", "c.JPG"});
    pictures("D:\\Pets", {"cat.jpg"});
    writeFile("D:\\Pets\\notes.txt", "x");
    writeFile("D:\\Pets\\photojpg", "x"); // passes the type test, but has no name part
    Browser browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        // D:\Pets comes second in the list, so finding it selected proves that the bookmark was
        // followed and not merely the first entry taken.
        settings.bookmark = "D:\\Pets";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    bool started = false;
    // Connected before run, so that a signal sent during opening is not missed.
    QObject::connect(&browser, &Browser::started, [&] { started = true; });
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Holiday", "D:\\Pets"}));
        EXPECT_EQ(b.folderList, (QStringList{"D:\\Holiday", "D:\\Pets"}));
        EXPECT_EQ(b.control<QComboBox>(Browser::IDC_FOLDER)->currentText(), "D:\\Pets");
        EXPECT_EQ(rows(b), QStringList{"cat.jpg"});
        EXPECT_EQ(b.pictures().current(), 0);
        for (int id : kPictureButtons)
            EXPECT_TRUE(enabled(b, id)) << id;
        EXPECT_TRUE(enabled(b, Browser::IDC_EDIT));
        EXPECT_EQ(b.windowTitle(),
                  "All Pictures - current filter: jpg,gif,bmp,png     F1 - help    F2 - release "
                  "info    F4 - resize all pictures    F5 - get digital camera information");
        EXPECT_TRUE(pageText(b).contains("File: <font color=\"black\">cat.jpg</b>"));
        EXPECT_TRUE(pageText(b).contains("Resolution: <font color=\"black\">64 x 48</b>"));
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\");
        // Delivers at once whatever is queued for the browser, so the check of started does not
        // depend on when the event loop next gets to it.
        QCoreApplication::sendPostedEvents(&b);
        EXPECT_TRUE(started);
    });
}

TEST_F(BrowserCollectionTest, SavedFoldersAreTestedAgainAndKeptAsHandedIn) {
    pictures("D:\\One", {"1.jpg"});
    pictures("D:\\Three", {"3.jpg"});
    Browser browser(storedSettings, knownDrives);
    EXPECT_FALSE(browser.AddSavedFolders({}));
    // One folder out of three does not exist, and the call still succeeds; the empty list above is
    // refused. The box then drops D:\Gone but keeps the order handed in, D:\Three before D:\One,
    // while folderList keeps all three.
    EXPECT_TRUE(browser.AddSavedFolders({"D:\\Three", "D:\\Gone", "D:\\One"}));
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Three", "D:\\One"}));
        EXPECT_EQ(folderEntries(b).size(), 2);
        EXPECT_EQ(b.folderList, (QStringList{"D:\\Three", "D:\\Gone", "D:\\One"}));
        EXPECT_EQ(rows(b), QStringList{"3.jpg"});
    });
}

TEST_F(BrowserCollectionTest, NewDriveIsOfferedAndNoLeavesTheCollectionEmpty) {
    pictures("D:\\Card", {"1.jpg"});
    for (int answer : {IDNO, IDYES}) {
        knownDrives.clear();
        knownDrives.merge({"E:\\", "D:\\", "E:\\"});
        Browser browser(storedSettings, knownDrives);
        browser.newDrive = true;
        // The answer has to be in place before run, since the question comes up while the browser
        // opens.
        ModalScript::answerMessage(answer);
        ModalScript::clearRecords();
        run(browser, [&](Browser& b) {
            // A failed ASSERT leaves only this lambda, which is enough to keep messages()[0] from
            // being read when there is no message.
            ASSERT_EQ(ModalScript::messages().size(), 1u);
            EXPECT_EQ(ModalScript::messages()[0].text,
                      "Do you want to search for pictures on D:\\?    ");
            if (answer == IDNO) {
                EXPECT_EQ(folderEntries(b).size(), 0);
                EXPECT_EQ(b.pictures().current(), -1);
                EXPECT_FALSE(enabled(b, Browser::IDC_FOLDER));
                for (int id : kPictureButtons)
                    EXPECT_FALSE(enabled(b, id)) << id;
                EXPECT_TRUE(enabled(b, Browser::IDC_SHARE));
                EXPECT_TRUE(enabled(b, Browser::IDC_MANAGE));
                EXPECT_TRUE(pageText(b).contains("File: <font color=\"black\"></b>"));
            } else {
                EXPECT_EQ(folderEntries(b), QStringList{"D:\\Card"});
                EXPECT_EQ(b.GetViewerSettings().folder, "D:\\");
            }
        });
    }
}

TEST_F(BrowserCollectionTest, WithoutVarnIniTheWholeOfDriveCIsSearchedQuietly) {
    QFile::remove(linuxPath("C:\\Program Files\\Orvane\\Albums\\varn.ini"));
    pictures("C:\\My Documents\\Summer", {"beach.jpg"});
    pictures("C:\\WINDOWS\\Web", {"wall.jpg"});
    Browser browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        settings.folder = "D:\\Ignored\\";
        browser.SetViewerSettings(settings);
    }
    run(browser, [&](Browser& b) {
        EXPECT_EQ(b.GetViewerSettings().folder, "C:\\");
        EXPECT_EQ(folderEntries(b), QStringList{"C:\\My Documents\\Summer"});
    });

    // A search root with a trailing backslash loses it; nothing found says nothing.
    writeVarnIni("Folder:D:\\Empty\\");
    folder("D:\\Empty");
    Browser empty(storedSettings, knownDrives);
    run(empty, [&](Browser& b) {
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\Empty");
        EXPECT_EQ(folderEntries(b).size(), 0);
    });
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The browser reads the stored settings only through the store it was handed,
// and at the moments it always did: the filter's type list when it is made,
// the search root when the collection is searched, after the main window
// handed its settings in.
TEST_F(BrowserCollectionTest, StoredSettingsAreReadWhenTheyAreNeeded) {
    pictures("D:\\Late", {"l.jpg"});
    pictures("D:\\Early", {"e.jpg"});
    StoredSettingsFake store;
    store.stored = ViewerSettings();
    store.stored->filter = "JPG";
    store.stored->folder = "D:\\Early";
    Browser browser(store, knownDrives);
    EXPECT_EQ(browser.pictureFilter().GetTypeList(), "jpg");
    EXPECT_EQ(store.loads, 1);
    // Changing both fields after construction shows which load each value comes from. The second
    // load brings the root D:\Late, but the type list stays "jpg" from the first load although
    // "jpg,png" is stored by now.
    store.stored->folder = "D:\\Late";
    store.stored->filter = "jpg,png";
    run(browser, [&](Browser& b) {
        EXPECT_EQ(store.loads, 2);
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\Late");
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Late"});
        EXPECT_EQ(b.pictureFilter().GetTypeList(), "jpg");
    });
    EXPECT_EQ(store.saves, 0);
}

TEST_F(BrowserCollectionTest, SearchesOfAChosenFolder) {
    pictures("D:\\Trip", {"t.jpg"});
    pictures("D:\\Other", {"o.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ModalScript::clearRecords();
        // An empty answer stands for a picker closed without a choice; both folders of the opening
        // search must still be listed afterwards.
        ModalScript::answerPicker({});
        b.SearchChosenFolder();
        EXPECT_EQ(ModalScript::pickers().at(0).title, "Select Drive or Folder To Process...");
        EXPECT_EQ(folderEntries(b).size(), 2);

        ModalScript::answerPicker({"D:\\Trip"});
        b.SearchChosenFolder();
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\Trip");
        EXPECT_EQ(rows(b), QStringList{"t.jpg"});

        folder("D:\\Nothing");
        // Goes ahead of a step that is meant to leave a message, which messages.last() then reads.
        messages.expect();
        ModalScript::answerPicker({"D:\\Nothing"});
        b.SearchChosenFolder();
        EXPECT_EQ(messages.last(), "No pictures were found. Please change your filters.");
        // A search without a result does not move the root: it stays at D:\Trip from the search
        // before, while the selection and the current picture both drop to -1.
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\Trip");
        EXPECT_EQ(b.control<QComboBox>(Browser::IDC_FOLDER)->currentIndex(), -1);
        EXPECT_EQ(b.pictures().current(), -1);
        EXPECT_FALSE(enabled(b, Browser::IDC_VIEW));
    });
}

TEST_F(BrowserCollectionTest, FilterChangeSearchesTheWholeDriveOfTheRoot) {
    pictures("D:\\Trip", {"t.jpg"});
    pictures("D:\\Other", {"o.jpg"});
    // The narrow root keeps D:\Other out of the opening search. It can therefore only appear later
    // if the rebuild widens the root from D:\Trip to D:\.
    writeVarnIni("Folder:D:\\Trip");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
        b.RebuildCollectionAfterFilterChange();
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Other", "D:\\Trip"}));
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\");
        EXPECT_EQ(b.pictures().current(), 0);
    });
}

TEST_F(BrowserCollectionTest, SavedListAfterAFilterChangeAndDestinationFolders) {
    pictures("D:\\A", {"a.jpg"});
    pictures("D:\\B", {"b.jpg"});
    pictures("D:\\New", {"n.jpg"});
    ASSERT_TRUE(viewlist::write({"D:\\B", "", "D:\\Gone", "D:\\A"}).ok());
    Browser browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        // Puts the saved list in use, so the rebuild takes its folders from the lines written
        // above instead of searching the drive; D:\New holds a picture but is not listed.
        settings.view = "Yes";
        browser.SetViewerSettings(settings);
    }
    browser.AddSavedFolders({"D:\\A"});
    run(browser, [&](Browser& b) {
        b.RebuildCollectionAfterFilterChange();
        // Only lines that hold pictures; the empty line never becomes an entry here.
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\B", "D:\\A"}));
        // folderList still has what AddSavedFolders was given, so the rebuild fills the box
        // without touching it.
        EXPECT_EQ(b.folderList, QStringList{"D:\\A"});

        // A destination already listed is selected; a new one is added last;
        // with the saved list in use it also goes first in view.ini.
        b.AdoptDestinationFolder("D:\\A", FolderBoxRefill::Kept);
        EXPECT_EQ(b.control<QComboBox>(Browser::IDC_FOLDER)->currentText(), "D:\\A");
        b.AdoptDestinationFolder("D:\\New", FolderBoxRefill::Kept);
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\B", "D:\\A", "D:\\New"}));
        EXPECT_EQ(b.GetViewerSettings().bookmark, "D:\\New");
        EXPECT_EQ(rows(b), QStringList{"n.jpg"});
        EXPECT_EQ(viewlist::read()->first(), "D:\\New");
        // Four lines were written at the start, and each adoption put one more in front, even that
        // of D:\A, which was already there: D:\New, D:\A, D:\B, the empty line, D:\Gone, D:\A.
        EXPECT_EQ(viewlist::read()->size(), 6);

        // Reloading takes every line as it stands, the empty one too.
        b.AddFolderToViewList("D:\\A", FolderBoxRefill::FromViewList);
        EXPECT_EQ(folderEntries(b),
                  (QStringList{"D:\\A", "D:\\New", "D:\\A", "D:\\B", "", "D:\\Gone", "D:\\A"}));
        EXPECT_EQ(folderEntries(b).size(), 7);
        // Counted from 0 in the list above. The lookup is case-sensitive, so the same folder in
        // lower case gives -1.
        EXPECT_EQ(b.FindFolderInCombo("D:\\B"), 3);
        EXPECT_EQ(b.FindFolderInCombo("d:\\b"), -1);

        // The empty entry shows nothing, and nothing acts on the rows it replaced.
        b.control<QComboBox>(Browser::IDC_FOLDER)->setCurrentIndex(4);
        b.OnSelchangeFolder();
        EXPECT_TRUE(rows(b).isEmpty());
        EXPECT_EQ(b.pictures().current(), -1);
        EXPECT_FALSE(enabled(b, Browser::IDC_DELETE));
        messages.expect();
        b.OnDelete();
        EXPECT_EQ(messages.last(), "Please select a picture first.");
    });
}

} // namespace
