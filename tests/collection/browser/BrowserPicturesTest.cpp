/*
 * Checks the browser's list of picture rows against folders written to the test machine. listed()
 * writes the files, lists the folder with a matcher that takes everything, and hands the list
 * over, so row i is i.jpg in these tests. Listing leaves no row current, which is why the tests
 * that step or remove call setCurrent() first.
 */
#include "BrowserPictures.h"

#include "TestMachine.h"

#include <gtest/gtest.h>

namespace {

class BrowserPicturesTest : public MachineTest {
protected:
    // A folder of `count` pictures named 0.jpg, 1.jpg, ..., listed.
    BrowserPictures listed(int count, const QString& folder = QStringLiteral("C:\\P")) {
        for (int i = 0; i < count; ++i)
            writeFile(folder + QStringLiteral("\\%1.jpg").arg(i), "x");
        BrowserPictures pictures;
        // This can't be an ASSERT, which needs a function returning void; after a failed listing
        // the caller's own checks still run.
        EXPECT_TRUE(pictures.list(folder, everything));
        return pictures;
    }
    const PictureMatcher everything = [](const QString&, const host::files::FolderEntry&) {
        return true;
    };
};

TEST_F(BrowserPicturesTest, TheCountAndThePathsAreTheRows) {
    BrowserPictures pictures = listed(3);
    EXPECT_EQ(pictures.count(), 3);
    EXPECT_EQ(pictures.current(), -1) << "nothing is current until the window says so";
    EXPECT_EQ(pictures.pathOf(2), "C:\\P\\2.jpg");
    // The index just past the end and -1 both give an empty path, so callers may ask without
    // checking the range.
    EXPECT_EQ(pictures.pathOf(3), QString());
    EXPECT_EQ(pictures.pathOf(-1), QString());
    EXPECT_EQ(pictures.paths(), (QStringList{"C:\\P\\0.jpg", "C:\\P\\1.jpg", "C:\\P\\2.jpg"}));
    // The same object still holds three rows here, so a failed listing has to drop the old ones
    // too.
    EXPECT_FALSE(pictures.list(QStringLiteral("C:\\Gone"), everything));
    EXPECT_TRUE(pictures.isEmpty()) << "a folder that cannot be listed shows no rows";
    EXPECT_EQ(pictures.currentPath(), QString());
}

// Deleting the current picture leaves the one before it current, the first
// when the first went, none when none is left.
TEST_F(BrowserPicturesTest, RemovingTheCurrentRow) {
    struct Case {
        int count;
        int current;
        int currentAfter;
        const char* pathAfter;
    } cases[] = {
        {3, 1, 0, "0.jpg"},
        {3, 0, 0, "1.jpg"},
        {3, 2, 1, "1.jpg"},
        {1, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Both numbers go into the name because current 0 occurs twice: in a shared folder the
        // one-picture case would find three files.
        const QString folder = QStringLiteral("C:\\P%1-%2").arg(c.count).arg(c.current);
        BrowserPictures pictures = listed(c.count, folder);
        pictures.setCurrent(c.current);
        pictures.removeCurrent();
        EXPECT_EQ(pictures.count(), c.count - 1);
        EXPECT_EQ(pictures.current(), c.currentAfter);
        EXPECT_EQ(pictures.currentPath(),
                  *c.pathAfter ? folder + u'\\' + QLatin1String(c.pathAfter) : QString());
    }
}

// A step is taken while a row follows (or precedes) the current one; the
// thumbnails never ask for two where only one is left.
TEST_F(BrowserPicturesTest, SteppingStopsAtTheEnds) {
    BrowserPictures pictures = listed(4);
    pictures.setCurrent(0);
    // From row 0 of 4 the moves give: back refused, +2 to 2, +1 to 3, forward refused, -2 to 1. A
    // refused step leaves the current row alone.
    EXPECT_FALSE(pictures.stepBack(1));
    EXPECT_TRUE(pictures.stepForward(2));
    EXPECT_EQ(pictures.current(), 2);
    EXPECT_TRUE(pictures.stepForward(1));
    EXPECT_FALSE(pictures.stepForward(1));
    EXPECT_EQ(pictures.current(), 3);
    EXPECT_TRUE(pictures.stepBack(2));
    EXPECT_EQ(pictures.current(), 1);
}

TEST_F(BrowserPicturesTest, AnEditedRowTakesItsNewDateAndSize) {
    BrowserPictures pictures = listed(2);
    pictures.update(1, {"1.jpg", "07/04/2005", "2KB"});
    // Row 5 does not exist in a list of two; the update must be dropped and not add a row.
    pictures.update(5, {"x.jpg", "", ""});
    EXPECT_EQ(pictures.rows()[1], (PictureRow{"1.jpg", "07/04/2005", "2KB"}));
    EXPECT_EQ(pictures.count(), 2);
}

} // namespace
