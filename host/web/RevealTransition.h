#pragma once

#include <QByteArray>
#include <QRegion>
#include <QSize>
#include <optional>
#include <vector>

namespace host::web {

// The reveal transitions a page asks for with
// <META http-equiv="Page-Enter" CONTENT="RevealTrans(Duration=3,Transition=7)">.
enum class RevealEffect {
    BoxIn,
    BoxOut,
    CircleIn,
    CircleOut,
    WipeUp,
    WipeDown,
    WipeRight,
    WipeLeft,
    VerticalBlinds,
    HorizontalBlinds,
    CheckerboardAcross,
    CheckerboardDown,
    RandomDissolve,
    SplitVerticalIn,
    SplitVerticalOut,
    SplitHorizontalIn,
    SplitHorizontalOut,
    StripsLeftDown,
    StripsLeftUp,
    StripsRightDown,
    StripsRightUp,
    RandomBarsHorizontal,
    RandomBarsVertical,
};
constexpr int kRevealEffectCount = 23;
// Transition=23 asks for one of the others, chosen at random each time.
constexpr int kRandomRevealTransition = 23;

struct PageEnterTransition {
    int transition = 0; // 0 to 22, or kRandomRevealTransition
    double seconds = 0;
};

// The page's Page-Enter reveal transition, read from its markup; nothing
// when it has none, or one that does nothing (no time, an unknown number).
std::optional<PageEnterTransition> parsePageEnter(const QByteArray& html);

// The shape of one run of a reveal effect over a view of a given size: which
// part of the new page shows at a moment of the run. The random effects draw
// their order from the seed, so one run is one pattern from start to end.
class RevealTransition {
public:
    RevealTransition(RevealEffect effect, QSize size, quint32 seed);

    RevealEffect effect() const { return effect_; }
    QSize size() const { return size_; }

    // The part of the new page that shows at progress 0 (nothing) to 1 (all).
    QRegion revealed(double progress) const;
    // The part where the previous page still shows.
    QRegion covered(double progress) const;

private:
    QRegion boxOrCircle(double progress) const;
    QRegion wipeOrSplit(double progress) const;
    QRegion blinds(double progress) const;
    QRegion checkerboard(double progress) const;
    QRegion strips(double progress) const;
    QRegion randomCells(double progress) const;

    RevealEffect effect_;
    QSize size_;
    int cell_ = 1; // side of a cell of the patterned effects, in pixels
    int columns_ = 1;
    int rows_ = 1;
    std::vector<int> rank_; // random effects: when each cell (or bar) shows
};

} // namespace host::web
