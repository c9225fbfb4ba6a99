/*
 * Checks which pictures are worth preparing before the user steps on. The function works on
 * numbers alone: the length of the list, the index shown, the index shown before it, and whether a
 * slide show runs.
 */
#include "PicturesToPrepare.h"

#include <gtest/gtest.h>

namespace {

// In previous, -1 means that no picture was shown before.
struct Case {
    const char* what;
    int count, shown, previous;
    bool slideShow;
    std::vector<int> prepared; // the likeliest first
};

TEST(PicturesToPrepare, BothNeighboursTheStepsDirectionFirstAndOnlyWhatTheListHolds) {
    // With 2 shown after 1 the step went forward, so 3 comes before 1; after 3 the order turns
    // round. An unchanged index counts as forward. Neighbours off the list are dropped, except in
    // a slide show, which prepares one picture and goes from 4 of 5 back to 0.
    const Case cases[] = {
        {"first picture of a list", 5, 0, -1, false, {1}},
        {"Next", 5, 2, 1, false, {3, 1}},
        {"Previous", 5, 2, 3, false, {1, 3}},
        {"Next onto the last picture: only back is left", 5, 4, 3, false, {3}},
        {"Previous onto the first picture: only forward is left", 5, 0, 1, false, {1}},
        {"Last", 5, 4, 0, false, {3}},
        {"First from the end", 5, 0, 4, false, {1}},
        {"a jump back to the middle", 8, 3, 6, false, {2, 4}},
        {"a jump forward to the middle", 8, 5, 0, false, {6, 4}},
        {"the same picture shown again", 5, 2, 2, false, {3, 1}},
        {"three pictures, in the middle: both ends", 3, 1, 2, false, {0, 2}},
        {"two pictures, on the second: the first once", 2, 1, 0, false, {0}},
        {"two pictures, back on the first", 2, 0, 1, false, {1}},
        {"slide show: the next slide alone", 5, 2, 1, true, {3}},
        {"slide show after the last slide comes the first", 5, 4, 3, true, {0}},
        {"slide show of two on the second", 2, 1, 0, true, {0}},
        {"one picture: nothing to step to", 1, 0, -1, false, {}},
        {"one picture in a slide show", 1, 0, -1, true, {}},
        {"an empty list", 0, 0, -1, false, {}},
        {"an index off the list", 3, 3, 2, false, {}},
        {"no picture shown (after a deletion)", 3, -1, 0, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesToPrepare(c.count, c.shown, c.previous, c.slideShow), c.prepared)
            << c.what;
}

} // namespace
