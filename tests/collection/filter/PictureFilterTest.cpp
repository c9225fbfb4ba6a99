/*
 * Checks which picture paths a CPictureFilter lets through, by type, modified date, size, name and
 * keyword, first one test at a time and then as the combined Matches chain. The fixture's helpers
 * put real files with chosen sizes and dates into the work folder, and the filter reads them
 * through Windows-style paths. A filter takes its type list when it is constructed, so varn.ini or
 * the fake store has to be filled beforehand. The search criteria are different: tests change them
 * through a reference to searchSettings, and the next call on the same filter sees them.
 */
#include "CPictureFilter.h"
#include "StoredSettingsFake.h"
#include "WorkFolderTest.h"
#include "files/Files.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

} // namespace

// Fixture for the tests that need files or a stored type list. The two PictureTypeTest cases do
// without it because they call free functions on plain text.
class PictureFilterTest : public WorkFolderTest {
protected:
    // A file of the given size, last modified at noon on the given local day.
    QString picture(const QString& path, qint64 bytes = 100, QDate day = QDate(2005, 1, 1)) {
        // Writing comes before dating, since a write sets the modification time to now and would
        // undo the chosen day.
        writeFile(path, QByteArray(bytes, 'x'));
        setModified(path, day);
        return path;
    }
    // A separate void function because ASSERT_EQ may only be used where nothing is returned. A
    // failed assertion leaves this helper but not its caller, so the test goes on and reports the
    // failure as well.
    void setModified(const QString& path, QDate day) {
        // Noon is taken in local time and lies far from midnight, so the file's local date is the
        // requested day. Days before 1970 give negative seconds, which one test uses with 1969.
        const qint64 seconds = QDateTime(day, QTime(12, 0)).toSecsSinceEpoch();
        // The first entry is the access time and the second the modification time; the date tests
        // depend on the second.
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(linuxPath(path)).constData(), times, 0),
                  0);
    }
    // Call this before constructing the filter under test, because the type list is not read again
    // afterwards.
    void writeVarnIni(const QByteArray& bytes) { writeWorkFile(QStringLiteral("varn.ini"), bytes); }

    // Handed to the filters of most tests here; through it the Filter line of varn.ini reaches
    // them. With no varn.ini the type list falls back to the default.
    ViewerSettingsFile storedSettings;
};

