/*
 * Checks what happens to the browser's picture list after an edit session. Each test puts pictures
 * on D:, queues session results and installs a lambda as the browser's editPicture, which notes
 * the path, may change files, and returns the next result. All of this must be in place before run
 * starts and Edit is clicked. A plain save updates one row, a save under another name refills the
 * list, and a result with a next path starts another session.
 */
#include "PictureBrowserFixture.h"

namespace browsertest {
namespace {

// The browser's side of an edit session: the session itself is a stand-in
// that changes files as the editor would and hands back its result.
class BrowserEditing : public PictureBrowserTest {
protected:
    QStringList edited;
    std::vector<EditSessionResult> results;

    void standIn(Browser& browser, std::function<void(const QString&)> onEdit = {}) {
        browser.editPicture = [this, onEdit](const QString& path) {
            edited << path;
            if (onEdit)
                onEdit(path);
            // Results are handed out first in, first out. Once the queue is empty, a default
            // result is returned, so an unplanned extra session shows up in edited without ending
            // the test.
            EditSessionResult result = results.empty() ? EditSessionResult() : results.front();
            if (!results.empty())
                results.erase(results.begin());
            return result;
        };
    }
    static EditSessionResult saved(const QString& saveAsPath = QString()) {
        EditSessionResult result;
        result.opened = true;
        result.result = IDOK;
        result.saved = true;
        result.saveAsPath = saveAsPath;
        return result;
    }
    static QString column(Browser& browser, int row, int column) {
        return browser.control<PictureListWidget>(Browser::IDC_PICTURES)
            ->topLevelItem(row)
            ->text(column);
    }
};

TEST_F(BrowserEditing, ASaveOverThePictureUpdatesItsRow) {
    pictures("D:\\P", {"a.jpg", "b.jpg"});
    Browser browser(storedSettings, knownDrives);
    results = {saved()};
    // The file grows to 3000 bytes during the session, and 3000 / 1024 cut to a whole number gives
    // the 2KB expected in the size column.
    standIn(browser, [this](const QString& path) { writeFile(path, QByteArray(3000, 'x')); });
    run(browser, [&](Browser& b) {
        b.SelectNext(RowStep::One);
        ASSERT_EQ(b.pictures().current(), 1);
        b.clickControl(Browser::IDC_EDIT);
        EXPECT_EQ(edited, QStringList{"D:\\P\\b.jpg"});
        EXPECT_EQ(column(b, 1, 0), "b.jpg");
        EXPECT_EQ(column(b, 1, 2), "2KB");
        EXPECT_EQ(b.pictures().current(), 1);
        b.OnCancel();
    });
}

TEST_F(BrowserEditing, ASavedPictureThatIsGoneLeavesNoBlankRow) {
    // Another program took the picture between the save and the list's update.
    pictures("D:\\P", {"a.jpg", "b.jpg"});
    Browser browser(storedSettings, knownDrives);
    results = {saved()};
    // Deleting inside the session puts the loss before the browser's update: the result still says
    // saved, but there is no file left to describe, so the row has to go.
    standIn(browser, [](const QString& path) { ASSERT_TRUE(host::files::deleteFile(path).ok()); });
    run(browser, [&](Browser& b) {
        b.SelectNext(RowStep::One);
        b.clickControl(Browser::IDC_EDIT);
        EXPECT_EQ(rows(b), QStringList{"a.jpg"});
        b.OnCancel();
    });
}

TEST_F(BrowserEditing, ASaveAsFillsTheListAgain) {
    pictures("D:\\P", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    results = {saved("D:\\P\\a copy.jpg")};
    standIn(browser, [this](const QString&) { pictures("D:\\P", {"a copy.jpg"}); });
    run(browser, [&](Browser& b) {
        b.clickControl(Browser::IDC_EDIT);
        // The copy sorts ahead of the original, which a row merely added at the end would not
        // show.
        EXPECT_EQ(rows(b), (QStringList{"a copy.jpg", "a.jpg"}));
        b.OnCancel();
    });
}

TEST_F(BrowserEditing, APictureOpenedInTheEditorIsEditedNext) {
    pictures("D:\\P", {"a.jpg", "b.jpg", "c.jpg"});
    Browser browser(storedSettings, knownDrives);
    EditSessionResult opened;
    opened.opened = true;
    opened.nextPicturePath = "D:\\P\\c.jpg";
    EditSessionResult openedAgain = opened;
    openedAgain.nextPicturePath = "D:\\P\\b.jpg";
    // The chained sessions' saves change nothing in the list.
    results = {opened, openedAgain, saved()};
    standIn(browser);
    run(browser, [&](Browser& b) {
        b.clickControl(Browser::IDC_EDIT);
        EXPECT_EQ(edited, (QStringList{"D:\\P\\a.jpg", "D:\\P\\c.jpg", "D:\\P\\b.jpg"}));
        EXPECT_EQ(rows(b), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        b.OnCancel();
    });
}

} // namespace
} // namespace browsertest
