/*
 * Checks which paths count as pictures by their ending alone: .png, .jpg, .gif or .bmp in any
 * case.
 */
#include "PictureNames.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureNamesTest, PictureFileNameNeedsOneOfTheFourExtensions) {
    struct Case {
        const char* path;
        bool picture;
    };
    // The dot is required, a bare ".jpg" is enough, and a blank after the extension spoils the
    // match.
    const Case cases[] = {
        {"C:\\Pics\\a.PNG", true},
        {"C:\\Pics\\a.jpg", true},
        {"C:\\Pics\\a.Gif", true},
        {"C:\\Pics\\a.bmp", true},
        {"C:\\Pics\\a.jpeg", false},
        {"C:\\Pics\\a.tif", false},
        {"C:\\Pics\\ajpg", false},
        {".jpg", true},
        {"jpg", false},
        {"C:\\Pics\\a.jpg ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPictureFileName(QString::fromLatin1(c.path)), c.picture) << c.path;
}

} // namespace