// The path is lower-cased and its last three characters are searched for in the list as plain
// text. So "a.jpeg" gives "peg" and fails, while "a.g,g" gives "g,g", which is found across the
// comma of "jpg,gif". The list itself is not lower-cased, so callers must pass it in lower case.
TEST(PictureTypeTest, ListedTypeLooksForTheLastThreeCharactersInTheList) {
    struct Case {
        const char* path;
        const char* typeList;
        bool listed;
    };
    const Case cases[] = {
        {"C:\\Pics\\A.JPG", "jpg,gif,bmp,png", true},
        {"C:\\Pics\\a.jpeg", "jpg,gif,bmp,png", false},
        {"C:\\Pics\\agif", "jpg,gif", true}, // no dot needed
        {"C:\\Pics\\a.png", "jpg,gif", false},
        {"C:\\Pics\\a.bmp", "jpg,gif,bmp,png", true},
        {"C:\\Pics\\a.jpg", "JPG,GIF", false}, // the list is taken as it is
        {"C:\\Pics\\a.g,g", "jpg,gif", true},  // a plain substring search
        {"pg", "jpg", true},                   // shorter than three: the whole path
        {"C:\\Pics\\a.jpg", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsListedPictureType(text(c.path), text(c.typeList)), c.listed) << c.path;
}

TEST(PictureTypeTest, OnlyTheEightListsAreAcceptedExactly) {
    // List equality includes the order, so reordering the accepted lists fails here even if the
    // set stays the same.
    EXPECT_EQ(AcceptedTypeLists(),
              QStringList({"jpg,gif,bmp,png", "jpg,gif,bmp", "jpg,gif,png", "jpg,bmp,png",
                           "jpg,gif", "jpg,bmp", "jpg,png", "jpg"}));
    EXPECT_EQ(DefaultTypeList(), QStringLiteral("jpg,gif,bmp,png"));
    for (const QString& list : AcceptedTypeLists())
        EXPECT_TRUE(IsAcceptedTypeList(list)) << list.toStdString();
    // Near misses: a single type other than jpg, a swapped order, capitals, a trailing space and
    // empty text. Acceptance compares the whole list, not its separate types.
    for (const char* list : {"gif", "gif,jpg", "JPG,GIF", "jpg,gif ", "", "png"})
        EXPECT_FALSE(IsAcceptedTypeList(text(list))) << list;
}

// A stored list is lower-cased first and then has to equal an accepted list, otherwise the default
// is used. "JPG,GIF" therefore becomes "jpg,gif", but "gif,jpg" falls back to all four types. The
// "Filter:" key itself is case-sensitive.
TEST_F(PictureFilterTest, TypeListComesFromTheLastFilterLineOfVarnIni) {
    struct Case {
        const char* varnIni; // nullptr: no file
        const char* typeList;
    };
    const Case cases[] = {
        {nullptr, "jpg,gif,bmp,png"},
        {"Color:black\r\nView:No\r\n", "jpg,gif,bmp,png"},
        {"Filter:JPG,GIF\r\n", "jpg,gif"},
        {"Filter:gif\r\n", "jpg,gif,bmp,png"},
        {"Filter:gif,jpg\r\n", "jpg,gif,bmp,png"},
        {"Filter:jpg,png\r\nFilter:jpg\r\n", "jpg"},
        {"Filter:jpg\r\nFilter:bogus\r\n", "jpg,gif,bmp,png"}, // the last line decides
        {"FILTER:jpg\r\n", "jpg,gif,bmp,png"},
        {"Filter:jpg,bmp \r\n", "jpg,gif,bmp,png"}, // untrimmed, so not accepted
    };
    for (const Case& c : cases) {
        // Clears the previous row's file, so a row without text really runs with no varn.ini. The
        // result is ignored because the file may not exist yet.
        QFile::remove(linuxPath(workFile(QStringLiteral("varn.ini"))));
        if (c.varnIni)
            writeVarnIni(c.varnIni);
        // Each row needs a new filter, as an existing one would keep the list of an earlier row.
        CPictureFilter filter(storedSettings);
        EXPECT_EQ(filter.GetTypeList(), text(c.typeList)) << (c.varnIni ? c.varnIni : "no file");
    }
}

// The type list is the stored settings' when the filter is made: a filter
// made before the list changed keeps the old one.
TEST_F(PictureFilterTest, TypeListIsTheStoredOneWhenTheFilterIsMade) {
    StoredSettingsFake store;
    EXPECT_EQ(CPictureFilter(store).GetTypeList(), "jpg,gif,bmp,png");
    store.stored = ViewerSettings();
    store.stored->filter = "JPG,PNG";
    CPictureFilter filter(store);
    // Changing the store after construction must not reach the existing filter, which still
    // answers "jpg,png" below.
    store.stored->filter = "jpg";
    EXPECT_EQ(filter.GetTypeList(), "jpg,png");
    EXPECT_EQ(CPictureFilter(store).GetTypeList(), "jpg");
    // Three filters were made, so three loads: one for each construction and none for asking the
    // type list.
    EXPECT_EQ(store.loads, 3);
}

// Works on a bare type text instead of a path, with the same substring search, so "g,g" is again
// found inside "jpg,gif".
TEST_F(PictureFilterTest, MatchesTypeLowerCasesTheTextAndSearchesTheList) {
    writeVarnIni("Filter:jpg,gif\r\n");
    CPictureFilter filter(storedSettings);
    EXPECT_TRUE(filter.MatchesType(QStringLiteral("JPG")));
    EXPECT_TRUE(filter.MatchesType(QStringLiteral("gif")));
    EXPECT_TRUE(filter.MatchesType(QStringLiteral("g,g")));
    EXPECT_FALSE(filter.MatchesType(QStringLiteral("png")));
}

// With no criteria switched on, extreme values must not matter: 3 << 20 is 3 MB, the other picture
// is empty, and the dates lie in 1969 and 2030. The text file passes the four separate tests too,
// and fails in Matches because "txt" is not in the default list.
TEST_F(PictureFilterTest, WithoutSearchIniOnlyTheTypeTurnsFilesAway) {
    CPictureFilter filter(storedSettings);
    const QString big = picture(QStringLiteral("C:\\Pics\\big.jpg"), 3 << 20, QDate(1969, 1, 1));
    const QString empty = picture(QStringLiteral("C:\\Pics\\empty.png"), 0, QDate(2030, 1, 1));
    const QString other = picture(QStringLiteral("C:\\Pics\\notes.txt"));
    for (const QString& path : {big, empty, other}) {
        EXPECT_TRUE(filter.MatchesDate(path));
        EXPECT_TRUE(filter.MatchesSize(path));
        EXPECT_TRUE(filter.MatchesName(path));
        EXPECT_TRUE(filter.MatchesKeyword(path));
    }
    EXPECT_TRUE(filter.Matches(big, QString()));
    EXPECT_TRUE(filter.Matches(empty, QString()));
    EXPECT_FALSE(filter.Matches(other, QString()));
}

// The window is compared as whole dates, although year, month and day are stored separately. With
// a To of 2005-06-10, 2005-05-31 passes even though day 31 is greater than 10, because the month
// already decides. Comparing the days on their own would break such rows.
TEST_F(PictureFilterTest, DateWindowIncludesBothEnds) {
    struct Case {
        QDate from, to, modified;
        bool passes;
    };
    const Case cases[] = {
        {{2004, 12, 31}, {2005, 1, 1}, {2004, 12, 31}, true},
        {{2004, 12, 31}, {2005, 1, 1}, {2005, 1, 1}, true},
        {{2004, 12, 31}, {2005, 1, 1}, {2005, 1, 2}, false},
        {{2004, 12, 31}, {2005, 1, 1}, {2004, 12, 30}, false},
        // A From after the To lets nothing pass.
        {{2005, 5, 1}, {2005, 4, 1}, {2005, 4, 1}, false},
        {{2005, 5, 1}, {2005, 4, 1}, {2005, 4, 15}, false},
        {{2005, 5, 1}, {2005, 4, 1}, {2005, 5, 1}, false},
        {{2005, 3, 9}, {2005, 3, 5}, {2005, 3, 7}, false},
        {{2006, 1, 1}, {2004, 1, 1}, {2005, 1, 1}, false},
        // Years outside the window.
        {{2003, 6, 10}, {2005, 6, 10}, {2002, 12, 31}, false},
        {{2003, 6, 10}, {2005, 6, 10}, {2006, 1, 1}, false},
        // A year strictly inside passes whatever its month and day.
        {{2003, 6, 10}, {2005, 6, 10}, {2004, 1, 1}, true},
        {{2003, 6, 10}, {2005, 6, 10}, {2004, 12, 31}, true},
        // The From year alone.
        {{2003, 6, 10}, {2005, 6, 10}, {2003, 6, 9}, false},
        {{2003, 6, 10}, {2005, 6, 10}, {2003, 6, 10}, true},
        {{2003, 6, 10}, {2005, 6, 10}, {2003, 5, 20}, false},
        {{2003, 6, 10}, {2005, 6, 10}, {2003, 7, 1}, true},
        // The To year alone.
        {{2003, 6, 10}, {2005, 6, 10}, {2005, 6, 11}, false},
        {{2003, 6, 10}, {2005, 6, 10}, {2005, 6, 10}, true},
        {{2003, 6, 10}, {2005, 6, 10}, {2005, 7, 1}, false},
        {{2003, 6, 10}, {2005, 6, 10}, {2005, 5, 31}, true},
        // One year.
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 4, 30}, true},
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 3, 4}, false},
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 3, 5}, true},
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 6, 11}, false},
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 2, 28}, false},
        {{2005, 3, 5}, {2005, 6, 10}, {2005, 7, 1}, false},
        // One month.
        {{2005, 3, 5}, {2005, 3, 9}, {2005, 3, 7}, true},
        {{2005, 3, 5}, {2005, 3, 9}, {2005, 3, 4}, false},
        {{2005, 3, 5}, {2005, 3, 9}, {2005, 3, 10}, false},
    };
    const QString path = picture(QStringLiteral("C:\\Pics\\a.jpg"));
    CPictureFilter filter(storedSettings);
    // A reference into the filter, not a copy, so the values set in the loop apply to the next
    // MatchesDate call.
    CSearchSettings& s = filter.searchSettings;
    s.useDate = true;
    for (const Case& c : cases) {
        s.fromYear = c.from.year();
        s.fromMonth = c.from.month();
        s.fromDay = c.from.day();
        s.toYear = c.to.year();
        s.toMonth = c.to.month();
        s.toDay = c.to.day();
        // The same path is dated anew for each row, so MatchesDate has to look at the file on
        // every call; a remembered date would give wrong answers from the second row on.
        setModified(path, c.modified);
        EXPECT_EQ(filter.MatchesDate(path), c.passes)
            << c.from.toString(Qt::ISODate).toStdString() << " to "
            << c.to.toString(Qt::ISODate).toStdString() << ": "
            << c.modified.toString(Qt::ISODate).toStdString();
    }
}

