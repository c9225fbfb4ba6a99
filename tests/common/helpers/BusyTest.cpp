/*
 * Checks that nested guards on one flag leave it set until the outer one ends.
 */
#include "Busy.h"

#include <gtest/gtest.h>

TEST(BusyTest, ACommandInsideAnotherLeavesTheFlagSetForTheOuterOne) {
    bool running = false;
    {
        const Busy outer(running);
        {
            const Busy inner(running);
            EXPECT_TRUE(running);
        }
        EXPECT_TRUE(running);
    }
    EXPECT_FALSE(running);
}
