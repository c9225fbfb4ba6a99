/*
 * Takes the viewer's settings through varn.ini and back. A ViewerSettings starts with its
 * defaults, Load replaces them with what the file holds, and Save writes the members out as one
 * "Key:value" line each. The tests write the file by hand to check reading, compare its bytes to
 * check saving, and load a second object to check that both agree.
 */
#include "ViewerSettings.h"

#include "CAppFolders.h"
#include "TestMachine.h"

class ViewerSettingsTest : public MachineTest {
protected:
    const QString varnIni = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\varn.ini");
    void SetUp() override {
        MachineTest::SetUp();
        // Constructing this creates the Albums folder that varn.ini is kept in. It comes after the
        // base class has set up the machine, on whose file system the folder is made.
        CAppFolders make;
    }
};

TEST_F(ViewerSettingsTest, MissingFileKeepsTheDefaults) {
    ViewerSettings s;
    // A missing file is reported by the return value, and the members stay usable with their
    // defaults.
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.color, QStringLiteral("black"));
    EXPECT_EQ(s.effects, QStringLiteral("No Album Effects"));
    EXPECT_EQ(s.folder, QStringLiteral("C:\\"));
    EXPECT_EQ(s.bookmark, QString());
    EXPECT_EQ(s.filter, QStringLiteral("jpg,gif,bmp,png"));
    EXPECT_EQ(s.view, QStringLiteral("No"));
}

TEST_F(ViewerSettingsTest, ReadsByTheConvention) {
    writeFile(
        varnIni,
        "Color:navy\r\nFILTER:jpg\r\nFilter:JPG,GIF\r\nFolder:C:\\ \r\nEffects:Wipe Left Effect\r\n"
        "Screensaver:Yes\r\nMusic:x.mid\r\nBookmark:D:\\Trip\r\nView:Yes\r\nColor:red\r\n");
    ViewerSettings s;
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.color, QStringLiteral("red"));      // a key met twice keeps its last value
    EXPECT_EQ(s.filter, QStringLiteral("JPG,GIF")); // taken unchanged
    EXPECT_EQ(s.folder, QStringLiteral("C:\\ "));   // trailing blanks kept
    EXPECT_EQ(s.effects, QStringLiteral("Wipe Left Effect"));
    EXPECT_EQ(s.screensaver, QStringLiteral("Yes"));
    EXPECT_EQ(s.music, QStringLiteral("x.mid"));
    EXPECT_EQ(s.bookmark, QStringLiteral("D:\\Trip"));
    EXPECT_EQ(s.view, QStringLiteral("Yes"));
}

TEST_F(ViewerSettingsTest, SavesEightLinesAndTwiceTheSame) {
    ViewerSettings s;
    s.bookmark = QStringLiteral("D:\\Trip");
    ASSERT_TRUE(s.Save().ok());
    const QByteArray first = readFile(varnIni);
    // The order of the lines is fixed, and an empty value still gets its line, as Music does here.
    EXPECT_EQ(first, QByteArray("Color:black\r\nEffects:No Album Effects\r\nFolder:C:\\\r\n"
                                "Bookmark:D:\\Trip\r\nScreensaver:No\r\nMusic:\r\n"
                                "Filter:jpg,gif,bmp,png\r\nView:No\r\n"));
    // Saving again must replace the file; eight lines added to the old ones would show in the
    // comparison.
    ASSERT_TRUE(s.Save().ok());
    EXPECT_EQ(readFile(varnIni), first);
}

TEST_F(ViewerSettingsTest, ALongFolderIsReadBackWhole) {
    ViewerSettings s;
    // Each of the 150 characters takes three bytes in UTF-8, so the folder is 454 bytes long and
    // the bookmark, with its 204 more, 658.
    s.folder = QStringLiteral("D:\\") + QString(150, QChar(0x5ddd)) + u'\\';
    s.bookmark = s.folder + QString(200, u'b') + QStringLiteral(".jpg");
    ASSERT_TRUE(s.Save().ok());
    ViewerSettings back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.folder, s.folder);
    EXPECT_EQ(back.bookmark, s.bookmark);
    EXPECT_EQ(back.view, QStringLiteral("No"));
}

// A value the file cannot hold is left out alone: a line break in it would
// forge lines, and refusing the whole file lost the session's folder and
// bookmark at every exit. The key keeps its default; the rest is saved.
TEST_F(ViewerSettingsTest, AValueThatCannotBeStoredIsLeftOutAlone) {
    // Pointers to members let one loop put the same bad value into each setting in turn.
    QString ViewerSettings::*const members[] = {&ViewerSettings::folder, &ViewerSettings::bookmark,
                                                &ViewerSettings::music};
    for (QString ViewerSettings::*member : members) {
        ViewerSettings bad;
        bad.color = QStringLiteral("navy");
        bad.bookmark = QStringLiteral("D:\\Trip");
        // Set last, so that it replaces the good bookmark when the bookmark is the member under
        // test. Written as it is, the value would add a line "View:Yes", which the check on view
        // below would see.
        bad.*member = QStringLiteral("D:\\a\nView:Yes");
        ASSERT_TRUE(bad.Save().ok());
        ViewerSettings back;
        ASSERT_TRUE(back.Load());
        EXPECT_EQ(back.*member, ViewerSettings().*member);
        EXPECT_EQ(back.color, QStringLiteral("navy"));
        EXPECT_EQ(back.view, QStringLiteral("No"));
        // In the bookmark's own round it was the value left out, and its default has been checked
        // above.
        if (member != &ViewerSettings::bookmark) {
            EXPECT_EQ(back.bookmark, QStringLiteral("D:\\Trip"));
        }
    }
}

// Every line end an editor writes, and CR CR LF, which once left a CR in
// every value: the values read are whole and clean, and saved again.
TEST_F(ViewerSettingsTest, EveryLineEndReadsAndTheSettingsSaveAgain) {
    for (const char* end : {"\n", "\r\n", "\r", "\r\r\n"}) {
        // The line ends are traced in hex because they would not show as text: "\r\n" appears as
        // 0d0a.
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        QByteArray file;
        for (const char* line :
             {"Color:navy", "Folder:D:\\Photos\\", "Bookmark:D:\\Photos\\Trip", "View:Yes"})
            file += QByteArray(line) + end;
        writeFile(varnIni, file);
        ViewerSettings s;
        ASSERT_TRUE(s.Load());
        EXPECT_EQ(s.color, QStringLiteral("navy"));
        EXPECT_EQ(s.folder, QStringLiteral("D:\\Photos\\"));
        EXPECT_EQ(s.bookmark, QStringLiteral("D:\\Photos\\Trip"));
        EXPECT_EQ(s.view, QStringLiteral("Yes"));
        // A new value makes sure that the second load reads what was just saved, not the file
        // written by hand.
        s.bookmark = QStringLiteral("D:\\Photos\\Later");
        ASSERT_TRUE(s.Save().ok());
        ViewerSettings back;
        ASSERT_TRUE(back.Load());
        EXPECT_EQ(back.bookmark, QStringLiteral("D:\\Photos\\Later"));
    }
}