// Bytes are divided by 1024 and rounded down before the comparison. Position 0 means at least the
// given size and the others mean at most, both including the limit. 2047 bytes count as 1 KB and
// pass "at most 1", while 2048 count as 2 KB and fail it.
TEST_F(PictureFilterTest, SizeCountsWholeKilobytes) {
    struct Case {
        qint64 bytes;
        int position;
        int kilobytes;
        bool passes;
    };
    const Case cases[] = {
        {1023, 1, 0, true}, // 1023 bytes are 0 KB
        {1023, 0, 1, false}, {1023, 0, 0, true},  {1024, 0, 1, true},
        {2047, 0, 1, true}, // 2047 bytes are 1 KB
        {2047, 1, 1, true},  {2047, 1, 0, false}, {2048, 1, 1, false},
        {0, 0, 0, true},     {5000, 7, 4, true}, // any position but 0 is "at most"
        {5000, 7, 3, false},
    };
    const QString path = QStringLiteral("C:\\Pics\\a.jpg");
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useSize = true;
    for (const Case& c : cases) {
        // Rewrites the one file with this row's length, so the size must be read afresh by each
        // call.
        picture(path, c.bytes);
        s.sizePosition = c.position;
        s.size = c.kilobytes;
        EXPECT_EQ(filter.MatchesSize(path), c.passes)
            << c.bytes << " bytes, position " << c.position << ", " << c.kilobytes << " KB";
    }
}

