/*
 * Checks how CSearchSettings reads search.ini from the work folder and how WriteSearchSettings
 * puts it back. Constructing the object already loads the file, so a test writes the file first
 * and then creates the settings. Fields whose key is missing start from defaults, and the default
 * end date comes from the clock that the fixture sets to 14 March 2005. The format is one
 * Key:Value pair per line, and the last two tests check that a failed or refused write leaves the
 * old file whole.
 */
#include "CSearchSettings.h"
#include "WorkFolderTest.h"
#include "files/Files.h"

using SearchSettingsTest = WorkFolderTest;

TEST_F(SearchSettingsTest, WithoutTheFileEveryTestIsOffAndTheWindowEndsToday) {
    CSearchSettings s;
    EXPECT_FALSE(s.useDate);
    EXPECT_FALSE(s.useSize);
    EXPECT_FALSE(s.useName);
    EXPECT_FALSE(s.useKeyword);
    EXPECT_EQ(std::tie(s.fromMonth, s.fromDay, s.fromYear), std::make_tuple(1, 1, 1970));
    EXPECT_EQ(std::tie(s.toMonth, s.toDay, s.toYear), std::make_tuple(3, 14, 2005));
    EXPECT_EQ(s.sizePosition, 0);
    EXPECT_EQ(s.size, 1000);
    EXPECT_EQ(s.GetFileName(), QString());
    EXPECT_EQ(s.GetSearchKey(), QString());
}

TEST_F(SearchSettingsTest, ReadsEveryKeyInAnyOrder) {
    // The keys stand in the exact reverse of the order in which they are written, so a reader that
    // counts on position would fail here. FromDate and ToDate hold the day of the month, and Date
    // alone is the flag.
    writeWorkFile(QStringLiteral("search.ini"), "SearchKey:sea side\r\nKeyword:Yes\r\n"
                                                "FileName: Holiday \r\nName:Yes\r\n"
                                                "FileSize:250\r\nPos:1\r\nSize:Yes\r\n"
                                                "ToYear:2005\r\nToDate:1\r\nToMonth:1\r\n"
                                                "FromYear:2004\r\nFromDate:31\r\nFromMonth:12\r\n"
                                                "Date:Yes\r\n");
    CSearchSettings s;
    EXPECT_TRUE(s.useDate);
    EXPECT_TRUE(s.useSize);
    EXPECT_TRUE(s.useName);
    EXPECT_TRUE(s.useKeyword);
    EXPECT_EQ(std::tie(s.fromMonth, s.fromDay, s.fromYear), std::make_tuple(12, 31, 2004));
    EXPECT_EQ(std::tie(s.toMonth, s.toDay, s.toYear), std::make_tuple(1, 1, 2005));
    EXPECT_EQ(s.sizePosition, 1);
    EXPECT_EQ(s.size, 250);
    EXPECT_EQ(s.GetFileName(), QStringLiteral(" Holiday ")); // untrimmed
    EXPECT_EQ(s.GetSearchKey(), QStringLiteral("sea side"));
}

TEST_F(SearchSettingsTest, ReadsValuesByTheirOwnRules) {
    struct Case {
        const char* line;
        bool useDate;
        int fromYear;
        int size;
    };
    // A number is read up to the first character that does not fit, so 2004abc gives 2004, and a
    // leading blank or sign is accepted. A line with an unknown key or without a colon is passed
    // over: the last row leaves useDate false and fromYear at 1970.
    const Case cases[] = {
        {"Date:Yes", true, 1970, 1000},
        {"Date:yes", false, 1970, 1000}, // flags are "Yes" exactly
        {"Date:Yes ", false, 1970, 1000},
        {"Date:YES", false, 1970, 1000},
        {"date:Yes", false, 1970, 1000}, // keys are case-sensitive
        {"FromYear:2004abc", false, 2004, 1000},
        {"FromYear:abc", false, 0, 1000}, // a malformed number reads as 0
        {"FromYear:", false, 0, 1000},
        {"FromYear: -12", false, -12, 1000},
        {"FileSize:99999999999", false, 1970, 2147483647}, // stops at the end of int
        {"FileSize:+7", false, 1970, 7},
        {"Date:Yes\nDate:No", false, 1970, 1000}, // the last of a key counts
        {"XDate:Yes\nFromYear 2001", false, 1970, 1000},
    };
    for (const Case& c : cases) {
        QByteArray text(c.line);
        // A case joins its lines with a bare \n, which becomes CRLF here; a \r\n in the table
        // would turn into \r\r\n.
        writeWorkFile(QStringLiteral("search.ini"), text.replace("\n", "\r\n") + "\r\n");
        CSearchSettings s;
        EXPECT_EQ(s.useDate, c.useDate) << c.line;
        EXPECT_EQ(s.fromYear, c.fromYear) << c.line;
        EXPECT_EQ(s.size, c.size) << c.line;
    }
}

