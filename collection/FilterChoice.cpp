/*
 * Holds a picture filter as two copies of the same values: `values` takes the edits, and `opening`
 * is the measure for IsChanged. Open fills both from the stored settings; the date, size, name and
 * keyword methods then change `values` alone, and PrepareSave checks it and copies out the tests
 * that are on. The type list lives apart in types_, so neither IsChanged nor PrepareSave looks at
 * it. Messages come back as optionals, and an empty one means there was nothing to object to.
 */
#include "FilterChoice.h"

#include "CPictureFilter.h"
#include "CSearchSettings.h"
#include "HtmlEscape.h"
#include "SmallDialogPages.h"
#include "system/System.h"

#include <QDate>

namespace {

constexpr int kFewestKilobytes = 1;
constexpr int kMostKilobytes = 100000;
constexpr int kLongestFileNameText = 25;
constexpr int kLongestKeywordText = 30;

// The dialog's messages; each reads the same in both forms.
enum Message { MaxSize, MinSize, MaxFileName, MaxKeyword, FromAfterTo, NameEmpty, KeywordEmpty };
// Indexed by Message, so both lists must keep the same order. The limits are written out in the
// texts and have to follow the constants above.
const char* const kMessages[] = {
    "Max Search Size is: 100000 KB.",
    "Min Search Size is: 1 KB.",
    "Max file name search size is: 25 characters.",
    "Max keyword search size is: 30 characters.",
    "From Date can't be after To Date.",
    "Filter results by name is empty.",
    "Filter results by keyword is empty.",
};

NameRefusal message(Message which) {
    const QString text = QString::fromLatin1(kMessages[which]);
    return {text, text};
}

// The first characters of a text as the user counts them, so a letter
// outside the basic plane is never cut in half.
std::optional<QString> cutToCharacters(const QString& text, int most) {
    // UCS-4 holds one element per code point, so a letter stored as a surrogate pair counts once:
    // 25 such letters take 50 QChars and still fit a limit of 25.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= most)
        return std::nullopt;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), most);
}

QString dateText(const FilterDate& date) {
    return QStringLiteral("%1-%2-%3").arg(date.month).arg(date.day).arg(date.year);
}

// The value goes into the page as it stands, so the caller must escape any text that may hold
// markup.
QString summaryLine(const QString& label, const QString& valueHtml) {
    return QStringLiteral("<font color=\"black\" size=\"5\" face=\"Verdana\"><b>") + label +
           QStringLiteral("<font color=\"blue\">") + valueHtml +
           QStringLiteral("</font></b></font><br>");
}

} // namespace

int DaysInMonth(int month, int year) {
    if (month < 1 || month > 12)
        return 31;
    // QDate counts the proleptic Gregorian calendar, so 2100 has no 29 February.
    return QDate(year, month, 1).daysInMonth();
}

QStringList YearListTexts(int lastYear) {
    QStringList years;
    for (int year = kFirstListedYear; year <= lastYear; ++year)
        years << QString::number(year);
    return years;
}

QStringList MonthListTexts() {
    return DayListTexts(12);
}

QStringList DayListTexts(int count) {
    QStringList days;
    for (int day = 1; day <= count; ++day)
        days << QString::number(day);
    return days;
}

// With 1970 as the first year, 1970 gives entry 0 and 2024 gives 54.
int YearEntryIndex(int year, int lastYear) {
    return year < kFirstListedYear || year > lastYear ? 0 : year - kFirstListedYear;
}

// The larger unit decides, and a smaller one counts only when those above it are equal: 12/31/2023
// comes before 1/1/2024 by the year alone.
bool IsFromNotAfterTo(const FilterDate& from, const FilterDate& to) {
    if (from.year != to.year)
        return from.year < to.year;
    if (from.month != to.month)
        return from.month < to.month;
    return from.day <= to.day;
}

FilterChoice::FilterChoice() : types_(DefaultTypeList()) {
    const QDate today = host::system::now().date();
    values.to = {today.month(), today.day(), today.year()};
    // Copied after today's date is set, so a new choice does not already count as changed.
    opening = values;
}

