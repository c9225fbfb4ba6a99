/*
 * Pins down the browser's layout arithmetic with tables of cases: fitting a picture into its box,
 * choosing the rows for the three thumbnails, and turning a click on the strip into a step. The
 * functions need no window. The last two belong together, since a click step is the row in the
 * clicked slot minus the current row.
 */
#include "BrowserLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace browserlayout;

struct FitCase {
    QSize picture;
    QSize drawn;
    QPoint at;
};

TEST(BrowserLayoutTest, PictureIsFittedIntoTheBoxWithoutEnlarging) {
    // The box is 640 x 640 with its corner at (334, 52), and the drawn picture is centred in it
    // with halves cut off. For 500 x 300: 334 + 140 / 2 = 404 and 52 + 340 / 2 = 222.
    const FitCase cases[] = {
        {{3000, 2000}, {640, 427}, {334, 158}},
        {{2000, 3000}, {426, 640}, {441, 52}},
        {{500, 300}, {500, 300}, {404, 222}},
        {{640, 640}, {640, 640}, {334, 52}},
        {{641, 640}, {639, 639}, {334, 52}}, // trunc(641 / 640 x 639) = 639
        {{1, 1}, {1, 1}, {653, 371}},
        // Far wider than high: one pixel of height, not nothing.
        {{20000, 10}, {640, 1}, {334, 371}},
        {{10, 20000}, {1, 640}, {653, 52}},
    };
    for (const FitCase& c : cases) {
        const Fit fit = fitIntoBox(c.picture);
        EXPECT_EQ(fit.size, c.drawn) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(fit.position, c.at) << c.picture.width() << "x" << c.picture.height();
    }
    // Without a width or a height there is no ratio to scale by, so the result is an empty Fit.
    EXPECT_EQ(fitIntoBox(QSize(0, 0)), Fit{});
    EXPECT_EQ(fitIntoBox(QSize(100, 0)), Fit{});
}

struct RowsCase {
    int count;
    int current;
    std::array<int, 3> slotRows;
};

TEST(BrowserLayoutTest, ThumbnailsShowTheNeighboursOfTheShownRow) {
    // The current row takes the middle slot unless that would run past an end: of 10 pictures, row
    // 4 shows 3, 4, 5, but row 9 shows 7, 8, 9. Unused slots hold -1.
    const RowsCase cases[] = {
        {0, -1, {-1, -1, -1}}, {1, 0, {0, -1, -1}}, {2, 0, {0, 1, -1}}, {2, 1, {0, 1, -1}},
        {3, 2, {0, 1, 2}},     {10, 0, {0, 1, 2}},  {10, 9, {7, 8, 9}}, {10, 4, {3, 4, 5}},
        {4, 1, {0, 1, 2}},     {4, 2, {1, 2, 3}},
    };
    for (const RowsCase& c : cases) {
        const ThumbnailRows rows = thumbnailRows(c.count, c.current);
        EXPECT_EQ(rows.slotRows, c.slotRows) << c.count << " pictures, row " << c.current;
        EXPECT_EQ(rows.selected, c.current) << c.count << " pictures, row " << c.current;
    }
}

struct ClickCase {
    int count;
    int current;
    int x;
    int step;
};

TEST(BrowserLayoutTest, ThumbnailClicksMoveToTheRowInTheSlot) {
    const int first = 60, second = 160, third = 260;
    // With 10 pictures and row 9 shown, the first slot holds row 7, so a click there gives 7 - 9 =
    // -2. A slot without a picture gives 0, as does the current one.
    const ClickCase cases[] = {
        {1, 0, first, 0},
        {2, 1, first, -1},
        {2, 0, second, 1},
        {2, 0, first, 0},
        {2, 1, second, 0},
        {2, 0, third, 0},
        {3, 0, second, 1},
        {3, 0, third, 2},
        {3, 1, first, -1},
        {3, 1, third, 1},
        {3, 2, first, -2},
        {3, 2, second, -1},
        {3, 2, third, 0},
        {10, 0, second, 1},
        {10, 0, third, 2},
        {10, 9, first, -2},
        {10, 9, second, -1},
        {10, 5, first, -1},
        {10, 5, third, 1},
        {10, 5, second, 0},
        // Between the slotRows and on their edges nothing happens.
        {10, 5, 110, 0},
        {10, 5, 108, 0},
        {10, 5, 114, 0},
        {10, 5, 312, 0},
        {10, 5, 12, 0},
    };
    for (const ClickCase& c : cases) {
        EXPECT_EQ(thumbnailClickStep(c.count, c.current, QPoint(c.x, 530)), c.step)
            << c.count << " pictures, row " << c.current << ", x " << c.x;
    }
    // Strictly inside the strip's height.
    EXPECT_EQ(thumbnailClickStep(10, 5, QPoint(60, 488)), 0);
    EXPECT_EQ(thumbnailClickStep(10, 5, QPoint(60, 584)), 0);
    EXPECT_EQ(thumbnailClickStep(10, 5, QPoint(60, 489)), -1);
    EXPECT_EQ(thumbnailClickStep(10, 5, QPoint(60, 583)), -1);
}

} // namespace
