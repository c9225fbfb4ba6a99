/*
 * Checks the caption text options on their way through an options file and onto the preview page.
 * The file tests write or place a file on the test machine and read it back into a CaptionStyle,
 * while the page test needs no machine and compares the HTML built from a style.
 * DefaultTextOptions is the common starting point, so a test changes just the fields it is about.
 */
#include "TextOptions.h"

#include "TestMachine.h"

namespace {

class TextOptionsTest : public MachineTest {};

TEST_F(TextOptionsTest, WrittenInOrderAndReadBack) {
    CaptionStyle style = DefaultTextOptions();
    style.bold = true;
    style.underline = true;
    const QString path = QStringLiteral("C:\\options.ini");
    ASSERT_TRUE(WriteTextOptions(path, style).ok());
    EXPECT_EQ(readFile(path), QByteArray("Font:Arial\r\nSize:4\r\nColor:white\r\nBackground:black"
                                         "\r\nBold:Yes\r\nItalic:No\r\nUnderline:Yes\r\n"));
    CaptionStyle read;
    ASSERT_TRUE(ReadTextOptions(path, &read));
    EXPECT_EQ(read, style);
}

TEST_F(TextOptionsTest, MissingKeysAndValuesThatAreNoChoicesKeepTheReadersValues) {
    const QString path = writeFile(QStringLiteral("C:\\options.ini"),
                                   "Size:1\r\nColor:black\r\nFont:<b>\r\nBackground:#fff\r\n");
    // Size and Color in the file are valid choices and replace the defaults 4 and white. Font and
    // Background are not, so Arial and black stay as set here.
    CaptionStyle read = DefaultTextOptions();
    ASSERT_TRUE(ReadTextOptions(path, &read));
    EXPECT_EQ(read.size, QStringLiteral("1"));
    EXPECT_EQ(read.color, QStringLiteral("black"));
    EXPECT_EQ(read.font, QStringLiteral("Arial"));
    EXPECT_EQ(read.background, QStringLiteral("black"));
    // No such file was written, and the reader reports that by returning false.
    EXPECT_FALSE(ReadTextOptions(QStringLiteral("C:\\none.ini"), &read));
}

TEST(TextOptionsPageTest, ThePreviewCarriesTheStyleAndTheAlbumsNote) {
    CaptionStyle style = DefaultTextOptions();
    style.italic = true;
    EXPECT_EQ(TextOptionsPreviewPage(style, false),
              QStringLiteral("<html><head><title>2005</title></head><body bgcolor=\"black\" "
                             "text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
                             "scroll=\"no\" oncontextmenu=\"return false\"><center><font "
                             "color=\"white\" size=\"4\" face=\"Arial\"><i>Preview</i></font><br>"
                             "</center></body></html>"));
    EXPECT_TRUE(TextOptionsPreviewPage(style, true)
                    .contains(QStringLiteral("<font color=\"white\" size=\"1\" face=\"Verdana\">"
                                             "<b>Text will be scaled to fit Album's Preview "
                                             "Window</b></font></center>")));
}

} // namespace