// Only ever lowers the day: 31 becomes 30 when the month turns to April, and going back to May
// leaves it at 30.
void FilterChoice::keepDayInMonth(FilterDate* date) {
    date->day = std::min(date->day, DaysInMonth(date->month, date->year));
}

void FilterChoice::takeDates(const CSearchSettings& stored) {
    values.from = {stored.fromMonth, stored.fromDay, stored.fromYear};
    values.to = {stored.toMonth, stored.toDay, stored.toYear};
    // The last day depends on month and year, so each date must be complete before its day is
    // checked.
    keepDayInMonth(&values.from);
    keepDayInMonth(&values.to);
}

void FilterChoice::Open(const CSearchSettings& stored) {
    values.useDate = opening.useDate = stored.useDate;
    if (values.useDate) {
        takeDates(stored);
        // A day the calendar does not have is lowered in the lists; the
        // stored one stays the measure, so saving counts as a change.
        opening.from = {stored.fromMonth, stored.fromDay, stored.fromYear};
        opening.to = {stored.toMonth, stored.toDay, stored.toYear};
    }

    values.useSize = opening.useSize = stored.useSize;
    if (values.useSize) {
        // The baseline keeps the stored position even when it is neither 0 nor 1. A stored 5 is
        // edited as 0 but measured against 5, so IsChanged reports a difference at once.
        opening.sizePosition = stored.sizePosition;
        values.sizePosition =
            stored.sizePosition == 0 || stored.sizePosition == 1 ? stored.sizePosition : 0;
        values.size = opening.size = stored.size;
    } else {
        values.size = 1000;
        values.sizePosition = 0;
    }

    values.useName = opening.useName = stored.useName;
    // A test that is off starts with an empty text in both copies, whatever the settings hold for
    // it.
    values.fileName = opening.fileName = values.useName ? stored.GetFileName() : QString();
    values.useKeyword = opening.useKeyword = stored.useKeyword;
    values.keyword = opening.keyword = values.useKeyword ? stored.GetSearchKey() : QString();
}

void FilterChoice::ToggleDate(const CSearchSettings& stored) {
    values.useDate = !values.useDate;
    if (values.useDate)
        takeDates(stored);
}

void FilterChoice::SetFromMonth(int month) {
    values.from.month = month;
    keepDayInMonth(&values.from);
}

// The day is stored as given, unlike month and year, which lower it when needed. The caller has to
// offer only days the month holds, as DayListTexts(DaysInMonth(month, year)) lists them.
void FilterChoice::SetFromDay(int day) {
    values.from.day = day;
}

void FilterChoice::SetFromYear(int year) {
    values.from.year = year;
    // A new year matters only for 29 February: 2/29/2024 moved to 2023 becomes 2/28/2023.
    keepDayInMonth(&values.from);
}

void FilterChoice::SetToMonth(int month) {
    values.to.month = month;
    keepDayInMonth(&values.to);
}

void FilterChoice::SetToDay(int day) {
    values.to.day = day;
}

void FilterChoice::SetToYear(int year) {
    values.to.year = year;
    keepDayInMonth(&values.to);
}

void FilterChoice::ToggleSize() {
    values.useSize = !values.useSize;
    values.size = 1000;
    values.sizePosition = 0;
}

// A value out of range is replaced by the nearest bound as well as reported: 0 becomes 1 and
// 250000 becomes 100000, while both bounds themselves pass. The caller can show `values.size`
// again after a message.
std::optional<NameRefusal> FilterChoice::TypeSize(int kilobytes) {
    values.size = kilobytes;
    if (kilobytes > kMostKilobytes) {
        values.size = kMostKilobytes;
        return message(MaxSize);
    }
    if (kilobytes < kFewestKilobytes) {
        values.size = kFewestKilobytes;
        return message(MinSize);
    }
    return std::nullopt;
}

void FilterChoice::ToggleName() {
    values.useName = !values.useName;
    values.fileName.clear();
}

void FilterChoice::ToggleKeyword() {
    values.useKeyword = !values.useKeyword;
    values.keyword.clear();
}

