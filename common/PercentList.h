#pragma once

#include <QStringList>

// The percentage lists of the resizers and the print dialogs: "100%" down to
// "1%", entry i standing for 100 - i percent.
inline constexpr int kPercentEntries = 100;
QStringList PercentListTexts();
constexpr int PercentOfEntry(int entry) {
    return kPercentEntries - entry;
}
constexpr int EntryOfPercent(int percent) {
    return kPercentEntries - percent;
}
