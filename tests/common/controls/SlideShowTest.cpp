#include "SlideShow.h"

#include "TestWait.h"

#include <gtest/gtest.h>

// A show runs from its start; its pictures turn only once the timer runs,
// at the chosen seconds, and a stop ends both, whichever way the show ends.
TEST(SlideShowTest, RunsTurnsAndStops) {
    int turns = 0;
    SlideShow show([&] { ++turns; });
    EXPECT_FALSE(show.running());
    show.begin();
    EXPECT_TRUE(show.running());
    QCoreApplication::processEvents();
    EXPECT_EQ(turns, 0);
    show.startTurning(3);
    EXPECT_EQ(show.interval(), 3000);
    show.stop();
    EXPECT_FALSE(show.running());
    // A stopped show turns no more, however long one waits.
    EXPECT_FALSE(waitFor([&] { return turns > 0; }, 200));

    show.begin();
    show.startTurning(0);
    EXPECT_TRUE(waitFor([&] { return turns > 1; }, 5000));
    show.stop();
}

// A picture late on screen, the first or one whose turn came before it was
// ready, stays the whole interval from when it showed; a stopped show is not
// started again by a page that shows after it.
TEST(SlideShowTest, EveryPictureCountsFromWhenItShows) {
    int turns = 0;
    SlideShow show([&] { ++turns; });
    show.begin();
    show.startTurning(1);
    waitFor([] { return false; }, 600);
    show.pictureShown();
    EXPECT_GT(show.remaining(), 700);
    EXPECT_TRUE(waitFor([&] { return turns == 1; }, 5000));
    waitFor([] { return false; }, 300);
    show.pictureShown();
    EXPECT_GT(show.remaining(), 700);
    show.stop();
    show.pictureShown();
    EXPECT_EQ(show.remaining(), -1);
}
