// Where printed pictures go: one picture fitted, resized, tiled and at
// 4 x 6 inches, and proof sheets' cells; Print Options' lists and switch.

#include "PrintGeometry.h"

#include "PrintOptionsState.h"

#include <gtest/gtest.h>

namespace {

// A portrait printable area of 8.0 x 10.5 inches at 300 dpi, a quarter
// inch from the paper's corner.
PageGeometry letter(double off = 0.25) {
    PageGeometry page;
    page.dpiX = page.dpiY = 300;
    page.offX = page.offY = off;
    page.pageW = 8.0;
    page.pageH = 10.5;
    return page;
}

// The same area turned to 10.5 x 8.0 inches. Only the sides are swapped; dpi and offsets stay as
// letter() sets them.
PageGeometry landscapeLetter() {
    PageGeometry page = letter();
    std::swap(page.pageW, page.pageH);
    return page;
}

void expectSize(QSizeF seen, double width, double height, const char* name) {
    EXPECT_NEAR(seen.width(), width, 0.005) << name;
    EXPECT_NEAR(seen.height(), height, 0.005) << name;
}

// The longer side of the picture is scaled to the shorter side of the page, however either is
// turned. 3000 x 2000 gives 8.0 x 5.333 even on a page 10.5 wide, and 2000 x 3000 gives 5.333 x
// 8.0. A picture without a size must come back as 0 x 0.
TEST(PrintGeometryTest, OnePictureTakesThePagesShorterSideWithItsLongerSide) {
    const PageGeometry landscape = landscapeLetter();
    struct Case {
        const char* name;
        QSize picture;
        PageGeometry page;
        double width, height;
    };
    const Case cases[] = {
        {"landscape picture", {3000, 2000}, letter(), 8.0, 5.333},
        {"portrait picture: its height is the page's width", {2000, 3000}, letter(), 5.333, 8.0},
        {"square", {1000, 1000}, letter(), 8.0, 8.0},
        {"landscape page: its height is the shorter side", {3000, 2000}, landscape, 8.0, 5.333},
        {"unreadable", {0, 0}, letter(), 0, 0},
    };
    for (const Case& c : cases)
        expectSize(FitPictureToPage(c.picture, c.page), c.width, c.height, c.name);
}

TEST(PrintGeometryTest, CopiesOfOnePicture) {
    // What a 3:2 picture gets on letter() at 100 percent. It is kept unrounded because row
    // positions derived from it are compared to within 1e-6.
    const QSizeF landscape(8.0, 8.0 / 1.5);
    struct Case {
        const char* name;
        OnePictureChoice choice;
        PageGeometry page;
        // In inches from the printable area's corner, not the paper's, and in the order expected
        // back: left to right, then down.
        std::vector<QRectF> copies;
    };
    const double h50 = 0.5 * landscape.height(), h40 = 0.4 * landscape.height();
    // A copy starts at the offset unless it would then pass the far edge, in which case it moves
    // back to end on that edge: at 99 percent, 0.25 + 7.92 passes 8.0, so x is 8.0 - 7.92 = 0.08.
    // At 40 percent two columns end at 0.25 + 2 x 3.2 + 0.03 = 6.68, within 7.75, and a third
    // would end at 9.91. Four rows end at 8.87, within 10.25, and a fifth would end at 11.04. The
    // 4 x 6 print ignores both the offset and the picture's own shape.
    const Case cases[] = {
        {"as wide as the printable area: from its corner",
         {landscape, 100, false, false},
         letter(),
         {QRectF(0, 0.25, 8.0, landscape.height())}},
        {"as high as a landscape area: from its top",
         {QSizeF(5.333, 8.0), 100, false, false},
         landscapeLetter(),
         {QRectF(0.25, 0, 5.333, 8.0)}},
        {"half size untiled",
         {landscape, 50, false, false},
         letter(),
         {QRectF(0.25, 0.25, 4.0, h50)}},
        // 0.25 + 2 x 4.0 + 0.03 passes 8.0 - 0.25: one column, rows down
        // to 10.5 - 0.25.
        {"half size tiled: one column of three",
         {landscape, 50, true, false},
         letter(),
         {QRectF(0.25, 0.25, 4.0, h50), QRectF(0.25, 0.25 + (h50 + 0.03), 4.0, h50),
          QRectF(0.25, 0.25 + 2 * (h50 + 0.03), 4.0, h50)}},
        {"40 percent tiled: two columns of four rows",
         {landscape, 40, true, false},
         letter(),
         {QRectF(0.25, 0.25, 3.2, h40), QRectF(3.48, 0.25, 3.2, h40),
          QRectF(0.25, 0.25 + (h40 + 0.03), 3.2, h40), QRectF(3.48, 0.25 + (h40 + 0.03), 3.2, h40),
          QRectF(0.25, 0.25 + 2 * (h40 + 0.03), 3.2, h40),
          QRectF(3.48, 0.25 + 2 * (h40 + 0.03), 3.2, h40),
          QRectF(0.25, 0.25 + 3 * (h40 + 0.03), 3.2, h40),
          QRectF(3.48, 0.25 + 3 * (h40 + 0.03), 3.2, h40)}},
        {"a copy too wide for the page is printed once, whatever the rows, and ends on it",
         {landscape, 99, true, false},
         letter(),
         {QRectF(0.08, 0.25, 7.92, 0.99 * landscape.height())}},
        {"4 x 6 stretches a portrait picture at the corner",
         {QSizeF(5.333, 8.0), 100, false, true},
         letter(),
         {QRectF(0, 0, 6.0, 4.0)}},
    };
    for (const Case& c : cases) {
        const std::vector<QRectF> copies = PlaceOnePicture(c.page, c.choice);
        // Must stop the test on a mismatch, since the loop below uses the same index for both
        // lists and could read past the end of the expected one.
        ASSERT_EQ(copies.size(), c.copies.size()) << c.name;
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_NEAR(copies[i].x(), c.copies[i].x(), 1e-6) << c.name << " copy " << i;
            EXPECT_NEAR(copies[i].y(), c.copies[i].y(), 1e-6) << c.name << " copy " << i;
            expectSize(copies[i].size(), c.copies[i].width(), c.copies[i].height(), c.name);
        }
    }
}