TEST_F(SearchSettingsTest, LoadReadsOverTheValuesHeld) {
    CSearchSettings s;
    s.size = 5;
    s.useName = true;
    s.SetFileName(QStringLiteral("kept"));
    s.Load(); // no file: nothing changes
    EXPECT_EQ(s.size, 5);
    EXPECT_EQ(s.GetFileName(), QStringLiteral("kept"));

    writeWorkFile(QStringLiteral("search.ini"), "FileSize:7\r\n");
    s.Load();
    EXPECT_EQ(s.size, 7);
    EXPECT_TRUE(s.useName); // a key the file lacks keeps its value
    EXPECT_EQ(s.GetFileName(), QStringLiteral("kept"));
}

TEST_F(SearchSettingsTest, AValueLongerThanTheOldLineBufferIsReadWhole) {
    // U+732B takes three bytes in UTF-8, so the value is 450 characters but 550 bytes. The Name
    // line after it shows that reading goes on at the right place.
    const QString name = QString(400, u'n') + QString(50, QChar(0x732b));
    writeWorkFile(QStringLiteral("search.ini"), "FileName:" + name.toUtf8() + "\r\nName:Yes\r\n");
    CSearchSettings s;
    EXPECT_EQ(s.GetFileName(), name);
    EXPECT_TRUE(s.useName);
}

TEST_F(SearchSettingsTest, WritesTheFourteenLinesInTheirOrderAndReadsThemBack) {
    CSearchSettings s;
    s.useDate = true;
    s.fromMonth = 12;
    s.fromDay = 31;
    s.fromYear = 2004;
    s.sizePosition = 1;
    // Zero differs from the default of 1000, so reading it back proves that a stored 0 is not
    // taken for a missing value.
    s.size = 0;
    s.useKeyword = true;
    s.SetFileName(QStringLiteral("Holiday "));
    s.SetSearchKey(QStringLiteral("sea"));
    ASSERT_TRUE(WriteSearchSettings(s).ok());
    EXPECT_EQ(readWorkFile(QStringLiteral("search.ini")),
              QByteArray("Date:Yes\r\nFromMonth:12\r\nFromDate:31\r\nFromYear:2004\r\n"
                         "ToMonth:3\r\nToDate:14\r\nToYear:2005\r\nSize:No\r\nPos:1\r\n"
                         "FileSize:0\r\nName:No\r\nFileName:Holiday \r\nKeyword:Yes\r\n"
                         "SearchKey:sea\r\n"));

    // With the clock moved to 2010, an end date of 3/14/2005 must have come from the file and not
    // from the default.
    host::system::setClockForTests(QDateTime(QDate(2010, 7, 7), QTime(9, 0)));
    CSearchSettings back;
    EXPECT_TRUE(back.useDate);
    EXPECT_FALSE(back.useSize);
    EXPECT_FALSE(back.useName);
    EXPECT_TRUE(back.useKeyword);
    EXPECT_EQ(std::tie(back.fromMonth, back.fromDay, back.fromYear), std::make_tuple(12, 31, 2004));
    EXPECT_EQ(std::tie(back.toMonth, back.toDay, back.toYear), std::make_tuple(3, 14, 2005));
    EXPECT_EQ(back.sizePosition, 1);
    EXPECT_EQ(back.size, 0);
    EXPECT_EQ(back.GetFileName(), QStringLiteral("Holiday "));
    EXPECT_EQ(back.GetSearchKey(), QStringLiteral("sea"));
}

TEST_F(SearchSettingsTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    writeWorkFile(QStringLiteral("search.ini"), "Date:Yes\r\n");
    host::files::injectFailure(CSearchSettings::FilePath(), host::files::InjectedFailure::ReadOnly);
    CSearchSettings s;
    // The constructor has just loaded Date:Yes, so the flag has to differ here for a stray write
    // to show.
    s.useDate = false;
    EXPECT_FALSE(WriteSearchSettings(s).ok());
    host::files::clearInjectedFailures();
    EXPECT_EQ(readWorkFile(QStringLiteral("search.ini")), QByteArray("Date:Yes\r\n"));
}

TEST_F(SearchSettingsTest, AFileNameOrKeyWithALineBreakIsNeverWritten) {
    writeWorkFile(QStringLiteral("search.ini"), "Date:Yes\r\n");
    CSearchSettings name;
    // Written as it is, this would add a Date:No line after the real Date:Yes, and since the last
    // of a key counts, the date test would be off on the next load.
    name.SetFileName(QStringLiteral("a\nDate:No"));
    EXPECT_EQ(WriteSearchSettings(name).code(), host::ERROR_INVALID_NAME);
    CSearchSettings key;
    key.SetSearchKey(QStringLiteral("sea\r\nSize:Yes"));
    EXPECT_EQ(WriteSearchSettings(key).code(), host::ERROR_INVALID_NAME);
    EXPECT_EQ(readWorkFile(QStringLiteral("search.ini")), QByteArray("Date:Yes\r\n"));
}
