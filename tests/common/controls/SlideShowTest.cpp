#include "SlideShow.h"

#include "TestWait.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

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
    EXPECT_EQ(show.remaining(), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(turns, 0);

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
    std::function<void()> onTurn;
    SlideShow show([&] {
        ++turns;
        if (onTurn)
            std::exchange(onTurn, nullptr)();
    });
    // The picture shows `late` after now, and the turns are counted from
    // then until 800 ms later, on timers of the test's own: a timer goes off
    // before one due later, however the machine runs, so a turn a whole
    // second after the picture comes after the count, and one that kept the
    // old beat before it.
    QObject context;
    int shownAt = -1;
    int countedAt = -1;
    const auto showLate = [&](int late) {
        QTimer::singleShot(late, Qt::PreciseTimer, &context, [&] {
            shownAt = turns;
            QTimer::singleShot(800, Qt::PreciseTimer, &context, [&] { countedAt = turns; });
            show.pictureShown();
        });
    };
    show.begin();
    // The first is still loading when the timer starts.
    showLate(600);
    show.startTurning(1);
    ASSERT_TRUE(waitFor([&] { return countedAt >= 0; }, 10000));
    EXPECT_EQ(shownAt, 0);
    EXPECT_EQ(countedAt, shownAt);
    // A later one is not ready yet when its turn comes.
    shownAt = countedAt = -1;
    onTurn = [&] { showLate(300); };
    ASSERT_TRUE(waitFor([&] { return countedAt >= 0; }, 10000));
    EXPECT_EQ(countedAt, shownAt);
    show.stop();
    show.pictureShown();
    EXPECT_EQ(show.remaining(), -1);
}