TEST(PrintGeometryTest, ProofSheetCells) {
    // A cell is 1.3333 times as wide as it is high, and 0.04 inch is added each way for the gap,
    // so cells repeat every 2.7066 across and 2.04 down. The 1e-9 tolerance tells 1.3333 apart
    // from an exact 4/3.
    const ProofSheetGrid two = ProofSheetGridFor(letter(), 2.0);
    EXPECT_NEAR(two.cellW, 2.6666, 1e-9);
    // Part cells are dropped: 8.0 / 2.7066 is 2.96 and still gives two columns.
    EXPECT_EQ(two.cols, 2); // 8.0 / 2.7066
    EXPECT_EQ(two.rows, 5); // 10.5 / 2.04
    EXPECT_EQ(two.cellsPerPage(), 10);
    EXPECT_EQ(two.cellOrigin(letter(), 0), QPointF(0.25, 0.25));
    // Cells are numbered from 0 along each row, so with two columns cell 9 is in row 4, column 1.
    const QPointF last = two.cellOrigin(letter(), 9);
    EXPECT_NEAR(last.x(), 0.25 + 2.7066, 1e-9);
    EXPECT_NEAR(last.y(), 0.25 + 4 * 2.04, 1e-9);

    // Above 5.97 inches no column fits on 8.0 inches.
    EXPECT_EQ(ProofSheetGridFor(letter(), 5.97).cols, 1);
    // 5.97 x 1.3333 + 0.04 is 7.9998, which goes into 8.0 once; 5.98 gives 8.0131 and goes in zero
    // times. The grid then reports zero cells per page, which code dividing by that count has to
    // rule out first.
    EXPECT_EQ(ProofSheetGridFor(letter(), 5.98).cols, 0);
    EXPECT_EQ(ProofSheetGridFor(letter(), 5.98).cellsPerPage(), 0);

    // A name's box: below the picture as drawn, as wide as the cell, down
    // to the next row.
    const QRectF box = two.nameBox(QPointF(0.25, 0.25), QSizeF(2.4, 1.5));
    EXPECT_NEAR(box.left(), 0.25, 1e-9);
    EXPECT_NEAR(box.top(), 1.75, 1e-9);
    EXPECT_NEAR(box.width(), 2.6666, 1e-9);
    // The gap belongs to the box: a picture using the full 2.0 inches of height would leave just
    // 0.04 for its name.
    EXPECT_NEAR(box.bottom(), 0.25 + 2.04, 1e-9);
}

