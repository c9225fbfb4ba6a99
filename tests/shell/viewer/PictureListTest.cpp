/*
 * Checks which files of a folder are listed as pictures and in what order, and a few texts shown
 * around them. The listing tests write files to the test machine's disk and call
 * ListFolderPictures with a filter model; the others pass plain values to free functions.
 */
#include "PictureList.h"

#include "CPictureFilter.h"
#include "PicturePages.h"
#include "TestMachine.h"

#include <gtest/gtest.h>

namespace {

class PictureListing : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        for (const char* name :
             {"b.png", "a.jpg", "c.txt", "C.GIF", "photojpg", "d.jpeg", "e.jpg.txt", "f.Jpg"})
            writeFile(QStringLiteral("C:\\Pics\\") + QLatin1String(name), "x");
        // Writing a file inside it makes folder.jpg a folder, whose name alone must not get it
        // listed.
        writeFile(QStringLiteral("C:\\Pics\\folder.jpg\\inside.jpg"), "x");
    }

    QStringList list(const QString& folder, const QString& typeFilter) {
        CPictureFilter filter(storedSettings);
        // A failed listing becomes the single entry "failed", so a comparison cannot take it for
        // an empty folder.
        return ListFolderPictures(folder, typeFilter, filter).value_or(QStringList{"failed"});
    }

    ViewerSettingsFile storedSettings;
};

TEST_F(PictureListing, TypeFilterOrTheFilterModelsListChoosesTheFiles) {
    // The order ignores case: C.GIF stands between a.jpg and f.Jpg, although plain character codes
    // would put it first.
    EXPECT_EQ(list(QStringLiteral("C:\\Pics"), QStringLiteral("jpg,gif")),
              (QStringList{"C:\\Pics\\a.jpg", "C:\\Pics\\C.GIF", "C:\\Pics\\f.Jpg"}));
    // An empty type filter leaves the choice to the filter model, which takes b.png as well. The
    // trailing backslash must not be doubled in the paths.
    EXPECT_EQ(
        list(QStringLiteral("C:\\Pics\\"), QString()),
        (QStringList{"C:\\Pics\\a.jpg", "C:\\Pics\\b.png", "C:\\Pics\\C.GIF", "C:\\Pics\\f.Jpg"}));
    EXPECT_EQ(list(QStringLiteral("C:\\Pics"), QStringLiteral("png")),
              (QStringList{"C:\\Pics\\b.png"}));
}

TEST_F(PictureListing, DriveRootListsItsOwnFilesOnly) {
    writeFile(QStringLiteral("C:\\top.jpg"), "x");
    EXPECT_EQ(list(QStringLiteral("C:\\"), QString()), (QStringList{"C:\\top.jpg"}));
}

TEST_F(PictureListing, FolderThatCannotBeListedGivesNothing) {
    CPictureFilter filter(storedSettings);
    EXPECT_FALSE(ListFolderPictures(QStringLiteral("C:\\Missing"), QString(), filter));
}

TEST_F(PictureListing, FilterModelTestsApply) {
    // Written before list() builds its filter. Of the four pictures found above, the name test
    // leaves b.png.
    writeFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\search.ini"),
              "Name:Yes\r\nFileName:b.\r\n");
    EXPECT_EQ(list(QStringLiteral("C:\\Pics"), QString()), (QStringList{"C:\\Pics\\b.png"}));
}

TEST(ListedExtension, ComparesTheWholeExtensionAfterTheLastDot) {
    // The rows hold near misses. "pg" is only the tail of a listed type, "a." has an empty
    // extension, and in the last row the last dot belongs to a folder name, so what follows it is
    // not an extension although the type list contains that very text.
    struct Case {
        const char* name;
        const char* types;
        bool listed;
    } cases[] = {
        {"a.jpg", "jpg,gif,bmp,png", true},
        {"a.JPG", "jpg,gif,bmp,png", true},
        {"photojpg", "jpg,gif,bmp,png", false},
        {"a.jpeg", "jpg,gif,bmp,png", false},
        {"a.pg", "jpg,gif,bmp,png", false},
        {"a.png", "jpg,gif", false},
        {"a.", "jpg", false},
        {"a.gif", "", false},
        {"C:\\my.pics\\photo", "pics\\photo,jpg", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasListedExtension(QLatin1String(c.name), QLatin1String(c.types)), c.listed)
            << c.name << " in " << c.types;
    }
}

TEST(PageLabel, CountsFromOne) {
    // The second argument is an index from 0, so 11 is shown as page 12. An empty list gives no
    // text.
    EXPECT_EQ(PageLabelText(12, 0), QStringLiteral("page 1 of 12"));
    EXPECT_EQ(PageLabelText(12, 11), QStringLiteral("page 12 of 12"));
    EXPECT_EQ(PageLabelText(0, 0), QString());
}

TEST(ShortcutsPage, NineShortcutsTheLastEndingTheParagraph) {
    const QString line = QStringLiteral("<font color=\"black\" size=\"2\" face=\"Arial\"><b>%1</b>"
                                        "</font>%2");
    QString expected = QStringLiteral(
        "<html><HEAD><TITLE></TITLE></HEAD><body bgcolor=\"white\" link=\"white\" "
        "vlink=\"white\" alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\">");
    const char* const texts[] = {
        "F2 = Full Screen View",    "F3 = Open From File(s)",  "Delete = Delete Picture",
        "Insert = Paste Clipboard", "F4 = Edit/Print Picture", "F5 = Set Wallpaper",
        "F6 = Slide Show",          "F7 = Find Pictures",      "F8 = Jump To Page",
    };
    for (const char* text : texts) {
        // Comparing pointers is enough to find the ninth text, as the loop walks the same array.
        expected += line.arg(QLatin1String(text),
                             text == texts[8] ? QStringLiteral("<p>") : QStringLiteral("<br>"));
    }
    EXPECT_EQ(ShortcutsPageText().toStdString(), (expected + "</body></html>").toStdString());
}

} // namespace
