/*
 * Exercises the album project rules: which titles and picture counts are accepted, how a project
 * file is read and written, which pictures a project may hold, what they are called inside an
 * album, and how large the album comes out. Tests that need files go through the MachineTest
 * fixture, whose writeFile puts bytes at a Windows-style path and returns the path that
 * ReadProjectFile or WriteProjectFile then takes. The others work on values in memory, with
 * picture dimensions and file sizes supplied by small lambdas, so no real picture is needed.
 * Reading is expected to be lenient, filling gaps with defaults, while writing refuses the whole
 * project if one value would break the line format.
 */
#include "AlbumProject.h"

#include "TestMachine.h"

#include <QSize>

namespace {

// Adds nothing to MachineTest; it gives the file-based tests a suite name of their own. Tests that
// touch no file use plain TEST and do without the machine.
class AlbumProjectTest : public MachineTest {};

TEST(AlbumTitleTest, RefusesEachOfTheThirtyOneCharactersAndNothingElse) {
    // The backslash and the double quote are escaped here, so each counts as one character towards
    // the 31.
    const QString refused = QStringLiteral("`~@#$%^&*()-+=[{}]\\|:;\"'<,.>?/!");
    // Guards the list itself: a character lost while editing the literal would otherwise just go
    // untested.
    ASSERT_EQ(refused.size(), 31);
    // Each character is placed in the middle of a title, where trimming the ends could not remove
    // it. The character code is printed on failure.
    for (QChar c : refused) {
        EXPECT_FALSE(IsTitleValid(QStringLiteral("My") + c + QStringLiteral("Album")))
            << int(c.unicode());
    }
    // The empty title passes because this check looks at characters only; CheckAlbum is what turns
    // an empty title away. The underscore and the accented letter mark the edge of the refused
    // set, and 50 characters is the longest title CheckAlbum lets through.
    const QString passes[] = {
        QStringLiteral("My Album 2"),
        QStringLiteral("under_score"),
        QStringLiteral("Caf\u00e9"),
        QString(50, u'x'),
        QString(),
    };
    for (const QString& title : passes)
        EXPECT_TRUE(IsTitleValid(title)) << title.toStdString();
    // A title is a line of the project file and names it.
    for (const char16_t control : {u'\n', u'\r', u'\t', u'\x01', u'\x7f'})
        EXPECT_FALSE(IsTitleValid(QStringLiteral("My") + QChar(control) + QStringLiteral("Album")))
            << int(control);
}

// Several rows break two rules at once, and the message expected shows which check comes first. 51
// letters with 1 picture gives the length message, so length comes before the picture count.
TEST(AlbumChecksTest, RunInTheirOrder) {
    struct Case {
        QString title;
        int pictures;
        const char* message; // nullptr: passes
    };
    // Three spaces count as no title, yet 51 spaces are too long, so length is measured on the
    // untrimmed text and before the test for a blank title. The limits are inclusive: 50
    // characters and 2 pictures pass.
    const Case cases[] = {
        {QString(), 5, "Please enter title first."},
        {QString(51, u'a'), 1, "Title is too long. Max size is 50 characters."},
        {QString(50, u'a'), 2, nullptr},
        {QStringLiteral("   "), 5, "Please enter title first."},
        {QString(51, u' '), 5, "Title is too long. Max size is 50 characters."},
        {QStringLiteral("Trip"), 1, "You need to have at least 2 pictures."},
        {QStringLiteral("Trip"), 0, "You need to have at least 2 pictures."},
        {QStringLiteral(" Trip "), 2, nullptr},
    };
    for (const Case& c : cases) {
        // An empty optional means the album may be made; otherwise it carries the same message in
        // two forms.
        const auto failure = CheckAlbum(c.title, c.pictures);
        if (!c.message) {
            EXPECT_FALSE(failure.has_value()) << c.title.toStdString();
            continue;
        }
        // ASSERT rather than EXPECT, since the next lines dereference the optional.
        ASSERT_TRUE(failure.has_value()) << c.title.toStdString();
        EXPECT_EQ(QLatin1String(failure->html), QLatin1String(c.message));
        // The plain form differs from the html one by exactly four trailing spaces.
        EXPECT_EQ(QLatin1String(failure->plain), QLatin1String(c.message) + QStringLiteral("    "));
    }
}

TEST_F(AlbumProjectTest, HandMadeFilesOpenWithTheirGapsFilled) {
    // Each row leaves out or spoils one part of a project file and gives what the reader must put
    // in its place.
    struct Case {
        const char* name;
        QByteArray file;
        int duration;
        int effect;
        QString effectName;
        QStringList captions; // one per picture
    };
    // A duration that is empty or absent reads as -1. A missing or unknown effect becomes number
    // 23, "No Album Effects", while a known name is turned into its number, 22 for "Random Bars
    // Vertical Effect". Captions pair with pictures by position although they come first in the
    // file: with three captions and two pictures the third is dropped, and with one caption the
    // second picture gets an empty one.
    const Case cases[] = {
        {"empty duration",
         "AlbumTitle:A\r\nAutoPlay:Yes\r\nDuration:\r\nPicture:C:\\a.jpg\r\n",
         -1,
         23,
         QStringLiteral("No Album Effects"),
         {QString()}},
        {"unknown effect",
         "Effects:Fade Effect\r\nDuration:4\r\nPicture:C:\\a.jpg\r\n",
         4,
         23,
         QStringLiteral("No Album Effects"),
         {QString()}},
        {"known effect",
         "Effects:Random Bars Vertical Effect\r\nPicture:C:\\a.jpg\r\n",
         -1,
         22,
         QStringLiteral("Random Bars Vertical Effect"),
         {QString()}},
        {"more captions than pictures",
         "Caption:one\r\nCaption:two\r\nCaption:three\r\nPicture:C:\\a.jpg\r\nPicture:C:\\b."
         "jpg\r\n",
         -1,
         23,
         QStringLiteral("No Album Effects"),
         {QStringLiteral("one"), QStringLiteral("two")}},
        {"fewer captions than pictures",
         "Caption:one\r\nPicture:C:\\a.jpg\r\nPicture:C:\\b.jpg\r\n",
         -1,
         23,
         QStringLiteral("No Album Effects"),
         {QStringLiteral("one"), QString()}},
        {"long caption kept whole",
         "Caption:" + QByteArray(60, 'c') + "\r\nPicture:C:\\a.jpg\r\n",
         -1,
         23,
         QStringLiteral("No Album Effects"),
         {QString(60, u'c')}},
    };
    for (const Case& c : cases) {
        // The rows share one path, so each file replaces the one before and must be read before
        // the next turn of the loop.
        const QString path = writeFile(QStringLiteral("C:\\hand.paf"), c.file);
        const auto project = ReadProjectFile(path);
        ASSERT_TRUE(project.has_value()) << c.name;
        EXPECT_EQ(project->durationIndex, c.duration) << c.name;
        EXPECT_EQ(project->effectNumber, c.effect) << c.name;
        EXPECT_EQ(project->effectName, c.effectName) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes the pictures by the
        // caption count.
        ASSERT_EQ(project->pictures.size(), c.captions.size()) << c.name;
        for (qsizetype i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(project->pictures[i].caption, c.captions[i]) << c.name;
            // Right after reading, a picture still stands where the project says it came from, and
            // it is not marked as a copy made by the builder.
            EXPECT_EQ(project->pictures[i].currentPath, project->pictures[i].sourcePath);
            EXPECT_FALSE(project->pictures[i].builderCopy) << c.name;
        }
    }
}

// Style values are checked one at a time: a value outside its choices falls back to the default,
// and the lines around it still count.
TEST_F(AlbumProjectTest, StyleValuesThatAreNotChoicesKeepTheirDefaults) {
    // FontColor:navy and Italic:Yes are the acceptable values among the others, which shows that
    // refusing a neighbour does not discard them.
    const QString path =
        writeFile(QStringLiteral("C:\\hostile.paf"),
                  "Color:red\" onload=\"x\r\nFont:Arial\"><script>\r\nFontSize:99\r\n"
                  "FontColor:navy\r\nFontBackground:</style>\r\nBold:yes\r\nItalic:Yes\r\n");
    const auto project = ReadProjectFile(path);
    ASSERT_TRUE(project.has_value());
    EXPECT_EQ(project->color, QStringLiteral("white"));
    // Nothing after the font's name may come through: the quote and the tag would otherwise be
    // part of the value.
    EXPECT_EQ(project->style.font, QStringLiteral("Arial"));
    // 99 is not among the sizes, so the size stays "4"; it is neither cut down to the largest nor
    // kept as written. Sizes are held as text.
    EXPECT_EQ(project->style.size, QStringLiteral("4"));
    EXPECT_EQ(project->style.color, QStringLiteral("navy"));
    EXPECT_EQ(project->style.background, QStringLiteral("white"));
    EXPECT_FALSE(project->style.bold); // only exactly "Yes"
    EXPECT_TRUE(project->style.italic);
}

TEST_F(AlbumProjectTest, AFileThatIsNoProjectOpensAsAnEmptyAlbumAndAMissingOneNotAtAll) {
    // A file with no line the reader knows still gives a project, with no pictures and the default
    // colour. Only a file that cannot be read gives an empty optional, so callers must tell the
    // two apart.
    const auto project = ReadProjectFile(writeFile(QStringLiteral("C:\\x.paf"), "hello\r\n"));
    ASSERT_TRUE(project.has_value());
    EXPECT_TRUE(project->pictures.isEmpty());
    EXPECT_EQ(project->color, QStringLiteral("white"));
    EXPECT_FALSE(ReadProjectFile(QStringLiteral("C:\\missing.paf")).has_value());
}

TEST(AlbumProjectTextTest, SavedAndReadBackTheModelIsTheSame) {
    // Effect name and number are separate fields and must agree, here "Box Out Effect" and 1.
    AlbumProject project;
    project.title = QStringLiteral("Trip");
    project.color = QStringLiteral("navy");
    project.effectName = QStringLiteral("Box Out Effect");
    project.effectNumber = 1;
    project.autoPlay = true;
    project.durationIndex = 7;
    project.musicPath = QStringLiteral("C:\\m.mid");
    project.style.bold = true;
    // The caption carries an ampersand and an apostrophe; the fields are source path, current
    // path, caption and the builderCopy flag.
    project.pictures = {{QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\a.jpg"),
                         QStringLiteral("Rock & Roll's"), false}};
    // The lambda stands in for measuring the picture, so a.jpg need not exist: the 4 by 3 it
    // returns must come out as Width:4 and Height:3.
    const QString text = ProjectFileText(project, [](const QString&) { return QSize(4, 3); });
    // Checked as one piece of text, so the Duration line must follow AutoPlay directly.
    EXPECT_TRUE(text.contains(QStringLiteral("AutoPlay:Yes\nDuration:7\n")));
    // With a single picture its block is the end of the text. File holds the bare name, not the
    // full path.
    EXPECT_TRUE(text.endsWith(QStringLiteral("File:a.jpg\nWidth:4\nHeight:3\n")));
    // The copy still has durationIndex 7, yet -1 must be written: without auto play the stored
    // duration is not saved.
    AlbumProject noAutoPlay = project;
    noAutoPlay.autoPlay = false;
    EXPECT_TRUE(ProjectFileText(noAutoPlay, [](const QString&) {
                    return QSize();
                }).contains(QStringLiteral("AutoPlay:No\nDuration:-1\n")));
}

// A caption or a path holding a line break would forge a line of its own
// ("Picture:C:\\x.jpg"), and the reopened project would hold a picture
// more: such a project is refused whole and the file stays as it was.
TEST_F(AlbumProjectTest, AValueThatBreaksItsLineIsNeverWritten) {
    // The old content has no pictures, so the count of 2 after the first save proves that the file
    // really was replaced.
    const QString path = writeFile(QStringLiteral("C:\\Trip.paf"), "AlbumTitle:Old\r\n");
    const auto measure = [](const QString&) { return QSize(4, 3); };
    AlbumProject project;
    project.title = QStringLiteral("Trip");
    project.pictures = {
        {QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\a.jpg"), QStringLiteral("Sea"), false},
        {QStringLiteral("C:\\b.jpg"), QStringLiteral("C:\\b.jpg"), QString(), false}};
    // A good save comes first; it sets the state that each refused save below must leave alone.
    ASSERT_TRUE(WriteProjectFile(path, project, measure).ok());
    EXPECT_EQ(ReadProjectFile(path)->pictures.size(), 2);

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one spoils
        // a single field.
        void (*spoil)(AlbumProject*);
    } cases[] = {
        {"caption with a line feed",
         [](AlbumProject* p) {
             // Written as it stands, this caption would become two lines, and the second would
             // read back as a third picture.
             p->pictures[0].caption = QStringLiteral("Sea\nPicture:C:\\x.jpg");
         }},
        {"caption with a lone carriage return",
         [](AlbumProject* p) {
             // A carriage return without a line feed counts as a line break too, so looking for
             // line feeds alone would not do.
             p->pictures[0].caption = QStringLiteral("Sea\rPicture:C:\\x.jpg");
         }},
        {"title with a line feed",
         [](AlbumProject* p) { p->title = QStringLiteral("Trip\nPicture:C:\\x.jpg"); }},
        {"music path with a line feed",
         [](AlbumProject* p) { p->musicPath = QStringLiteral("C:\\m.mid\nPicture:C:\\x.jpg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's damage does not carry over and hide whether
        // the next is caught on its own.
        AlbumProject spoilt = project;
        c.spoil(&spoilt);
        EXPECT_EQ(WriteProjectFile(path, spoilt, measure).code(), host::ERROR_INVALID_NAME);
        // A count of 2 means the earlier file is still there: a forged line would make it 3, and a
        // file emptied before the refusal would make it 0.
        EXPECT_EQ(ReadProjectFile(path)->pictures.size(), 2);
    }
}

// What a hand-made project holds is read as typing would have left it: no
// control character in the title or a caption.
TEST_F(AlbumProjectTest, ControlCharactersAreDroppedFromTitlesAndCaptionsRead) {
    // The literal is split after \x1b because a hex escape takes as many hex digits as follow, and
    // the e and a of "Sea" are hex digits. The tab sits inside the title, so trimming the ends
    // would not be enough: it must vanish without leaving a space.
    const QString path =
        writeFile(QStringLiteral("C:\\hand.paf"), "AlbumTitle:Tr\tip\x01\r\nCaption:S\x1b"
                                                  "ea\r\n"
                                                  "Picture:C:\\a.jpg\r\n");
    const auto project = ReadProjectFile(path);
    ASSERT_TRUE(project.has_value());
    EXPECT_EQ(project->title, QStringLiteral("Trip"));
    // value(0) gives a default picture if the list is empty, so a failure here is reported instead
    // of stopping on a bad index.
    EXPECT_EQ(project->pictures.value(0).caption, QStringLiteral("Sea"));
}

// A project's pictures meet the rules Add and drop apply: only full paths of
// picture files, and one picture of each file name.
TEST(AlbumPicturesTest, AProjectKeepsOnlyThePicturesAddWouldHaveTaken) {
    // Of the eight paths three stay. The second a.jpg is refused as a repeat although its folder
    // differs, while A.jpg stays, since this comparison minds case. The extension does not: c.GIF
    // is accepted. The relative path and the drive-relative C:c.bmp are refused in spite of their
    // picture extensions.
    QList<AlbumPicture> pictures;
    for (const char* path :
         {"C:\\Trip\\a.jpg", "Z:\\etc\\passwd", "D:\\Other\\a.jpg", "C:\\Trip\\A.jpg",
          "..\\..\\b.png", "C:\\Trip\\notes.txt", "C:\\Trip\\c.GIF", "C:c.bmp"}) {
        const QString p = QString::fromLatin1(path);
        // The caption repeats the path so that the loop further down can tell whether captions
        // still belong to their pictures.
        pictures.append(AlbumPicture{p, p, QStringLiteral("about ") + p, false});
    }
    // The list is filtered in place and one message is returned for each picture removed, in list
    // order. The name shown is what follows the last backslash, which is why C:c.bmp appears
    // whole.
    EXPECT_EQ(
        KeepAddablePictures(&pictures),
        (QStringList{"passwd - file format is not supported.", "a.jpg is already in this album.",
                     "b.png - file format is not supported.",
                     "notes.txt - file format is not supported.",
                     "C:c.bmp - file format is not supported."}));
    QStringList kept;
    for (const AlbumPicture& picture : pictures) {
        kept.append(picture.sourcePath);
        EXPECT_EQ(picture.caption, QStringLiteral("about ") + picture.sourcePath);
    }
    EXPECT_EQ(kept, (QStringList{"C:\\Trip\\a.jpg", "C:\\Trip\\A.jpg", "C:\\Trip\\c.GIF"}));
}

// Inside an album the pictures are files of one folder: two of one name
// (ignoring case, as that folder does) must not land on one file.
TEST(AlbumPicturesTest, EntryNamesAreDistinctAndTheProjectNamesThem) {
    // Names are given in list order, each checked against those already given. The second a.jpg
    // becomes "a (2).jpg". A.JPG clashes with the first, and "A (2).JPG" with the second, so it
    // gets 3 and keeps its own capitals. The picture really called "a (2).jpg" then finds its name
    // taken and becomes "a (2) (2).jpg".
    QList<AlbumPicture> pictures;
    for (const char* path : {"C:\\Trip\\a.jpg", "D:\\Other\\a.jpg", "C:\\Trip\\A.JPG",
                             "C:\\Trip\\a (2).jpg", "C:\\W\\_T_b.jpg", "C:\\b.jpg"}) {
        const QString p = QString::fromLatin1(path);
        pictures.append(AlbumPicture{p, p, QString(), false});
    }
    const QStringList names = AlbumEntryNames(pictures);
    EXPECT_EQ(names, (QStringList{"a.jpg", "a (2).jpg", "A (3).JPG", "a (2) (2).jpg", "_T_b.jpg",
                                  "b.jpg"}));
    AlbumProject project;
    project.pictures = pictures;
    // The project must list exactly the names the files get in the album folder; a project naming
    // them differently would not find its pictures.
    const QStringList lines = ProjectFileLines(project, [](const QString&) { return QSize(); });
    QStringList files;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("File:")))
            files.append(line.mid(5));
    EXPECT_EQ(files, names);
}

TEST_F(AlbumProjectTest, SizeEstimateCountsPicturesMusicAndThePlayer) {
    AlbumProject project;
    project.pictures = {{QStringLiteral("C:\\a.jpg"), {}, {}, false},
                        {QStringLiteral("C:\\gone.jpg"), {}, {}, false}};
    project.musicPath = QStringLiteral("C:\\m.wav");
    // Stands in for the file system; -1 means no such file, as for gone.jpg, which adds nothing to
    // the expected sum.
    const auto size = [](const QString& path) -> qint64 {
        if (path.endsWith(QLatin1String("a.jpg")))
            return 2048;
        if (path.endsWith(QLatin1String("m.wav")))
            return 1023;
        return -1;
    };
    // 159744 + 2048 + 1023 = 162815 -> 158 whole kilobytes.
    EXPECT_EQ(AlbumSizeText(project, size), QStringLiteral("158KB"));
    // Only the file name goes into the setting, not the folder the project lies in.
    EXPECT_EQ(AlbumIniText(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\Trip.paf")),
              QStringLiteral("Settings:Trip.paf"));
}

} // namespace