// A missing file has neither size nor date, and the two tests answer this differently. The size
// criterion is switched on alone first, to show that Matches still lets the path through; adding
// the date criterion then turns the same path away.
TEST_F(PictureFilterTest, AFileThatCannotBeLookedAtFailsTheDateAndPassesTheSize) {
    const QString gone = QStringLiteral("C:\\Pics\\gone.jpg");
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useSize = true;
    EXPECT_TRUE(filter.MatchesSize(gone));
    EXPECT_TRUE(filter.Matches(gone, QString()));
    s.useDate = true;
    EXPECT_FALSE(filter.MatchesDate(gone));
    EXPECT_FALSE(filter.Matches(gone, QString()));
}

// The search text may be found in a folder name as well as in the file name. "Holiday" matches the
// folder "Holiday Photos" but not "my holiday.jpg", and "holiday" does the reverse.
TEST_F(PictureFilterTest, NameIsACaseSensitivePartOfTheWholePath) {
    const QString inFolder = QStringLiteral("C:\\Pics\\Holiday Photos\\dog.jpg");
    const QString inName = QStringLiteral("C:\\Pics\\Other\\my holiday.jpg");
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useName = true;
    s.SetFileName(QStringLiteral("Holiday"));
    EXPECT_TRUE(filter.MatchesName(inFolder));
    EXPECT_FALSE(filter.MatchesName(inName));
    s.SetFileName(QStringLiteral("holiday"));
    EXPECT_FALSE(filter.MatchesName(inFolder));
    EXPECT_TRUE(filter.MatchesName(inName));
    s.SetFileName(QString()); // an empty text lets everything pass
    EXPECT_TRUE(filter.MatchesName(inFolder));
    s.SetFileName(QStringLiteral("Holiday"));
    // The text is still set, but with the switch off it is ignored, so the path that failed for
    // "Holiday" above now passes.
    s.useName = false;
    EXPECT_TRUE(filter.MatchesName(inName));
}

