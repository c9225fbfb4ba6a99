#pragma once

#include "NameRules.h"

#include <QString>
#include <QStringList>
#include <optional>

class CSearchSettings;

struct FilterDate {
    int month = 1;
    int day = 1;
    int year = 1970;
    friend bool operator==(const FilterDate&, const FilterDate&) = default;
};

// What the filter dialog keeps in search.ini: which tests are on and their values.
struct FilterValues {
    bool useDate = false;
    bool useSize = false;
    bool useName = false;
    bool useKeyword = false;
    FilterDate from;
    FilterDate to;
    int sizePosition = 0; // 0 "at least", 1 "at most"
    int size = 1000;      // kilobytes
    QString fileName;
    QString keyword;
    friend bool operator==(const FilterValues&, const FilterValues&) = default;
};

// The first year the date lists offer; they run to the current year.
inline constexpr int kFirstListedYear = 1970;

// The days of a month by the calendar, for any year; 31 for a month that is
// not one of the twelve.
int DaysInMonth(int month, int year);
// "1970" up to the last year, "1" to "12", "1" up to the count.
QStringList YearListTexts(int lastYear);
QStringList MonthListTexts();
QStringList DayListTexts(int count);
// The year list's entry for a year; the first entry for a year the list does
// not hold (the year itself is kept).
int YearEntryIndex(int year, int lastYear);
// From is earlier than To or the same day.
bool IsFromNotAfterTo(const FilterDate& from, const FilterDate& to);

// The filter dialog's choice and the rules that keep it valid: the member
// values of the dialog without its controls. Every typed value is brought
// within its bounds with the dialog's message.
class FilterChoice {
public:
    // From 1/1/1970 to today, every test off, the default type list.
    FilterChoice();

    // Opening on the stored settings: each test that is on takes its values
    // (they also become the values a change is measured against); a test that
    // is off keeps the defaults.
    void Open(const CSearchSettings& stored);

    // The date box: unticking keeps the dates; ticking takes them afresh from
    // the stored settings.
    void ToggleDate(const CSearchSettings& stored);
    void SetFromMonth(int month);
    void SetFromDay(int day);
    void SetFromYear(int year);
    void SetToMonth(int month);
    void SetToDay(int day);
    void SetToYear(int year);

    // The size box, in either direction, starts again at "at least 1000 KB".
    void ToggleSize();
    void SetSizePosition(int position) { values.sizePosition = position; }
    std::optional<NameRefusal> TypeSize(int kilobytes);

    // The name and keyword boxes empty their texts in either direction.
    void ToggleName();
    void ToggleKeyword();
    std::optional<NameRefusal> TypeFileName(const QString& text);
    std::optional<NameRefusal> TypeKeyword(const QString& text);

    // One of the eight type lists, or the default for any other text.
    void SetPictureTypes(const QString& types);
    void ChooseTypeEntry(int index);
    int TypeEntryIndex() const;
    QString PictureTypes() const { return types_; }

    // The settings Save writes: the stored ones with the tests that are on
    // taken from the choice, so a test left off keeps what search.ini held.
    // A refusal leaves the settings untouched.
    std::optional<NameRefusal> PrepareSave(CSearchSettings* settings) const;
    // Any value or flag differs from the opening.
    bool IsChanged() const { return values != opening; }

    // The labels the dialog shows beside the lists: empty while hidden.
    QString FromLabel() const;
    QString ToLabel() const;
    QString SizeUnitLabel() const;

    // help.htm: what the choice lets through.
    QString SummaryPageText() const;

    FilterValues values;
    FilterValues opening;

private:
    void takeDates(const CSearchSettings& stored);
    static void keepDayInMonth(FilterDate* date);

    QString types_;
};
