/*
 * Renders the grid of a FormFixture window through grabGrid and checks pixels against exact
 * colours: cell fills and outlines, the white selection rings, the HOLD and FADE boxes and their
 * letters, the black active-slots frame and the yellow number of the current slot. Each test first
 * sets state on the fixture's sequenceTable or form, so the grabbed image shows it. The helpers
 * read spans of pixels so that a whole cross-section of a cell can be compared in one assertion.
 */
#include "FormFixture.h"
#include "GridGeometry.h"
#include "Sequencetable.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class GridPaint : public FormFixture {};

// A tolerant threshold, so antialiased text close to yellow still counts; white fails on its blue
// channel.
bool isYellow(QRgb pixel) {
    return qRed(pixel) >= 0xF0 && qGreen(pixel) >= 0xF0 && qBlue(pixel) <= 0x40;
}

// Counts over the half-open rectangle [left, right) x [top, bottom).
int yellowPixelsIn(const QImage& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += isYellow(image.pixel(x, y));
    return count;
}

// Both ends are inclusive, unlike yellowPixelsIn: from 79 to 93 yields 15 pixels.
std::vector<QRgb> row(const QImage& image, int y, int fromX, int toX) {
    std::vector<QRgb> pixels;
    for (int x = fromX; x <= toX; ++x)
        pixels.push_back(image.pixel(x, y));
    return pixels;
}

std::vector<QRgb> column(const QImage& image, int x, int fromY, int toY) {
    std::vector<QRgb> pixels;
    for (int y = fromY; y <= toY; ++y)
        pixels.push_back(image.pixel(x, y));
    return pixels;
}

TEST_F(GridPaint, BackgroundCellFillAndOutline) {
    // Slot 3, row 2 gets channel values 15, 8 and 1, which the fill below expects as 240, 128 and
    // 16.
    sequenceTable.setColor(3, 2, 15, 8, 1);
    const QImage image = grabGrid();
    ASSERT_EQ(image.size(), QSize(GRID_WIDTH, GRID_HEIGHT));
    EXPECT_EQ(image.pixel(0, 0), WHITE);
    EXPECT_EQ(image.pixel(GRID_WIDTH - 1, GRID_HEIGHT - 1), WHITE);
    EXPECT_EQ(image.pixel(1, 100), BACKGROUND);
    EXPECT_EQ(image.pixel(1189, 182), BACKGROUND);
    // Slot 3, row 2 is [80, 92) x [60, 72): grey ring, channel * 16 inside.
    const QRgb fill = qRgb(240, 128, 16);
    // Background at 79, the grey outline at 80 and 91, ten fill pixels between, background from
    // 92; the cell is square, so the same sequence holds across at y 65 and down at x 85.
    const std::vector<QRgb> across = {BACKGROUND, GREY, fill, fill,       fill,
                                      fill,       fill, fill, fill,       fill,
                                      fill,       fill, GREY, BACKGROUND, BACKGROUND};
    EXPECT_EQ(row(image, 65, 79, 93), across);
    EXPECT_EQ(column(image, 85, 59, 73), across);
    // Untouched cells are black.
    EXPECT_EQ(image.pixel(40 + 15 * 70, 140), BLACK);
}

TEST_F(GridPaint, SelectedCellHasTwoWhiteRingsAndNeighboursShareLines) {
    // An isolated selected cell: slot 10, row 5, box [185, 197) x [105, 117).
    sequenceTable.selectCell(10, 5);
    // Slots 3 and 4 of row 2 side by side, and rows 2 and 3 of slot 3 one above the other.
    sequenceTable.selectCell(3, 2);
    sequenceTable.selectCell(4, 2);
    sequenceTable.selectCell(3, 3);
    const QImage image = grabGrid();

    // From x 182: background, the two white rings at 183 and 184, the grey outline at 185, ten
    // black pixels of the untouched cell, the outline at 196, the rings at 197 and 198 and
    // background at 199; selection adds rings without changing the fill.
    const std::vector<QRgb> isolated = {BACKGROUND, WHITE, WHITE, GREY,  BLACK, BLACK,
                                        BLACK,      BLACK, BLACK, BLACK, BLACK, BLACK,
                                        BLACK,      BLACK, GREY,  WHITE, WHITE, BACKGROUND};
    EXPECT_EQ(row(image, 110, 182, 199), isolated);
    EXPECT_EQ(column(image, 190, 102, 119), isolated);

    // Between slot 3 (box ends at 91) and slot 4 (box begins at 95) all three columns are white:
    // inner ring of 3, the shared outer line, inner ring of 4.
    EXPECT_EQ(row(image, 65, 91, 95), (std::vector<QRgb>{GREY, WHITE, WHITE, WHITE, GREY}));
    // Slot 5 is not selected: past slot 4's rings the background shows.
    EXPECT_EQ(row(image, 65, 106, 110), (std::vector<QRgb>{GREY, WHITE, WHITE, BACKGROUND, GREY}));
    // Rows 2 and 3 of slot 3 share the line at pixel row 73.
    EXPECT_EQ(column(image, 85, 71, 75), (std::vector<QRgb>{GREY, WHITE, WHITE, WHITE, GREY}));
}

