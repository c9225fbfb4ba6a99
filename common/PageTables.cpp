/*
 * Turns table positions into names and back for the background colours and the page transitions,
 * and picks a readable text colour for a background. Lookups never fail: a bad index or an unknown
 * name falls back to white or to "No Album Effects". The colour names and the colour values are
 * two arrays read with the same index, so they must be changed together.
 */
#include "PageTables.h"

#include <cmath>

namespace {

// The order is fixed from outside: kWhiteColorIndex expects "white" at 16.
constexpr const char* kColors[kColorCount] = {
    "bardo",  "black", "blue",  "brown",  "cyan", "gray",   "green", "lime",  "magenta",
    "maroon", "navy",  "olive", "purple", "red",  "silver", "teal",  "white", "yellow",
};

// What each colour name paints, in table order. "bardo" is no colour name;
// browsers read it as the hex digits it holds, #ba0d00, a dark red.
constexpr unsigned kColorValues[kColorCount] = {
    0xba0d00, 0x000000, 0x0000ff, 0xa52a2a, 0x00ffff, 0x808080, 0x008000, 0x00ff00, 0xff00ff,
    0x800000, 0x000080, 0x808000, 0x800080, 0xff0000, 0xc0c0c0, 0x008080, 0xffffff, 0xffff00,
};

// Undoes the sRGB gamma curve, turning a channel of 0 to 255 into linear light from 0 to 1.
double linearChannel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The sum of the three weights is 1, so black gives 0 and white gives 1.
double relativeLuminance(unsigned rgb) {
    return 0.2126 * linearChannel((rgb >> 16) & 0xff) + 0.7152 * linearChannel((rgb >> 8) & 0xff) +
           0.0722 * linearChannel(rgb & 0xff);
}

// The position is the transition number, and the fallback entry must stay at kNoEffectNumber,
// behind the real effects.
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

// Searches only the first count entries, which lets a caller leave out the tail of a table; count
// must not exceed N. Gives -1 when nothing matches.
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

QString TextColorOn(const QString& backgroundName) {
    const double background = relativeLuminance(kColorValues[ColorIndexFromName(backgroundName)]);
    // Whichever of the two has the higher contrast with the background.
    const double withWhite = 1.05 / (background + 0.05);
    // For "red" the luminance is 0.2126, so white scores 1.05 / 0.2626, about 4.0, and black
    // 0.2626 / 0.05, about 5.25: black is chosen. A tie would also give black.
    const double withBlack = (background + 0.05) / 0.05;
    return withWhite > withBlack ? QStringLiteral("white") : QStringLiteral("black");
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