// Keywords are looked up by path in keywords.ini, where a File line is followed by its Keyword
// line; the pictures themselves need not exist. "sea" is part of "seaside" but not of "Sea", and a
// picture without an entry fails unless the search text is empty.
TEST_F(PictureFilterTest, KeywordMustBeContainedInThePicturesKeyword) {
    writeWorkFile(QStringLiteral("keywords.ini"), "File:C:\\Pics\\a.jpg\r\nKeyword:seaside\r\n"
                                                  "File:C:\\Pics\\b.jpg\r\nKeyword:Sea\r\n");
    const QString seaside = QStringLiteral("C:\\Pics\\a.jpg");
    const QString capital = QStringLiteral("C:\\Pics\\b.jpg");
    const QString none = QStringLiteral("C:\\Pics\\c.jpg");
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useKeyword = true;
    s.SetSearchKey(QStringLiteral("sea"));
    EXPECT_TRUE(filter.MatchesKeyword(seaside));
    EXPECT_FALSE(filter.MatchesKeyword(capital));
    EXPECT_FALSE(filter.MatchesKeyword(none));
    s.SetSearchKey(QString());
    EXPECT_TRUE(filter.MatchesKeyword(none));
    s.SetSearchKey(QStringLiteral("sea"));
    s.useKeyword = false;
    EXPECT_TRUE(filter.MatchesKeyword(none));
}

TEST_F(PictureFilterTest, ChainUsesTheListingsTypeListOrElseTheFiltersOwn) {
    const QString folder = QStringLiteral("C:\\Pics");
    picture(folder + QStringLiteral("\\a.jpg"));
    picture(folder + QStringLiteral("\\b.png"));
    picture(folder + QStringLiteral("\\c.txt"));
    CPictureFilter filter(storedSettings);
    // Returns the names that pass, in the order the folder listing gives them; the expected lists
    // below depend on that order. Entries carry a bare name, so the folder is put in front before
    // matching.
    const auto listed = [&](const QString& typeList) {
        QStringList names;
        for (const host::files::FolderEntry& entry : host::files::listFolder(folder).entries) {
            if (filter.Matches(folder + u'\\' + entry.name, typeList))
                names.append(entry.name);
        }
        return names;
    };
    EXPECT_EQ(listed(QStringLiteral("jpg,gif")), QStringList({"a.jpg"}));
    // A null type list makes the filter use its own, here the default four types, so the png now
    // passes and the txt still does not.
    EXPECT_EQ(listed(QString()), QStringList({"a.jpg", "b.png"}));
}

