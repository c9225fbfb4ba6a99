/*
 * Checks a picture list that carries its own current index. The count follows assign, append and
 * clear, and the stepping queries are worked out from the count and the index, even when that
 * index lies outside the list.
 */
#include "PageList.h"

#include <gtest/gtest.h>

// The count is always the list's: appending to a list that was not emptied
// first counts every entry, not only the new ones.
TEST(PageListTest, TheCountFollowsTheList) {
    PageList pages;
    EXPECT_EQ(pages.count(), 0);
    pages.assign({"C:\\a.jpg"});
    pages.append(QStringList{"C:\\b.jpg", "C:\\c.jpg"});
    EXPECT_EQ(pages.count(), 3);
    pages.append(QStringLiteral("C:\\d.jpg"));
    EXPECT_EQ(pages.count(), 4);
    pages.clear();
    EXPECT_EQ(pages.count(), 0);
    EXPECT_TRUE(pages.isEmpty());
}

TEST(PageListTest, PositionsAtTheEndsAndOutsideTheList) {
    struct Case {
        int count;
        int index;
        bool hasPrevious, hasNext, hasCurrent;
        int nextInCircle;
    };
    // In the last two rows the index is off the list. At -1 there is a next picture but no
    // previous one, at 5 of 3 it is the reverse, and both lead the circle back to 0.
    const Case cases[] = {
        {0, 0, false, false, false, 0}, {1, 0, false, false, true, 0},
        {3, 0, false, true, true, 1},   {3, 1, true, true, true, 2},
        {3, 2, true, false, true, 0},   {3, -1, false, true, false, 0},
        {3, 5, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pictures at " << c.index);
        PageList pages;
        for (int i = 0; i < c.count; ++i)
            pages.append(QStringLiteral("C:\\%1.jpg").arg(i));
        pages.setIndex(c.index);
        EXPECT_EQ(pages.hasPrevious(), c.hasPrevious);
        EXPECT_EQ(pages.hasNext(), c.hasNext);
        EXPECT_EQ(pages.hasCurrent(), c.hasCurrent);
        // Without a current picture, current() gives an empty string.
        EXPECT_EQ(pages.current(),
                  c.hasCurrent ? QStringLiteral("C:\\%1.jpg").arg(c.index) : QString());
        EXPECT_EQ(pages.nextInCircle(), c.nextInCircle);
    }
}
