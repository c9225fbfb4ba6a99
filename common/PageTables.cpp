#include "PageTables.h"

namespace {

constexpr const char* kColors[kColorCount] = {
    "bardo",  "black", "blue",  "brown",  "cyan", "gray",   "green", "lime",  "magenta",
    "maroon", "navy",  "olive", "purple", "red",  "silver", "teal",  "white", "yellow",
};

constexpr const char* kEffects[kEffectCount] = {
    "Box In Effect",
    "Box Out Effect",
    "Circle In Effect",
    "Circle Out Effect",
    "Wipe Up Effect",
    "Wipe Down Effect",
    "Wipe Right Effect",
    "Wipe Left Effect",
    "Vertical Blinds Effect",
    "Horizontal Blinds Effect",
    "Checkerboard Across Effect",
    "Checkerboard Down Effect",
    "Random Dissolve Effect",
    "Split Vertical In Effect",
    "Split Vertical Out Effect",
    "Split Horizontal In Effect",
    "Split Horizontal Out Effect",
    "Strips Left Down Effect",
    "Strips Left Up Effect",
    "Strips Right Down Effect",
    "Strips Right Up Effect",
    "Random Bars Horizontal Effect",
    "Random Bars Vertical Effect",
    "No Album Effects",
};

template <int N> QStringList toList(const char* const (&names)[N]) {
    QStringList list;
    list.reserve(N);
    for (const char* name : names)
        list.append(QLatin1String(name));
    return list;
}

template <int N> int indexOf(const char* const (&names)[N], const QString& name, int count) {
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(names[i]))
            return i;
    }
    return -1;
}

} // namespace

QStringList ColorNames() {
    return toList(kColors);
}

QString ColorName(int index) {
    if (index < 0 || index >= kColorCount)
        return QLatin1String(kColors[kWhiteColorIndex]);
    return QLatin1String(kColors[index]);
}

int ColorIndexFromName(const QString& name) {
    const int index = indexOf(kColors, name, kColorCount);
    return index < 0 ? kWhiteColorIndex : index;
}

QStringList EffectNames() {
    return toList(kEffects);
}

int EffectNumberFromName(const QString& name) {
    // Only the 23 transitions count: "No Album Effects" falls to the default too.
    const int number = indexOf(kEffects, name, kNoEffectNumber);
    return number < 0 ? kNoEffectNumber : number;
}

QString EffectNameFromNumber(int number) {
    if (number < 0 || number >= kNoEffectNumber)
        return QLatin1String(kEffects[kNoEffectNumber]);
    return QLatin1String(kEffects[number]);
}