// The first row passes all five tests and each later row fails exactly one, named beside it. If
// the chain skipped a test, the matching row would pass and show which one was lost.
TEST_F(PictureFilterTest, ChainPassesOnlyFilesThatPassEveryTest) {
    writeWorkFile(QStringLiteral("keywords.ini"), "File:C:\\Trip\\sea.jpg\r\nKeyword:seaside\r\n"
                                                  "File:C:\\Trip\\old.jpg\r\nKeyword:seaside\r\n"
                                                  "File:C:\\Trip\\tiny.jpg\r\nKeyword:seaside\r\n"
                                                  "File:C:\\Home\\sea.jpg\r\nKeyword:seaside\r\n"
                                                  "File:C:\\Trip\\sea.gif\r\nKeyword:seaside\r\n");
    struct Case {
        const char* path;
        qint64 bytes;
        QDate modified;
        bool matches;
    };
    const Case cases[] = {
        {"C:\\Trip\\sea.jpg", 4096, {2005, 2, 1}, true},
        {"C:\\Trip\\sea.gif", 4096, {2005, 2, 1}, false},   // type
        {"C:\\Trip\\old.jpg", 4096, {2004, 2, 1}, false},   // date
        {"C:\\Trip\\tiny.jpg", 2047, {2005, 2, 1}, false},  // size
        {"C:\\Home\\sea.jpg", 4096, {2005, 2, 1}, false},   // name
        {"C:\\Trip\\plain.jpg", 4096, {2005, 2, 1}, false}, // keyword
    };
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useDate = s.useSize = s.useName = s.useKeyword = true;
    // Only the From year is set; the other date fields keep their defaults, which must admit
    // 2005-02-01 for the first row to pass.
    s.fromYear = 2005;
    // The position is left at its default, which acts as "at least": 4096 bytes are 4 KB and pass,
    // 2047 bytes are 1 KB and fail.
    s.size = 2;
    s.SetFileName(QStringLiteral("Trip"));
    s.SetSearchKey(QStringLiteral("sea"));
    for (const Case& c : cases) {
        const QString path = picture(text(c.path), c.bytes, c.modified);
        const host::Result<host::files::FileInfo> info = host::files::fileInfo(path);
        // Stops the test before info is dereferenced when the file could not be examined.
        ASSERT_TRUE(info.ok());
        // Filled from the file just written, so both forms of Matches judge the same size and date
        // and must agree.
        host::files::FolderEntry entry;
        entry.name = path.section(u'\\', -1);
        entry.size = info->size;
        entry.modified = info->modified;
        EXPECT_EQ(filter.Matches(path, QStringLiteral("jpg")), c.matches) << c.path;
        EXPECT_EQ(filter.Matches(path, QStringLiteral("jpg"), entry), c.matches) << c.path;
    }
}

// The form of Matches that takes a folder entry uses the entry's size and date in place of the
// file's. 5000 bytes are 4 KB and reach the minimum of 4, while 4000 bytes are 3 KB and do not.
TEST_F(PictureFilterTest, ChainTakesWhatTheListingKnowsWithoutLookingAgain) {
    CPictureFilter filter(storedSettings);
    CSearchSettings& s = filter.searchSettings;
    s.useDate = s.useSize = true;
    s.fromYear = 2005;
    s.size = 4;
    host::files::FolderEntry entry;
    entry.name = QStringLiteral("listed.jpg");
    entry.size = 5000;
    entry.modified = QDateTime(QDate(2005, 2, 1), QTime(12, 0));
    // The file is gone since it was listed: the listing's facts decide.
    const QString path = QStringLiteral("C:\\Pics\\listed.jpg");
    EXPECT_TRUE(filter.Matches(path, QString(), entry));
    // Without the entry the missing file has to be examined, and it fails on the date.
    EXPECT_FALSE(filter.Matches(path, QString()));
    entry.size = 4000;
    EXPECT_FALSE(filter.Matches(path, QString(), entry));
}