TEST(PrintGeometryTest, PicturesFitIntoProofCellsKeepingTheirAspect) {
    struct Case {
        const char* name;
        QSize picture;
        double width, height;
    };
    // The tighter side decides, not the picture's orientation. 1200 x 1000 at the full width of
    // 2.6666 would be 2.2222 high, over the 2.0 allowed, so the height sets the scale and the
    // width becomes 2.4.
    const Case cases[] = {
        {"wide landscape takes the width", {3000, 1000}, 2.6666, 0.8889},
        {"landscape of 1200 x 1000 is held to the height", {1200, 1000}, 2.4, 2.0},
        {"portrait takes the height", {1000, 1500}, 1.3333, 2.0},
        {"square", {800, 800}, 2.0, 2.0},
        {"unreadable", {0, 0}, 0, 0},
    };
    for (const Case& c : cases)
        expectSize(FitIntoProofCell(c.picture, 2.6666, 2.0), c.width, c.height, c.name);
}

TEST(PrintGeometryTest, TheProofHeightFollowsTheResizeList) {
    // Entry n of the resize list stands for 100 - n percent, here of a 2.0 inch cell: entry 67 is
    // 33 percent, or 0.66. The comparisons are exact.
    EXPECT_EQ(ProofHeightForEntry(0), 2.0);
    EXPECT_EQ(ProofHeightForEntry(50), 1.0);
    EXPECT_EQ(ProofHeightForEntry(67), 0.66);
    EXPECT_EQ(ProofHeightForEntry(99), 0.02);
    EXPECT_EQ(InchesText(5.3333), QStringLiteral("5.33"));
    EXPECT_EQ(RoundToHundredths(2.6666), 2.67);
}

// Print Options' lists as each step leaves them, and what will print.
TEST(PrintOptionsStateTest, TheTileListIsRefilledByThePercentage) {
    // The steps share one state and run in order, so each starts from what the previous one left.
    struct Step {
        const char* name;
        std::function<void(PrintOptionsState&)> act;
        QStringList tileItems;
        // -1 goes with an empty list; otherwise 0 is "no" and 1 is "yes".
        int tileEntry;
        bool tileEnabled;
        int percent;
        bool tile;
        // Rounded to hundredths, but worked out from the unrounded full size: 80 percent of 5.3333
        // is 4.27, whereas 80 percent of 5.33 would show 4.26.
        double height, width;
    };
    const QStringList noYes{QStringLiteral("no"), QStringLiteral("yes")};
    const Step steps[] = {
        {"opened at 100 percent: no tiles",
         [](PrintOptionsState&) {},
         {},
         -1,
         false,
         100,
         false,
         5.33,
         8.0},
        {"50 percent offers tiles", [](PrintOptionsState& s) { s.ChooseResize(50); }, noYes, 0,
         true, 50, false, 2.67, 4.0},
        {"yes tiles", [](PrintOptionsState& s) { s.ChooseTile(1); }, noYes, 1, true, 50, true, 2.67,
         4.0},
        {"another percentage shows no and prints untiled",
         [](PrintOptionsState& s) { s.ChooseResize(20); }, noYes, 0, true, 80, false, 4.27, 6.4},
        {"back to 100 percent empties the list",
         [](PrintOptionsState& s) { s.ChooseResize(0); },
         {},
         -1,
         false,
         100,
         false,
         5.33,
         8.0},
    };
    PrintOptionsState state;
    state.Open(QSizeF(8.0, 8.0 / 1.5));
    for (const Step& step : steps) {
        step.act(state);
        EXPECT_EQ(state.tileItems, step.tileItems) << step.name;
        EXPECT_EQ(state.tileEntry, step.tileEntry) << step.name;
        EXPECT_EQ(state.tileEnabled, step.tileEnabled) << step.name;
        EXPECT_EQ(state.percent, step.percent) << step.name;
        EXPECT_EQ(state.resizeEntry, 100 - step.percent) << step.name;
        EXPECT_EQ(state.tile, step.tile) << step.name;
        EXPECT_EQ(state.height, step.height) << step.name;
        EXPECT_EQ(state.width, step.width) << step.name;
    }
}

