/*
 * Checks the helpers that cut a path into file name and folder, the aspect ratio, and the
 * splitting of a recipient list. The path helpers go by a dot near the end of the text, not by
 * asking the disk.
 */
#include "PathParts.h"

#include "CRecipientList.h"

#include <gtest/gtest.h>

TEST(PathPartsTest, FileNamePart) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Pics\\cat.jpg", "cat.jpg"},
        {"C:\\Pics\\cat.jpeg", ""},
        {"C:\\Pics\\a.b", "a.b"},
        {"C:\\Pics\\", ""},
        {"", ""},
        {"cat.jpg", "cat.jpg"},
        {"a.b", "a.b"},
        {"C:\\Pics\\photojpg", ""},
        {"C:\\Pics\\x.gi", "x.gi"},
    };
    // The names that come back have a dot among their last four characters: x.gi does, cat.jpeg
    // does not and gives an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(GetFileNamePart(QString::fromUtf8(c.path)).toStdString(), c.name) << c.path;
}

TEST(PathPartsTest, FolderPart) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Pics\\cat.jpg", "C:\\Pics\\"},
        {"C:\\Pics\\cat.jpeg", "C:\\Pics\\cat.jpeg"},
        {"C:\\Pics", "C:\\Pics"},
        {"C:\\", "C:\\"},
        {"", ""},
        {"cat.jpg", ""},
        {"D:\\a.jpg", "D:\\"},
    };
    // Where no file name is recognised the whole path comes back, as with cat.jpeg.
    for (const Case& c : cases)
        EXPECT_EQ(GetFolderPart(QString::fromUtf8(c.path)).toStdString(), c.folder) << c.path;
}

TEST(PathPartsTest, AspectRatio) {
    // The second argument is divided by the first.
    EXPECT_DOUBLE_EQ(CalcAspectRatio(600, 800), 800.0 / 600.0);
    EXPECT_DOUBLE_EQ(CalcAspectRatio(3000, 2000), 2000.0 / 3000.0);
}

TEST(PathPartsTest, RecipientPieces) {
    struct Case {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"a@x.org;b@y.org", {"a@x.org", "b@y.org"}},
        {"a@x.org;", {"a@x.org", ""}},
        {";;", {"", "", ""}},
        {"", {}},
        {" a ; b", {" a ", " b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRecipientList(QString::fromUtf8(c.text)).addresses(), c.pieces) << c.text;
}
