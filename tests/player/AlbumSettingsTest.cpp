/*
 * These tests cover the way from an album's text files to its AlbumSettings. Single project lines
 * go through ReadAlbumLine and SettingsFromAlbumValues without touching the disk, which shows how
 * each value is read, limited or replaced by a default. Whole folders go through
 * LoadAlbumSettings, which finds the project by way of album.ini and then checks the names in it
 * against the files really in the folder. Names that lead out of that folder are dropped or make
 * the load fail.
 */
#include "AlbumSettings.h"

#include "TestMachine.h"

namespace {

class AlbumSettingsTest : public MachineTest {
protected:
    const QString folder = QStringLiteral("C:\\Album");
};

// Collects the lines in one fresh AlbumValues and converts that, so a key without a line shows its
// default. No folder is involved, so file and music names come out as written, not checked against
// a disk.
AlbumSettings applied(std::initializer_list<const char*> lines) {
    AlbumValues values;
    for (const char* line : lines)
        ReadAlbumLine(QString::fromUtf8(line), &values);
    return SettingsFromAlbumValues(values);
}

} // namespace

TEST_F(AlbumSettingsTest, LastSettingsLineNamesTheProject) {
    writeFile(folder + "\\album.ini", "Settings:one.paf\r\nOther:x\r\nSettings:two.paf\r\n");
    writeFile(folder + "\\two.paf",
              "AlbumTitle:Beach\r\nFile:a.jpg\r\nCaption:Sea\r\nWidth:800\r\nHeight:600\r\n"
              "File:notes.txt\r\nFile:B.PNG\r\nCaption:\r\nWidth:10\r\nHeight:20\r\n");
    // The files must exist, because a name that the folder does not hold gets no page.
    for (const char* name : {"a.jpg", "notes.txt", "B.PNG"})
        writeFile(folder + u'\\' + QLatin1String(name), "x");
    EXPECT_EQ(ReadAlbumIni(folder), QStringLiteral("two.paf"));
    AlbumSettings s;
    ASSERT_TRUE(LoadAlbumSettings(folder, &s));
    // notes.txt counts among the files but makes no page, as it is no picture. B.PNG does, so the
    // case of the extension does not matter.
    EXPECT_EQ(s.pages, (QStringList{"C:\\Album\\a.jpg", "C:\\Album\\B.PNG"}));
    EXPECT_EQ(s.files.size(), 3);
    EXPECT_EQ(PageCaption(s.captions, 0), QStringLiteral("Sea"));
    // notes.txt brings no Width line, so the widths are 800 and 10. Index 1 is therefore B.PNG,
    // the second page, although it is the third file.
    EXPECT_EQ(PageNumber(s.widths, 1), 10);
    EXPECT_EQ(PageNumber(s.widths, 2), 0); // past the list's end
}

TEST_F(AlbumSettingsTest, NoProjectMeansDefaultsAndNoPage) {
    AlbumSettings s;
    EXPECT_FALSE(LoadAlbumSettings(folder, &s));
    writeFile(folder + "\\album.ini", "Settings:missing.paf");
    EXPECT_FALSE(LoadAlbumSettings(folder, &s));
    // By Windows rules this path ends at the drive's root, where the next line puts a real
    // project, so the load has to refuse the path itself.
    writeFile(folder + "\\album.ini", "Settings:..\\..\\elsewhere.paf");
    writeFile(QStringLiteral("C:\\elsewhere.paf"), "File:a.jpg\r\n");
    EXPECT_FALSE(LoadAlbumSettings(folder, &s));
    // The same settings object went through all three failed loads and must still hold no page and
    // the default colour.
    EXPECT_TRUE(s.pages.isEmpty());
    EXPECT_EQ(s.color, QStringLiteral("white"));
}