TEST(PrintOptionsStateTest, FourBySixAndBack) {
    struct Case {
        const char* name;
        int resizeEntry; // chosen before the switch
        // Needs a resize entry other than 0, because at 100 percent the tile list has no "yes" to
        // choose.
        bool tileYes;
        // While 4 x 6 is on.
        int onTileEntry;
        // Once it is off again: the percentage chosen before, shown as chosen.
        double offHeight, offWidth;
        QStringList offTileItems;
    };
    const QStringList noYes{QStringLiteral("no"), QStringLiteral("yes")};
    const Case cases[] = {
        {"at 100 percent", 0, false, -1, 5.33, 8.0, {}},
        {"at 50 percent tiled", 50, true, 0, 2.67, 4.0, noYes},
    };
    for (const Case& c : cases) {
        PrintOptionsState state;
        state.Open(QSizeF(8.0, 8.0 / 1.5));
        // The percentage comes first: choosing one resets the tile list to "no" and would undo an
        // earlier "yes".
        state.ChooseResize(c.resizeEntry);
        if (c.tileYes)
            state.ChooseTile(1);
        const int percent = state.percent;

        state.SetFourBySix(true);
        EXPECT_TRUE(state.fourBySix) << c.name;
        EXPECT_EQ(state.height, 4.0) << c.name;
        EXPECT_EQ(state.width, 6.0) << c.name;
        EXPECT_EQ(state.resizeEntry, 19) << c.name; // shows 81%
        // The list moves to entry 19 while the percentage keeps its value, so here the two no
        // longer add up to 100. Switching off needs the kept value to bring the list back.
        EXPECT_EQ(state.percent, percent) << c.name;
        EXPECT_EQ(state.tileEntry, c.onTileEntry) << c.name;
        EXPECT_FALSE(state.tile) << c.name;
        EXPECT_FALSE(state.resizeEnabled) << c.name;
        EXPECT_FALSE(state.tileEnabled) << c.name;
        // The switch has to reach what choice() hands out as well as the state's own field.
        EXPECT_TRUE(state.choice().fourBySix) << c.name;

        state.SetFourBySix(false);
        EXPECT_FALSE(state.fourBySix) << c.name;
        EXPECT_EQ(state.percent, percent) << c.name;
        EXPECT_EQ(state.resizeEntry, c.resizeEntry) << c.name;
        EXPECT_TRUE(state.resizeEnabled) << c.name;
        EXPECT_EQ(state.height, c.offHeight) << c.name;
        EXPECT_EQ(state.width, c.offWidth) << c.name;
        EXPECT_EQ(state.tileItems, c.offTileItems) << c.name;
        // Unlike the percentage, a tile "yes" does not come back: the list offers both entries
        // again at 50 percent, but the picture prints untiled until "yes" is chosen anew.
        EXPECT_FALSE(state.tile) << c.name;
    }
}

} // namespace
