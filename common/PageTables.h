#pragma once

#include <QString>
#include <QStringList>

// The two name tables every page writer and every list of choices shares:
// the background colours (written as they are into colour attributes) and
// the reveal transitions (the number is the list position and the page
// filter's transition number). Lists offer the names in table order, so a
// list's index is the table's index.

inline constexpr int kColorCount = 18;
inline constexpr int kWhiteColorIndex = 16;

// The 24 transition entries: 23 effects numbered 0 to 22, then "No Album
// Effects", which also stands for "no transition".
inline constexpr int kEffectCount = 24;
inline constexpr int kNoEffectNumber = 23;

QStringList ColorNames();
// The colour's name at a list index; "white" outside the table.
QString ColorName(int index);
// The list index of a colour name (exact, case-sensitive); "white" for any other name.
int ColorIndexFromName(const QString& name);
// "white" or "black", whichever reads better on the background colour; a
// name outside the table counts as "white", as everywhere else.
QString TextColorOn(const QString& backgroundName);

// All 24 entries in list order, "No Album Effects" last.
QStringList EffectNames();
// The transition number of an effect name (exact, case-sensitive); 23 for any
// name that is not one of the 23 effects, "No Album Effects" included.
int EffectNumberFromName(const QString& name);
// The name of a transition number; "No Album Effects" for any number outside 0..22.
QString EffectNameFromNumber(int number);
