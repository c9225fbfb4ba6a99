/*
 * Checks how a page's request for a reveal is read and which pixels each reveal shows as it runs.
 * The parsing test feeds HTML to parsePageEnter and compares the transition number and the
 * seconds. The others build a RevealTransition from an effect, a size and a seed, then ask it for
 * the region revealed at a share of the run between 0 and 1. They compare regions and pixel
 * counts, so nothing is drawn and no clock is needed.
 */
#include "web/RevealTransition.h"

#include <gtest/gtest.h>

using namespace host::web;

namespace {

const QByteArray kPageHead =
    "<html><head><META http-equiv=\"Page-Enter\" "
    "CONTENT=\"RevealTrans(Duration=3,Transition=7)\"><title>Picture</title></head>";

// The rectangles of a QRegion don't overlap, so their sizes add up to the exact pixel count, and
// an empty region gives 0.
qint64 area(const QRegion& region) {
    qint64 pixels = 0;
    for (const QRect& rect : region)
        pixels += qint64(rect.width()) * rect.height();
    return pixels;
}

} // namespace

TEST(PageEnterTest, TheMetaElementNamesTransitionAndDuration) {
    struct Case {
        QByteArray html;
        // Zero can't stand for none, as it is a transition that pages may ask for.
        int transition; // -1: none
        double seconds;
    };
    // The accepted forms vary letter case, quoting, spaces and the order of attributes and
    // parameters. Number 23 comes back as 23: the parser leaves the random choice open.
    const Case cases[] = {
        {kPageHead, 7, 3},
        {"<html><head><title>Picture</title></head><body></body></html>", -1, 0},
        {"<meta http-equiv=page-enter content='revealtrans( duration = 1.5 , transition = 22 )'>",
         22, 1.5},
        {"<META CONTENT=\"RevealTrans(Transition=0,Duration=2)\" HTTP-EQUIV=\"Page-Enter\">", 0, 2},
        // Transition 23 asks for a random one of the others.
        {"<META http-equiv=\"Page-Enter\" CONTENT=\"RevealTrans(Duration=3,Transition=23)\">", 23,
         3},
        // Only the page-enter kind, only a reveal, and only one that does something.
        {"<META http-equiv=\"Page-Exit\" CONTENT=\"RevealTrans(Duration=3,Transition=7)\">", -1, 0},
        {"<META http-equiv=\"Page-Enter\" CONTENT=\"BlendTrans(Duration=3)\">", -1, 0},
        {"<META http-equiv=\"Page-Enter\" CONTENT=\"RevealTrans(Duration=0,Transition=7)\">", -1,
         0},
        {"<META http-equiv=\"Page-Enter\" CONTENT=\"RevealTrans(Duration=3,Transition=24)\">", -1,
         0},
        {"<META http-equiv=\"Page-Enter\" CONTENT=\"RevealTrans(Duration=x,Transition=1)\">", -1,
         0},
        {"<META http-equiv=\"Refresh\" Content=\"1; URL=C:\\Albums\\preview.htm\">", -1, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parsePageEnter(c.html);
        if (c.transition < 0) {
            EXPECT_FALSE(parsed.has_value()) << c.html.constData();
            continue;
        }
        // Ends the test here if nothing was parsed, since the lines below dereference the result.
        ASSERT_TRUE(parsed.has_value()) << c.html.constData();
        EXPECT_EQ(parsed->transition, c.transition) << c.html.constData();
        EXPECT_DOUBLE_EQ(parsed->seconds, c.seconds) << c.html.constData();
    }
}

TEST(RevealTransitionTest, EveryEffectGrowsFromNothingToThePage) {
    // Both sides are odd, so no effect can rely on halves that come out even.
    const QSize size(101, 77);
    const QRegion page(0, 0, size.width(), size.height());
    for (int number = 0; number < kRevealEffectCount; ++number) {
        // The cast needs the effects to be numbered from 0 without gaps. One object serves the
        // whole run, because a random effect with a new seed at each step would appear to shrink.
        const RevealTransition transition(RevealEffect(number), size, 42);
        EXPECT_TRUE(transition.revealed(0).isEmpty()) << number;
        EXPECT_EQ(transition.revealed(1), page) << number;
        QRegion before;
        for (int step = 1; step < 20; ++step) {
            const QRegion now = transition.revealed(step / 20.0);
            // What was shown a step earlier and no longer is must be nothing. At step 1 the
            // earlier region is still empty, so this passes.
            EXPECT_TRUE((before - now).isEmpty()) << number << " shrank at step " << step;
            EXPECT_TRUE((now - page).isEmpty()) << number << " left the page at step " << step;
            EXPECT_EQ(transition.covered(step / 20.0), page - now) << number;
            before = now;
        }
        // An effect that stayed empty until the end, or jumped to the full page at once, would
        // pass the growth checks; these two bounds catch it.
        EXPECT_GT(area(transition.revealed(0.5)), 0) << number;
        EXPECT_LT(area(transition.revealed(0.5)), area(page)) << number;
    }
}

TEST(RevealTransitionTest, EachEffectRevealsFromItsOwnSide) {
    // At 40 % of a 200 x 100 run: a point the new page shows, and one the
    // previous page still covers.
    struct Case {
        RevealEffect effect;
        QPoint shown;
        QPoint covered;
    };
    // Opposite effects swap their points. The blinds use points close together: a single edge 40 %
    // across 200 pixels would stand at 80 and show both 21 and 38, whereas blinds show the first
    // and cover the second.
    const Case cases[] = {
        {RevealEffect::BoxIn, {2, 2}, {100, 50}},
        {RevealEffect::BoxOut, {100, 50}, {2, 2}},
        {RevealEffect::CircleIn, {1, 1}, {100, 50}},
        {RevealEffect::CircleOut, {100, 50}, {1, 1}},
        {RevealEffect::WipeUp, {100, 98}, {100, 2}},
        {RevealEffect::WipeDown, {100, 2}, {100, 98}},
        {RevealEffect::WipeRight, {2, 50}, {198, 50}},
        {RevealEffect::WipeLeft, {198, 50}, {2, 50}},
        {RevealEffect::VerticalBlinds, {21, 50}, {38, 50}},
        {RevealEffect::HorizontalBlinds, {100, 11}, {100, 18}},
        {RevealEffect::SplitVerticalIn, {2, 50}, {100, 50}},
        {RevealEffect::SplitVerticalOut, {100, 50}, {2, 50}},
        {RevealEffect::SplitHorizontalIn, {100, 2}, {100, 50}},
        {RevealEffect::SplitHorizontalOut, {100, 50}, {100, 2}},
        {RevealEffect::StripsLeftDown, {198, 2}, {2, 98}},
        {RevealEffect::StripsLeftUp, {198, 98}, {2, 2}},
        {RevealEffect::StripsRightDown, {2, 2}, {198, 98}},
        {RevealEffect::StripsRightUp, {2, 98}, {198, 2}},
    };
    for (const Case& c : cases) {
        const RevealTransition transition(c.effect, QSize(200, 100), 1);
        const QRegion shown = transition.revealed(0.4);
        EXPECT_TRUE(shown.contains(c.shown)) << int(c.effect);
        EXPECT_FALSE(shown.contains(c.covered)) << int(c.effect);
    }
}

TEST(RevealTransitionTest, CheckerboardsAreBoardsHalfWay) {
    // Squares of 16 pixels on a 256-pixel side: half way, a square and its
    // neighbour differ, and the next row is shifted by one square.
    for (RevealEffect effect : {RevealEffect::CheckerboardAcross, RevealEffect::CheckerboardDown}) {
        // The side holds 16 whole squares, so exactly 128 of the 256 are shown: 128 * 256 = 32768
        // pixels, with no remainder to allow for.
        const RevealTransition transition(effect, QSize(256, 256), 1);
        const QRegion half = transition.revealed(0.5);
        EXPECT_TRUE(half.contains(QPoint(8, 8))) << int(effect);
        EXPECT_FALSE(half.contains(QPoint(24, 8))) << int(effect);
        EXPECT_FALSE(half.contains(QPoint(8, 24))) << int(effect);
        EXPECT_TRUE(half.contains(QPoint(24, 24))) << int(effect);
        EXPECT_EQ(area(half), 256 * 256 / 2) << int(effect);
    }
}

// The seeds are fixed, so a run doesn't pass or fail by chance. Of 19200 pixels the half-way share
// may miss 9600 by up to 384.
TEST(RevealTransitionTest, RandomEffectsKeepOnePatternPerRun) {
    const QSize size(160, 120);
    for (RevealEffect effect : {RevealEffect::RandomDissolve, RevealEffect::RandomBarsHorizontal,
                                RevealEffect::RandomBarsVertical}) {
        const RevealTransition run(effect, size, 7);
        const RevealTransition sameSeed(effect, size, 7);
        const RevealTransition otherSeed(effect, size, 8);
        EXPECT_EQ(run.revealed(0.3), sameSeed.revealed(0.3)) << int(effect);
        EXPECT_NE(run.revealed(0.3), otherSeed.revealed(0.3)) << int(effect);
        // Scattered, not swept: the share shown is the share of the run.
        EXPECT_NEAR(double(area(run.revealed(0.5))) / (160 * 120), 0.5, 0.02) << int(effect);
    }
}