TEST_F(GridPaint, HoldAndFadeBoxesAreOutlinedAndNotFilled) {
    const QImage image = grabGrid();
    // Slots 0, 40 and 75 cover both ends and the middle; each box runs 12 pixels from left and
    // top, its four corners grey.
    for (int slot : {0, 40, 75}) {
        const int left = 35 + 15 * slot;
        for (int top : {150, 165}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " top " << top);
            EXPECT_EQ(image.pixel(left, top), GREY);
            EXPECT_EQ(image.pixel(left + 11, top + 11), GREY);
            EXPECT_EQ(image.pixel(left + 11, top), GREY);
            EXPECT_EQ(image.pixel(left, top + 11), GREY);
            // Inside and on both flanks the background shows, so these boxes get no fill as the
            // channel rows do.
            EXPECT_EQ(image.pixel(left + 1, top + 1), BACKGROUND);
            EXPECT_EQ(image.pixel(left - 1, top + 5), BACKGROUND);
            EXPECT_EQ(image.pixel(left + 12, top + 5), BACKGROUND);
        }
    }
}

// Codes 0 to 15 go to the slot of the same number in both HOLD and FADE, so each slot's two boxes
// must hold the same letter and each code a different one.
TEST_F(GridPaint, EachCodeShowsItsOwnLetterInHoldAndFadeAlike) {
    for (unsigned code = 0; code < 16; ++code) {
        sequenceTable.setHold(code, uint8_t(code));
        sequenceTable.setFade(code, uint8_t(code));
    }
    const QImage image = grabGrid();
    std::set<std::vector<QRgb>> holdLetters;
    for (int code = 0; code < 16; ++code) {
        // 36 + 15 * code is one past the box's left outline, so the 10 by 10 copy holds only the
        // inside, without the outline.
        const QImage hold = image.copy(36 + 15 * code, 151, 10, 10);
        const QImage fade = image.copy(36 + 15 * code, 166, 10, 10);
        EXPECT_EQ(hold, fade) << "code " << code;
        std::vector<QRgb> pixels;
        for (int y = 0; y < hold.height(); ++y)
            for (int x = 0; x < hold.width(); ++x)
                pixels.push_back(hold.pixel(x, y));
        EXPECT_TRUE(std::count(pixels.begin(), pixels.end(), BACKGROUND) < int(pixels.size()))
            << "code " << code << " shows no letter";
        holdLetters.insert(pixels);
    }
    // Sixteen distinct images means no two codes share a letter.
    EXPECT_EQ(holdLetters.size(), 16u);
}

struct FrameCase {
    int activeSlots;
    // The x of the frame's right black column, activeSlotsFrame(n).right - 1: 34 + 15 - 1 = 48 for
    // one slot, 183 for ten and 1173 for 76.
    int rightColumn; // -1: past the edge
};

class ActiveFrame : public FormFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ActiveFrame, FramesTheActiveColumns) {
    const FrameCase c = GetParam();
    sequenceTable.setActiveSlots(c.activeSlots);
    // A selected cell in slot 0: the frame's left column lies over its outer white ring.
    sequenceTable.selectCell(0, 3);
    const QImage image = grabGrid();