TEST_F(AlbumSettingsTest, KeysOfTheProject) {
    struct Case {
        const char* line;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*check)(const AlbumSettings&);
    } cases[] = {
        {"Screensaver:YES", [](const AlbumSettings& s) { return s.screensaver; }},
        {"Screensaver:yes", [](const AlbumSettings& s) { return s.screensaver; }},
        {"AutoPlay:yes", [](const AlbumSettings& s) { return !s.autoPlay; }},
        {"AutoPlay:Yes", [](const AlbumSettings& s) { return s.autoPlay; }},
        {"Duration:7", [](const AlbumSettings& s) { return s.seconds == 10; }},
        {"Duration:-1", [](const AlbumSettings& s) { return s.seconds == 2; }},
        {"Duration:", [](const AlbumSettings& s) { return s.seconds == 3; }},
        {"Duration:99999999999", [](const AlbumSettings& s) { return s.seconds == 3; }},
        {"Color:navy", [](const AlbumSettings& s) { return s.color == u"navy"; }},
        {"Color:red\" onload=\"x", [](const AlbumSettings& s) { return s.color == u"white"; }},
        {"Effects:Box In Effect", [](const AlbumSettings& s) { return s.effectNumber == 0; }},
        {"Effects:Nonsense",
         [](const AlbumSettings& s) {
             // An unknown effect does not keep its name: number and name both change to those of
             // no effect.
             return s.effectNumber == 23 && s.effectName == u"No Album Effects";
         }},
        {"FontSize:7", [](const AlbumSettings& s) { return s.style.size == u"7"; }},
        {"FontSize:99", [](const AlbumSettings& s) { return s.style.size == u"4"; }},
        {"Font:Times New Roman",
         [](const AlbumSettings& s) { return s.style.font == u"Times New Roman"; }},
        {"Font:x');alert(1);//", [](const AlbumSettings& s) { return s.style.font == u"Arial"; }},
        {"FontColor:#FF0000", [](const AlbumSettings& s) { return s.style.color == u"#FF0000"; }},
        {"Bold:Yes", [](const AlbumSettings& s) { return s.style.bold; }},
        {"Italic:yes", [](const AlbumSettings& s) { return !s.style.italic; }},
        {"Music:C:\\Music\\song.mid",
         [](const AlbumSettings& s) { return s.music == u"C:\\Music\\song.mid"; }},
        {"File:", [](const AlbumSettings& s) { return s.files.isEmpty(); }},
    };
    // The rows show rules that differ by key. Screensaver takes yes in either case, AutoPlay and
    // Italic do not take the small yes. A duration of 7 becomes 10 and -1 becomes 2, while an
    // empty one, or one too large for a 32-bit number, gives the default 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(c.check(applied({c.line})));
    }
}

// A file name with a path part would point a page anywhere on the disk,
// and a name the album does not hold names nothing of the album's.
TEST_F(AlbumSettingsTest, PagesAreFilesOfTheAlbumOnly) {
    // x.jpg and e.png exist in the album as well as outside it. A path ending in one of them must
    // be dropped whole, for cutting it down to its last part would wrongly find the album's own
    // file.
    for (const char* name : {"a.jpg", "b.txt", "pic.Bmp", "x.jpg", "e.png"})
        writeFile(folder + u'\\' + QLatin1String(name), "x");
    writeFile(QStringLiteral("C:\\x.jpg"), "x");
    writeFile(QStringLiteral("C:\\Album\\d\\e.png"), "x");
    // Two of the nine names remain, in the order given. b.txt exists but is no picture,
    // missing.jpg is not there, d is a folder, and the others carry a path part.
    EXPECT_EQ(BuildPageList(folder, {"a.jpg", "..\\..\\x.jpg", "c:x.gif", "b.txt", "pic.Bmp",
                                     "d/e.png", "missing.jpg", "d", ".."}),
              (QStringList{"C:\\Album\\a.jpg", "C:\\Album\\pic.Bmp"}));
}

// The music plays from the album's folder whatever path it was added from;
// a value that climbs out of it, or names a file the album does not hold,
// gives an album without music.
TEST_F(AlbumSettingsTest, MusicIsAFileOfTheAlbumOnly) {
    writeFile(folder + "\\a.jpg", "x");
    // This is the one music file in the album, so it is the only name a case can end with. x.wav
    // above exists too, but outside the folder.
    writeFile(folder + "\\song.mid", "x");
    writeFile(QStringLiteral("C:\\My Documents\\x.wav"), "x");
    writeFile(folder + "\\album.ini", "Settings:p.paf");
    struct Case {
        const char* value;
        const char* music;
    } cases[] = {
        {"C:\\WINDOWS\\Media\\song.mid", "song.mid"},
        {"song.mid", "song.mid"},
        {"../../../My Documents/x.wav", ""},
        {"C:\\Album\\..\\..\\My Documents\\x.wav", ""},
        {"C:\\WINDOWS\\Media\\..", ""},
        {"C:\\WINDOWS\\Media\\absent.wav", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeFile(folder + "\\p.paf", QByteArray("File:a.jpg\r\nMusic:") + c.value + "\r\n");
        AlbumSettings s;
        // Music that is refused does not make the load fail. The album opens all the same, with an
        // empty music name.
        ASSERT_TRUE(LoadAlbumSettings(folder, &s));
        // Here the value is cut to its last part and looked up in the folder:
        // C:\WINDOWS\Media\song.mid gives song.mid, and a path ending in two dots gives nothing.
        EXPECT_EQ(s.music, QString::fromUtf8(c.music));
    }
}
