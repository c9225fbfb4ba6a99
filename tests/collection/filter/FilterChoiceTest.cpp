/*
 * Checks the rules behind the filter dialog without opening it: the contents of its date lists,
 * the limits on typed values, the picture type lists, and the step from a choice to stored
 * settings. A choice is opened on settings read from search.ini, changed by toggles and setters,
 * and then written into a settings object by PrepareSave, which may refuse. While a test is off,
 * the choice holds a preset value, and the stored one stays in the settings. The summary page is
 * built from the same choice and compared as a whole.
 */
#include "FilterChoice.h"

#include "CSearchSettings.h"
#include "WorkFolderTest.h"

namespace {

class FilterChoiceTest : public WorkFolderTest {
protected:
    void storeSettings(const QByteArray& lines) {
        writeWorkFile(QStringLiteral("search.ini"), lines);
    }
};

TEST(FilterListsTest, DaysFollowTheCalendarInEveryYear) {
    struct Case {
        int month, year, days;
    };
    // 2000 is a leap year, being divisible by 400, and 2100 is not. The months 0 and 13 do not
    // exist and get 31 days, so a stored month out of range still yields a usable list.
    const Case cases[] = {
        {2, 2004, 29}, {2, 2005, 28},  {2, 2024, 29}, {2, 2100, 28},  {2, 2000, 29},
        {2, 1970, 28}, {4, 2005, 30},  {6, 2031, 30}, {9, 1999, 30},  {11, 1980, 30},
        {1, 2005, 31}, {12, 2050, 31}, {0, 2005, 31}, {13, 2005, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    // The texts count from 1 without leading zeros, and months are shown as numbers, so the month
    // list equals a list of twelve days.
    EXPECT_EQ(DayListTexts(29).last(), QStringLiteral("29"));
    EXPECT_EQ(DayListTexts(29).size(), 29);
    EXPECT_EQ(MonthListTexts(), DayListTexts(12));
}

TEST(FilterListsTest, YearsRunFrom1970ToTheLastYearAndOthersShowTheFirst) {
    const QStringList years = YearListTexts(2026);
    // Both ends count: 2026 - 1970 + 1 = 57.
    EXPECT_EQ(years.size(), 57);
    EXPECT_EQ(years.first(), QStringLiteral("1970"));
    EXPECT_EQ(years.last(), QStringLiteral("2026"));
    // An index is the distance from 1970, here 54. A year outside the list gives 0, so the box
    // shows 1970 for it.
    EXPECT_EQ(YearEntryIndex(2024, 2026), 54);
    EXPECT_EQ(YearEntryIndex(2026, 2026), 56);
    EXPECT_EQ(YearEntryIndex(2027, 2026), 0);
    EXPECT_EQ(YearEntryIndex(1969, 2026), 0);
}

TEST(FilterListsTest, FromMayEqualToButNotFollowIt) {
    struct Case {
        FilterDate from, to;
        bool allowed;
    };
    // The year decides first, then the month, then the day. 12/31/2004 comes before 1/1/2005
    // although its month and day are larger.
    const Case cases[] = {
        {{3, 14, 2005}, {3, 14, 2005}, true}, {{3, 15, 2005}, {3, 14, 2005}, false},
        {{12, 31, 2004}, {1, 1, 2005}, true}, {{1, 1, 2006}, {12, 31, 2005}, false},
        {{4, 1, 2005}, {5, 1, 2005}, true},   {{5, 1, 2005}, {4, 30, 2005}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFromNotAfterTo(c.from, c.to), c.allowed)
            << c.from.month << "/" << c.from.day << "/" << c.from.year;
}

TEST_F(FilterChoiceTest, TypedValuesAreBroughtWithinTheirBoundsWithAMessage) {
    struct Case {
        int typed;
        int kept;
        const char* message; // nullptr: none
    };
    const Case sizes[] = {
        {0, 1, "Min Search Size is: 1 KB."},
        {1, 1, nullptr},
        {100000, 100000, nullptr},
        {100001, 100000, "Max Search Size is: 100000 KB."},
        {200000, 100000, "Max Search Size is: 100000 KB."},
    };
    FilterChoice choice;
    for (const Case& c : sizes) {
        // The same choice is used for all sizes, so a value must depend on what was typed and not
        // on the one before.
        const std::optional<NameRefusal> message = choice.TypeSize(c.typed);
        EXPECT_EQ(choice.values.size, c.kept) << c.typed;
        EXPECT_EQ(message.has_value(), c.message != nullptr) << c.typed;
        if (message && c.message) {
            EXPECT_EQ(message->html, QString::fromLatin1(c.message));
            // These messages are alike in both forms, without the four blanks that end the plain
            // form of a name refusal.
            EXPECT_EQ(message->plain, QString::fromLatin1(c.message));
        }
    }

    struct TextCase {
        QString typed;
        QString kept;
        bool message;
    };
    const QString wave = QStringLiteral("\U0001F30A"); // one character, two UTF-16 units
    const TextCase names[] = {
        {QString(25, u'n'), QString(25, u'n'), false},
        {QString(26, u'n'), QString(25, u'n'), true},
        {wave.repeated(25), wave.repeated(25), false},
        {wave.repeated(26), wave.repeated(25), true},
    };
    // The limit counts characters, not UTF-16 units. 26 waves are 52 units and are cut to 25
    // waves, 50 units; a cut after 25 units would split the thirteenth wave.
    for (const TextCase& c : names) {
        const std::optional<NameRefusal> message = choice.TypeFileName(c.typed);
        EXPECT_EQ(choice.values.fileName, c.kept);
        EXPECT_EQ(message.has_value(), c.message);
        if (message) {
            EXPECT_EQ(message->html,
                      QStringLiteral("Max file name search size is: 25 characters."));
        }
    }
    EXPECT_FALSE(choice.TypeKeyword(QString(30, u'k')));
    const std::optional<NameRefusal> message = choice.TypeKeyword(QString(31, u'k'));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->html, QStringLiteral("Max keyword search size is: 30 characters."));
    EXPECT_EQ(choice.values.keyword, QString(30, u'k'));
}

TEST_F(FilterChoiceTest, SetPictureTypesTakesOnlyTheEightLists) {
    struct Case {
        const char* set;
        const char* kept;
        int entry;
    };
    // A list is matched exactly, including its case. One that is not offered, such as "png" alone,
    // falls back to entry 0, the full list.
    const Case cases[] = {
        {"jpg,png", "jpg,png", 6},     {"jpg", "jpg", 7},
        {"png", "jpg,gif,bmp,png", 0}, {"JPG,PNG", "jpg,gif,bmp,png", 0},
        {"", "jpg,gif,bmp,png", 0},
    };
    for (const Case& c : cases) {
        FilterChoice choice;
        choice.SetPictureTypes(QString::fromLatin1(c.set));
        EXPECT_EQ(choice.PictureTypes(), QString::fromLatin1(c.kept)) << c.set;
        EXPECT_EQ(choice.TypeEntryIndex(), c.entry) << c.set;
    }
    FilterChoice choice;
    choice.ChooseTypeEntry(3);
    EXPECT_EQ(choice.PictureTypes(), QStringLiteral("jpg,bmp,png"));
    // -1 is what a combo box reports when nothing is selected, and it also means the full list.
    choice.ChooseTypeEntry(-1);
    EXPECT_EQ(choice.PictureTypes(), QStringLiteral("jpg,gif,bmp,png"));
}

TEST_F(FilterChoiceTest, OpeningTakesTheValuesOfTheTestsThatAreOn) {
    storeSettings("Date:Yes\r\nFromMonth:2\r\nFromDate:29\r\nFromYear:2024\r\n"
                  "ToMonth:4\r\nToDate:31\r\nToYear:2025\r\n"
                  "Size:No\r\nPos:1\r\nFileSize:250\r\n"
                  "Name:Yes\r\nFileName:Trip\r\nKeyword:No\r\nSearchKey:sea\r\n");
    FilterChoice choice;
    choice.Open(CSearchSettings());
    const FilterValues& v = choice.values;
    EXPECT_TRUE(v.useDate);
    // 29 February 2024 was a day; 31 April never is.
    EXPECT_EQ(v.from, (FilterDate{2, 29, 2024}));
    EXPECT_EQ(v.to, (FilterDate{4, 30, 2025}));
    EXPECT_FALSE(v.useSize);
    // Size is off, so the choice starts from its presets, 1000 and position 0, and not from the
    // stored 250 and 1. The keyword stays empty for the same reason.
    EXPECT_EQ(v.size, 1000);
    EXPECT_EQ(v.sizePosition, 0);
    EXPECT_EQ(v.fileName, QStringLiteral("Trip"));
    EXPECT_EQ(v.keyword, QString());
    EXPECT_EQ(choice.FromLabel(), QStringLiteral("From:"));
    // The unit label is empty while the size test is off, just as the From label has its text
    // because the date test is on.
    EXPECT_EQ(choice.SizeUnitLabel(), QString());
    // The lowered day is a change the user would save.
    EXPECT_TRUE(choice.IsChanged());
    // SetToDay takes the day as given, without lowering it for April. The choice then equals the
    // stored settings again, which shows that IsChanged compares values and does not remember that
    // a setter ran.
    choice.SetToDay(31);
    EXPECT_FALSE(choice.IsChanged());
}

TEST_F(FilterChoiceTest, ADayTheNewMonthLacksIsLowered) {
    FilterChoice choice;
    // The lowered day is not raised again: 31 January becomes 30 in April and then 28 in February
    // 2005.
    choice.values.from = {1, 31, 2005};
    choice.SetFromMonth(4);
    EXPECT_EQ(choice.values.from.day, 30);
    choice.SetFromMonth(2);
    EXPECT_EQ(choice.values.from.day, 28);
    choice.values.to = {2, 29, 2024};
    // A new year can remove a day just as a new month can: 2025 has no 29 February.
    choice.SetToYear(2025);
    EXPECT_EQ(choice.values.to, (FilterDate{2, 28, 2025}));
}

TEST_F(FilterChoiceTest, SaveKeepsWhatSearchIniHeldForATestLeftOff) {
    storeSettings("Date:Yes\r\nFromMonth:5\r\nFromDate:1\r\nFromYear:2004\r\nSize:Yes\r\nPos:1\r\n"
                  "FileSize:250\r\nName:Yes\r\nFileName:Trip\r\nKeyword:Yes\r\nSearchKey:sea\r\n");
    FilterChoice choice;
    choice.Open(CSearchSettings());
    choice.ToggleSize();
    choice.ToggleDate(CSearchSettings());
    choice.ToggleName();
    choice.ToggleKeyword();
    // Switching the size off puts the preset back into the choice, so the 250 expected below can
    // only come from the settings.
    EXPECT_EQ(choice.values.size, 1000);

    // These settings are read afresh from search.ini. PrepareSave must leave the values of a test
    // that is off as it finds them.
    CSearchSettings settings;
    ASSERT_FALSE(choice.PrepareSave(&settings));
    EXPECT_FALSE(settings.useSize);
    EXPECT_EQ(settings.sizePosition, 1);
    EXPECT_EQ(settings.size, 250);
    EXPECT_FALSE(settings.useDate);
    EXPECT_EQ(settings.fromMonth, 5);
    EXPECT_FALSE(settings.useName);
    EXPECT_EQ(settings.GetFileName(), QStringLiteral("Trip"));
    EXPECT_EQ(settings.GetSearchKey(), QStringLiteral("sea"));
    // The values are kept, but the four switches differ from those that were opened, and that is a
    // change.
    EXPECT_TRUE(choice.IsChanged());
}

TEST_F(FilterChoiceTest, SaveRefusesWhatCannotFilterAndLeavesTheSettings) {
    struct Case {
        const char* what;
        std::function<void(FilterChoice&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"From after To",
         [](FilterChoice& c) {
             c.values.useDate = true;
             c.values.from = {3, 15, 2005};
             c.values.to = {3, 14, 2005};
         },
         "From Date can't be after To Date."},
        {"empty name", [](FilterChoice& c) { c.ToggleName(); }, "Filter results by name is empty."},
        {"empty keyword", [](FilterChoice& c) { c.ToggleKeyword(); },
         "Filter results by keyword is empty."},
    };
    for (const Case& c : cases) {
        FilterChoice choice;
        // There is no search.ini here, so a name or keyword that is switched on starts out empty.
        c.set(choice);
        CSearchSettings settings;
        const std::optional<NameRefusal> refusal = choice.PrepareSave(&settings);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->html, QString::fromLatin1(c.message));
        // A refusal must come before anything is written: no test may be switched on in the
        // settings.
        EXPECT_FALSE(settings.useDate || settings.useName || settings.useKeyword) << c.what;
    }
    FilterChoice same;
    same.values.useDate = true;
    // Equal dates are the limit that still passes, and the day copied below shows that the
    // settings were filled.
    same.values.from = same.values.to = {3, 14, 2005};
    CSearchSettings settings;
    EXPECT_FALSE(same.PrepareSave(&settings));
    EXPECT_EQ(settings.fromDay, 14);
}

TEST_F(FilterChoiceTest, SummaryPageShowsWhatTheChoiceLetsThrough) {
    FilterChoice choice;
    choice.SetPictureTypes(QStringLiteral("jpg,png"));
    const QString head = QStringLiteral(
        "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
        "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
        "oncontextmenu=\"return false\">");
    const QString find =
        QStringLiteral("<font color=\"black\" size=\"5\" face=\"Verdana\"><b>Find: "
                       "<font color=\"blue\">jpg,png</font></b></font><br>");
    // With the four tests off, the page has the type line and nothing else.
    EXPECT_EQ(choice.SummaryPageText(), head + find + QStringLiteral("</body></html>"));

    choice.values.useDate = true;
    choice.values.from = {12, 31, 2004};
    choice.values.to = {1, 1, 2005};
    // The size comes on with its preset of 1000, and position 1 words it as "at most".
    choice.ToggleSize();
    choice.SetSizePosition(1);
    choice.ToggleName();
    // A typed name goes into the page as text. Unless it is escaped, the browser would take <b>
    // for markup.
    choice.TypeFileName(QStringLiteral("<b>&"));
    choice.ToggleKeyword();
    choice.TypeKeyword(QStringLiteral("sea"));
    const auto line = [](const char* label, const char* value) {
        // Both values are passed to one arg call, which fills %1 and %2 in a single pass, so a
        // percent sign in the label cannot be taken for a placeholder.
        return QStringLiteral("<font color=\"black\" size=\"5\" face=\"Verdana\"><b>%1<font "
                              "color=\"blue\">%2</font></b></font><br>")
            .arg(QLatin1String(label), QLatin1String(value));
    };
    // Dates are month, day, year without leading zeros, and the lines keep the order of the
    // dialog: types, dates, size, name, keyword.
    EXPECT_EQ(choice.SummaryPageText(),
              head + find + line("From: ", "12-31-2004") + line("To: ", "1-1-2005") +
                  line("Size: ", "at most 1000 KB") +
                  line("Filename contains: ", "&lt;b&gt;&amp;") + line("Keyword: ", "sea") +
                  QStringLiteral("</body></html>"));
}

} // namespace