    EXPECT_EQ(image.pixel(33, 27), BLACK);
    EXPECT_EQ(image.pixel(33, 179), BLACK);
    EXPECT_EQ(image.pixel(33, 80), BLACK); // outer ring column of slot 0, row 3
    EXPECT_EQ(image.pixel(33, 26), BACKGROUND);
    EXPECT_EQ(image.pixel(33, 180), BACKGROUND);
    EXPECT_EQ(image.pixel(32, 100), BACKGROUND);
    if (c.rightColumn >= 0) {
        EXPECT_EQ(image.pixel(c.rightColumn, 27), BLACK);
        EXPECT_EQ(image.pixel(c.rightColumn, 100), BLACK);
        EXPECT_EQ(image.pixel(c.rightColumn, 179), BLACK);
        EXPECT_NE(image.pixel(c.rightColumn + 1, 27), BLACK);
        EXPECT_NE(image.pixel(c.rightColumn + 1, 179), BLACK);
        // With no active slots the right column is x 33 itself, so the inside column at 34 is
        // checked only when the two differ.
        if (c.rightColumn > 33) {
            EXPECT_NE(image.pixel(34, 100), BLACK);
        }
    } else {
        // Clipped: the top and bottom rows run to the edge, no right column is drawn.
        EXPECT_EQ(image.pixel(GRID_WIDTH - 1, 27), BLACK);
        EXPECT_EQ(image.pixel(GRID_WIDTH - 1, 179), BLACK);
        // The last column at mid height is the grid's white border, and 1173, where a 76-slot
        // frame would end, stays background.
        EXPECT_EQ(image.pixel(GRID_WIDTH - 1, 100), WHITE);
        EXPECT_EQ(image.pixel(1173, 100), BACKGROUND);
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, ActiveFrame,
                         ::testing::Values(FrameCase{0, 33}, FrameCase{1, 48}, FrameCase{10, 183},
                                           FrameCase{76, 1173}, FrameCase{200, -1}),
                         [](const auto& info) {
                             // Gives case names such as active200.
                             return "active" + std::to_string(info.param.activeSlots);
                         });

class CurrentNumber : public FormFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CurrentNumber, OnlyTheCurrentSlotsNumberIsYellow) {
    form->currentSlot = GetParam();
    const QImage image = grabGrid();
    for (int slot = 0; slot < int(SLOT_COUNT); ++slot) {
        const int left = 35 + 15 * slot;
        // The number's band, a little wider than its column for wide texts.
        const int yellow = yellowPixelsIn(image, left - 2, 0, left + 14, 30);
        if (slot == GetParam())
            EXPECT_GT(yellow, 0) << "slot " << slot;
        else
            EXPECT_EQ(yellow, 0) << "slot " << slot;
    }
    // An out-of-range slot must light no number anywhere in the image, not only in the bands of
    // valid slots that the loop checks.
    const bool inRange = GetParam() >= 0 && GetParam() < int(SLOT_COUNT);
    if (!inRange) {
        EXPECT_EQ(yellowPixelsIn(image, 0, 0, GRID_WIDTH, GRID_HEIGHT), 0);
    }
}

// -1 and 80 lie outside the slot range 0 to 75; the others are the first, a middle and the last
// slot.
INSTANTIATE_TEST_SUITE_P(Grid, CurrentNumber, ::testing::Values(0, 37, 75, -1, 80));

TEST_F(GridPaint, NumbersAreBlackAndWithinTheirBand) {
    // With -1 no number is drawn yellow, so every number should show as dark ink.
    form->currentSlot = -1;
    const QImage image = grabGrid();
    // Slots 9 and 10 cover the step from one to two digits; a pixel with qGray below 0x40 counts
    // as ink, searched one column beyond the box on each side.
    for (int slot : {0, 9, 10, 75}) {
        const int left = 35 + 15 * slot;
        int dark = 0;
        for (int y = 10; y < 27; ++y)
            for (int x = left - 1; x < left + 13; ++x)
                dark += qGray(image.pixel(x, y)) < 0x40;
        EXPECT_GT(dark, 0) << "slot " << slot;
    }
    // Nothing but background between the numbers and the first row's rings.
    for (int x = 1; x < GRID_WIDTH - 1; ++x)
        ASSERT_EQ(image.pixel(x, 26), BACKGROUND) << x;
}

} // namespace
