/*
 * Checks the geometry functions of the editing grid: mapping a point to a cell, the boxes of cells
 * and selection rings, the active-slots frame and the centring of text. The HitCase table pins
 * exact pixel edges, each case sitting at the first or last pixel of a hit range or just outside
 * it. Boxes are compared as left, top, right, bottom with right and bottom exclusive, so rowBox(0,
 * 0) spans x 35 to 46 and y 30 to 41.
 */
#include "GridGeometry.h"

#include <gtest/gtest.h>

namespace {

// One probe point; slot and row are compared only when hit is true.
struct HitCase {
    const char* what;
    int x, y;
    bool hit;
    int slot, row;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.what << " (" << c.x << ", " << c.y << ")";
}

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, MapsPointToSlotAndRow) {
    const HitCase& c = GetParam();
    // A sentinel no valid slot or row can equal, so a miss that writes to either is caught.
    int slot = -7, row = -7;
    EXPECT_EQ(gridHitTest(c.x, c.y, slot, row), c.hit);
    if (c.hit) {
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(row, c.row);
    } else {
        // A miss leaves the out-parameters alone.
        EXPECT_EQ(slot, -7);
        EXPECT_EQ(row, -7);
    }
}

// Named so the hit column of the table reads at a glance; the slot and row of MISS cases are never
// compared.
constexpr bool MISS = false;
constexpr bool HIT = true;

// The pitch is 15 pixels both ways, so x 1161 = 36 + 15 * 75 is the first hit column of slot 75,
// and the last hit pixel of slot 9, row 5 is 46 + 135 = 181, 42 + 75 = 117. HOLD and FADE lie
// below row 7 with box tops 150 and 165, and the number band above the rows hits NUMBER_ROW only
// inside a slot's columns.
INSTANTIATE_TEST_SUITE_P(
    Grid, HitTest,
    ::testing::Values(
        // Columns: 36 + 15i .. 46 + 15i hit slot i; the left outline and the gap miss.
        HitCase{"slot 0 left outline", 35, 35, MISS, 0, 0},
        HitCase{"slot 0 first column", 36, 35, HIT, 0, 0},
        HitCase{"slot 0 right outline", 46, 35, HIT, 0, 0},
        HitCase{"gap after slot 0 start", 47, 35, MISS, 0, 0},
        HitCase{"gap after slot 0 end", 50, 35, MISS, 0, 0},
        HitCase{"slot 1 first column", 51, 35, HIT, 1, 0},
        HitCase{"slot 4 left outline", 95, 100, MISS, 0, 0},
        HitCase{"slot 75 first column", 1161, 35, HIT, 75, 0},
        HitCase{"slot 75 last column", 1171, 35, HIT, 75, 0},
        HitCase{"right of slot 75", 1172, 35, MISS, 0, 0},
        HitCase{"far right", 5000, 35, MISS, 0, 0},
        HitCase{"labels at the left", 10, 155, MISS, 0, 0},
        HitCase{"negative x", -40, 35, MISS, 0, 0},
        // Rows: 31 + 15j .. 42 + 15j hit row j, one pixel below the box.
        HitCase{"row 0 top outline", 40, 30, MISS, 0, 0}, HitCase{"row 0 first", 40, 31, HIT, 0, 0},
        HitCase{"row 0 below its box", 40, 42, HIT, 0, 0},
        HitCase{"between rows 0 and 1", 40, 43, MISS, 0, 0},
        HitCase{"between rows 0 and 1 end", 40, 45, MISS, 0, 0},
        HitCase{"row 1 first", 40, 46, HIT, 0, 1},
        HitCase{"cell's last hit pixel", 46 + 15 * 9, 42 + 15 * 5, HIT, 9, 5},
        HitCase{"row 7 top outline", 40, 135, MISS, 0, 0},
        HitCase{"row 7 last", 40, 147, HIT, 0, 7}, HitCase{"before HOLD", 40, 148, MISS, 0, 0},
        HitCase{"HOLD top outline", 40, 150, MISS, 0, 0},
        HitCase{"HOLD first", 40, 151, HIT, 0, HOLD_ROW},
        HitCase{"HOLD last", 40, 162, HIT, 0, HOLD_ROW},
        HitCase{"between HOLD and FADE", 40, 163, MISS, 0, 0},
        HitCase{"FADE top outline", 40, 165, MISS, 0, 0},
        HitCase{"FADE first", 1165, 166, HIT, 75, FADE_ROW},
        HitCase{"FADE last", 1165, 177, HIT, 75, FADE_ROW},
        HitCase{"below FADE", 40, 178, MISS, 0, 0}, HitCase{"far below", 40, 900, MISS, 0, 0},
        // The number band: 11..29.
        HitCase{"number band top edge", 40, 10, MISS, 0, 0},
        HitCase{"number band first", 40, 11, HIT, 0, NUMBER_ROW},
        HitCase{"number band last", 1170, 29, HIT, 75, NUMBER_ROW},
        HitCase{"number band, gap column", 48, 20, MISS, 0, 0},
        HitCase{"above the grid", 40, -3, MISS, 0, 0}));

// For slot s and a row r of the first eight, rowBox has left 35 + 15s and top 30 + 15r, so slot
// 75, row 7 gives 1160, 135. selectionRing grows that box by one pixel on each side for ring 0 and
// by two for ring 1: rowBox(1, 2) is 50, 60, 62, 72 and ring 0 is 49, 59, 63, 73.
TEST(GridGeometry, BoxesOfCellsRingsAndActiveFrame) {
    EXPECT_EQ(rowBox(0, 0), (GridBox{35, 30, 47, 42}));
    EXPECT_EQ(rowBox(75, 7), (GridBox{1160, 135, 1172, 147}));
    EXPECT_EQ(rowBox(2, HOLD_ROW), (GridBox{65, 150, 77, 162}));
    EXPECT_EQ(rowBox(2, FADE_ROW), (GridBox{65, 165, 77, 177}));
    EXPECT_EQ(selectionRing(1, 2, 0), (GridBox{49, 59, 63, 73}));
    EXPECT_EQ(selectionRing(1, 2, 1), (GridBox{48, 58, 64, 74}));
    // The frame's right edge is 34 + 15 * count, so zero slots leave a one-pixel column at x 33
    // and 76 slots end at 1174.
    EXPECT_EQ(activeSlotsFrame(0), (GridBox{33, 27, 34, 180}));
    EXPECT_EQ(activeSlotsFrame(1), (GridBox{33, 27, 49, 180}));
    EXPECT_EQ(activeSlotsFrame(76), (GridBox{33, 27, 1174, 180}));
    // Counts from a damaged file must neither overflow nor turn into a visible frame.
    EXPECT_GE(activeSlotsFrame(2147483647).right, GRID_WIDTH);
    EXPECT_LE(activeSlotsFrame(-2147483647 - 1).right, 33);
}

// The left is the box left 35 + 15 * slot plus (12 - width) / 2 with integer division, e.g. slot
// 1, width 7 gives 50 + 2 = 52, and width 15 gives 35 - 1 = 34.
TEST(GridGeometry, TextIsCentredByItsWidthTruncatingTowardZero) {
    EXPECT_EQ(centredTextLeft(0, 12), 35);
    EXPECT_EQ(centredTextLeft(0, 6), 38);
    EXPECT_EQ(centredTextLeft(1, 7), 52);  // odd width: one pixel nearer the left outline
    EXPECT_EQ(centredTextLeft(0, 15), 34); // (12 - 15) / 2 == -1
}

} // namespace