std::optional<NameRefusal> FilterChoice::TypeFileName(const QString& text) {
    values.fileName = text;
    // A text of exactly 25 characters passes; of a longer one the first 25 are kept and the
    // message is returned.
    if (std::optional<QString> cut = cutToCharacters(text, kLongestFileNameText)) {
        values.fileName = *cut;
        return message(MaxFileName);
    }
    return std::nullopt;
}

std::optional<NameRefusal> FilterChoice::TypeKeyword(const QString& text) {
    values.keyword = text;
    if (std::optional<QString> cut = cutToCharacters(text, kLongestKeywordText)) {
        values.keyword = *cut;
        return message(MaxKeyword);
    }
    return std::nullopt;
}

void FilterChoice::SetPictureTypes(const QString& types) {
    // Other text is replaced without a message. SummaryPageText puts types_ into its HTML
    // unescaped, which relies on this check.
    types_ = IsAcceptedTypeList(types) ? types : DefaultTypeList();
}

void FilterChoice::ChooseTypeEntry(int index) {
    const QStringList lists = AcceptedTypeLists();
    // An index outside the list, such as -1 for no selection, gives the default.
    types_ = index >= 0 && index < lists.size() ? lists[index] : DefaultTypeList();
}

int FilterChoice::TypeEntryIndex() const {
    // indexOf gives -1 for a list it does not find, which becomes the first entry.
    return std::max(0, int(AcceptedTypeLists().indexOf(types_)));
}

std::optional<NameRefusal> FilterChoice::PrepareSave(CSearchSettings* settings) const {
    // All three checks stand before the first write, which is what keeps the settings untouched on
    // a refusal. Only the first failure is reported, in the order date, name, keyword, and a test
    // that is off is not checked.
    if (values.useDate && !IsFromNotAfterTo(values.from, values.to))
        return message(FromAfterTo);
    if (values.useName && values.fileName.isEmpty())
        return message(NameEmpty);
    if (values.useKeyword && values.keyword.isEmpty())
        return message(KeywordEmpty);

    // The flag is written even when the test is off; only its values are then left alone.
    settings->useDate = values.useDate;
    if (values.useDate) {
        settings->fromMonth = values.from.month;
        settings->fromDay = values.from.day;
        settings->fromYear = values.from.year;
        settings->toMonth = values.to.month;
        settings->toDay = values.to.day;
        settings->toYear = values.to.year;
    }
    settings->useSize = values.useSize;
    if (values.useSize) {
        settings->sizePosition = values.sizePosition;
        settings->size = values.size;
    }
    settings->useName = values.useName;
    if (values.useName)
        settings->SetFileName(values.fileName);
    settings->useKeyword = values.useKeyword;
    if (values.useKeyword)
        settings->SetSearchKey(values.keyword);
    return std::nullopt;
}

QString FilterChoice::FromLabel() const {
    return values.useDate ? QStringLiteral("From:") : QString();
}

QString FilterChoice::ToLabel() const {
    return values.useDate ? QStringLiteral("To:") : QString();
}

QString FilterChoice::SizeUnitLabel() const {
    return values.useSize ? QStringLiteral("KB") : QString();
}

QString FilterChoice::SummaryPageText() const {
    QString page = PreviewPageHead();
    page += summaryLine(QStringLiteral("Find: "), types_);
    if (values.useDate) {
        page += summaryLine(QStringLiteral("From: "), dateText(values.from));
        page += summaryLine(QStringLiteral("To: "), dateText(values.to));
    }
    if (values.useSize) {
        page += summaryLine(
            QStringLiteral("Size: "),
            (values.sizePosition == 0 ? QStringLiteral("at least ") : QStringLiteral("at most ")) +
                QString::number(values.size) + QStringLiteral(" KB"));
    }
    // The texts are the user's own and may hold anything.
    if (values.useName)
        page += summaryLine(QStringLiteral("Filename contains: "), HtmlEscape(values.fileName));
    if (values.useKeyword)
        page += summaryLine(QStringLiteral("Keyword: "), HtmlEscape(values.keyword));
    // Closes the body and html elements, so PreviewPageHead has to leave them open.
    return page + QStringLiteral("</body></html>");
}
