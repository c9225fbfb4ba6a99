#include "AlbumKeys.h"

#include "TestMachine.h"

namespace {

AlbumValues read(std::initializer_list<const char*> lines) {
    AlbumValues values;
    for (const char* line : lines)
        ReadAlbumLine(QString::fromUtf8(line), &values);
    return values;
}

} // namespace

// Every key the builder writes is read back by the same row.
TEST(AlbumKeysTest, EachKeyReadsBackWhatItsLineWrote) {
    struct Case {
        AlbumKey key;
        const char* text;
    } cases[] = {
        {AlbumKey::Title, "AlbumTitle:"},
        {AlbumKey::Color, "Color:"},
        {AlbumKey::Effects, "Effects:"},
        {AlbumKey::Screensaver, "Screensaver:"},
        {AlbumKey::AutoPlay, "AutoPlay:"},
        {AlbumKey::Duration, "Duration:"},
        {AlbumKey::Music, "Music:"},
        {AlbumKey::Font, "Font:"},
        {AlbumKey::FontSize, "FontSize:"},
        {AlbumKey::FontColor, "FontColor:"},
        {AlbumKey::FontBackground, "FontBackground:"},
        {AlbumKey::Bold, "Bold:"},
        {AlbumKey::Italic, "Italic:"},
        {AlbumKey::Underline, "Underline:"},
        {AlbumKey::Caption, "Caption:"},
        {AlbumKey::Picture, "Picture:"},
        {AlbumKey::File, "File:"},
        {AlbumKey::Width, "Width:"},
        {AlbumKey::Height, "Height:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumLine(c.key, QStringLiteral("v")), QLatin1String(c.text) + u'v') << c.text;
    const AlbumValues values =
        read({"AlbumTitle:Trip", "Music:C:\\m.mid", "Caption:Sea", "Picture:C:\\a.jpg",
              "File:a.jpg", "Width:40", "Height:30", "Bold:Yes"});
    EXPECT_EQ(values.title, QStringLiteral("Trip"));
    EXPECT_EQ(values.music, QStringLiteral("C:\\m.mid"));
    EXPECT_EQ(values.captions, QStringList{"Sea"});
    EXPECT_EQ(values.pictures, QStringList{"C:\\a.jpg"});
    EXPECT_EQ(values.files, QStringList{"a.jpg"});
    EXPECT_EQ(values.widths, QStringList{"40"});
    EXPECT_EQ(values.heights, QStringList{"30"});
    EXPECT_TRUE(values.style.bold);
    EXPECT_EQ(AlbumYesNo(true), QStringLiteral("Yes"));
    EXPECT_EQ(AlbumYesNo(false), QStringLiteral("No"));
}

// A hand-made or hostile file gives no value a page could not carry.
TEST(AlbumKeysTest, ValuesAreBoundedWhereTheyEnter) {
    struct Case {
        const char* line;
        bool (*check)(const AlbumValues&);
    } cases[] = {
        {"Screensaver:YES", [](const AlbumValues& a) { return a.screensaver; }},
        {"Screensaver:No", [](const AlbumValues& a) { return !a.screensaver; }},
        {"AutoPlay:yes", [](const AlbumValues& a) { return !a.autoPlay; }},
        {"Duration:7", [](const AlbumValues& a) { return a.duration == 7; }},
        {"Duration: 4", [](const AlbumValues& a) { return a.duration == 4; }},
        {"Duration:-1", [](const AlbumValues& a) { return a.duration == -1; }},
        {"Duration:", [](const AlbumValues& a) { return !a.duration; }},
        {"Duration:abc", [](const AlbumValues& a) { return a.duration == 0; }},
        {"Duration:1001", [](const AlbumValues& a) { return !a.duration; }},
        {"Duration:99999999999", [](const AlbumValues& a) { return !a.duration; }},
        {"Color:navy", [](const AlbumValues& a) { return a.color == u"navy"; }},
        {"Color:red\" onload=\"x", [](const AlbumValues& a) { return a.color == u"white"; }},
        {"Effects:Box Out Effect",
         [](const AlbumValues& a) {
             return a.effectNumber == 1 && a.effectName == u"Box Out Effect";
         }},
        {"Effects:Fade Effect",
         [](const AlbumValues& a) {
             return a.effectNumber == 23 && a.effectName == u"No Album Effects";
         }},
        {"Font:Times New Roman",
         [](const AlbumValues& a) { return a.style.font == u"Times New Roman"; }},
        {"Font:x');alert(1);//", [](const AlbumValues& a) { return a.style.font == u"Arial"; }},
        {"FontSize:99", [](const AlbumValues& a) { return a.style.size == u"4"; }},
        {"FontColor:#FF0000", [](const AlbumValues& a) { return a.style.color == u"#FF0000"; }},
        {"FontBackground:</style>",
         [](const AlbumValues& a) { return a.style.background == u"white"; }},
        {"File:", [](const AlbumValues& a) { return a.files.isEmpty(); }},
        {"Other:x", [](const AlbumValues& a) { return a.captions.isEmpty() && a.title.isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(c.check(read({c.line})));
    }
}

using AlbumKeysFileTest = MachineTest;

TEST_F(AlbumKeysFileTest, AFileIsReadByTheSameRowsAndAMissingOneNotAtAll) {
    const QString path =
        writeFile(QStringLiteral("C:\\p.paf"), "AlbumTitle:A\r\nFontSize:6\r\nCaption:\r\n");
    const auto values = ReadAlbumValues(path);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->title, QStringLiteral("A"));
    EXPECT_EQ(values->style.size, QStringLiteral("6"));
    EXPECT_EQ(values->captions, QStringList{QString()});
    EXPECT_FALSE(ReadAlbumValues(QStringLiteral("C:\\missing.paf")).has_value());
}
