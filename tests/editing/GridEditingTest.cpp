/*
 * Tests how the editor's grid reacts to mouse presses and moves, wheel steps and the colour,
 * selection and last-slot buttons. Each test calls the form's handlers directly at pixel points
 * from gridPoint. It then checks the shared sequenceTable, the form's colour fields, scroll bars
 * and swatches, the repaint count and the previews recorded from the connected device. The fixture
 * sets known left and right colours, a time code, one coloured cell and one selected cell
 * elsewhere before each test, so every expectation compares against those. Press behaviour is
 * tabulated in PRESS_CASES and wheel stepping in WheelCase values, each run by one parameterised
 * test.
 */
#include "EditorFixture.h"

#include "GridGeometry.h"
#include "Shape.h"

#include <QComboBox>
#include <QScrollBar>
#include <array>

namespace {

// Colour triple compared member by member, so EXPECT_EQ can check whole colours and report which
// one differs.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Lets googletest print an Rgb in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Each colour uses different channel values, so after an edit a cell or field shows which source
// its colour came from.
constexpr Rgb CELL_COLOR{1, 2, 3};
constexpr Rgb LEFT_COLOR{4, 5, 6};
constexpr Rgb RIGHT_COLOR{7, 8, 9};
// Index put into the time combo box; a hold or fade store is expected to write this value into the
// slot.
constexpr int TIME_CODE = 7;
// Slot 5 lies beyond the single active slot: edits there work like anywhere else.
constexpr int SLOT = 5;
// The cell at SLOT on this row is the one coloured in SetUp; every press case checks it, even for
// presses on other rows.
constexpr int COLOR_ROW = 2;
// A selected cell elsewhere shows whether the press cleared the selection.
constexpr int OTHER_SLOT = 60, OTHER_ROW = 0;

// Reads the stored channels of one cell from the shared table through its out parameters and
// widens them to int.
Rgb cellColor(int slot, int row) {
    uint8_t r = 0, g = 0, b = 0;
    sequenceTable.getColor(unsigned(slot), unsigned(row), r, g, b);
    return {r, g, b};
}

// Returns the brush colour a swatch shape is drawn with, which the tests compare to shown() of the
// stored channels.
Rgb swatch(const Shape* shape) {
    const QColor c = shape->brushColor();
    return {c.red(), c.green(), c.blue()};
}

// Swatches draw each stored channel multiplied by 16: CELL_COLOR {1, 2, 3} is expected as {16, 32,
// 48}.
Rgb shown(Rgb c) {
    return {c.red * 16, c.green * 16, c.blue * 16};
}

class GridEditingTest : public EditorTest {
protected:
    // Connects the device first, so that edits produce previews the tests can count.
    void SetUp() override {
        EditorTest::SetUp();
        connectDevice();
        form->leftRed = LEFT_COLOR.red;
        form->leftGreen = LEFT_COLOR.green;
        form->leftBlue = LEFT_COLOR.blue;
        form->rightRed = RIGHT_COLOR.red;
        form->rightGreen = RIGHT_COLOR.green;
        form->rightBlue = RIGHT_COLOR.blue;
        // The scroll bars are set to the left colour while syncingScrollBars is raised; the press
        // table later expects them to still equal left().
        form->syncingScrollBars = true;
        form->redScrollBar->setValue(LEFT_COLOR.red);
        form->greenScrollBar->setValue(LEFT_COLOR.green);
        form->blueScrollBar->setValue(LEFT_COLOR.blue);
        form->syncingScrollBars = false;
        form->timeComboBox->setCurrentIndex(TIME_CODE);
        sequenceTable.setColor(SLOT, COLOR_ROW, CELL_COLOR.red, CELL_COLOR.green, CELL_COLOR.blue);
        sequenceTable.selectCell(OTHER_SLOT, OTHER_ROW);
        // Drains the repaints caused by the setup itself, so each test counts only its own.
        takeRepaints();
    }

    // The form's current left and right colours, read from its channel fields.
    Rgb left() const { return {form->leftRed, form->leftGreen, form->leftBlue}; }
    Rgb right() const { return {form->rightRed, form->rightGreen, form->rightBlue}; }
    Rgb scrollBars() const {
        return {form->redScrollBar->value(), form->greenScrollBar->value(),
                form->blueScrollBar->value()};
    }

    // Converts a grid cell to its pixel position and calls the mouse-down handler with that point,
    // as a real press on the paint box would.
    void press(ShiftState keys, int slot, int row) {
        const QPoint p = gridPoint(slot, row);
        form->PaintBox1MouseDown(keys, p.x(), p.y());
    }
    void move(ShiftState keys, int slot, int row) {
        const QPoint p = gridPoint(slot, row);
        form->PaintBox1MouseMove(keys, p.x(), p.y());
    }
};

// ShiftState fields are, in order, shift, ctrl, left button and right button.
constexpr ShiftState NO_KEYS{};
constexpr ShiftState LEFT{false, false, true, false};
constexpr ShiftState RIGHT{false, false, false, true};
constexpr ShiftState SHIFT_LEFT{true, false, true, false};
constexpr ShiftState SHIFT_RIGHT{true, false, false, true};

// Stored names what a press writes into the table; Picked names which form colour takes over the
// cell's colour.
enum class Stored { nothing, leftColor, rightColor, timeCode };
enum class Picked { nothing, leftColor, rightColor };

struct PressCase {
    const char* name;
    ShiftState keys;
    int row;
    bool preselected; // the pressed cell is selected before the press
    // clears is whether the press deselects the cell at OTHER_SLOT/OTHER_ROW; selectedAfter is the
    // pressed cell's selection afterwards.
    bool clears;
    bool selectedAfter;
    Stored stored;
    Picked picked;
    // Number of repaints taken and of previews recorded after the single press.
    int repaints;
    int previews;
};

// Prints the case name, so a failing parameter is reported by name.
std::ostream& operator<<(std::ostream& out, const PressCase& c) {
    return out << c.name;
}

// clang-format off
// name, {shift, ctrl, left, right}, row, preselected, clears, selectedAfter, stored, picked,
// repaints, previews
constexpr PressCase PRESS_CASES[] = {
    // Colour rows.
    {"ShiftLeftSelects",                {1, 0, 1, 0}, COLOR_ROW,  0, 0, 1, Stored::nothing,    Picked::nothing,    1, 0},
    {"ShiftRightDeselects",             {1, 0, 0, 1}, COLOR_ROW,  1, 0, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"ShiftBothEndsDeselected",         {1, 0, 1, 1}, COLOR_ROW,  1, 0, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"ShiftAloneOnlyRepaints",          {1, 0, 0, 0}, COLOR_ROW,  0, 0, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"ShiftCtrlLeftSelects",            {1, 1, 1, 0}, COLOR_ROW,  0, 0, 1, Stored::nothing,    Picked::nothing,    1, 0},
    {"CtrlLeftPicksLeft",               {0, 1, 1, 0}, COLOR_ROW,  0, 1, 0, Stored::nothing,    Picked::leftColor,  0, 0},
    {"CtrlBothPicksLeftKeepsSelection", {0, 1, 1, 1}, COLOR_ROW,  0, 0, 0, Stored::nothing,    Picked::leftColor,  0, 0},
    {"CtrlRightPicksRight",             {0, 1, 0, 1}, COLOR_ROW,  0, 0, 0, Stored::nothing,    Picked::rightColor, 0, 0},
    {"CtrlAloneOnlyRepaints",           {0, 1, 0, 0}, COLOR_ROW,  0, 1, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"LeftPaints",                      {0, 0, 1, 0}, COLOR_ROW,  0, 1, 0, Stored::leftColor,  Picked::nothing,    1, 1},
    {"RightPaintsKeepsSelection",       {0, 0, 0, 1}, COLOR_ROW,  1, 0, 1, Stored::rightColor, Picked::nothing,    1, 1},
    {"BothPaintRightLast",              {0, 0, 1, 1}, COLOR_ROW,  0, 0, 0, Stored::rightColor, Picked::nothing,    1, 2},
    {"MiddleOnlyClears",                {0, 0, 0, 0}, COLOR_ROW,  1, 1, 0, Stored::nothing,    Picked::nothing,    1, 0},
    // HOLD and FADE rows.
    {"HoldShiftLeftOnlyRepaints",       {1, 0, 1, 0}, HOLD_ROW,   0, 0, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"HoldCtrlLeftNoRepaint",           {0, 1, 1, 0}, HOLD_ROW,   0, 1, 0, Stored::nothing,    Picked::nothing,    0, 0},
    {"HoldCtrlRightNoRepaint",          {0, 1, 0, 1}, HOLD_ROW,   0, 0, 0, Stored::nothing,    Picked::nothing,    0, 0},
    {"HoldLeftStores",                  {0, 0, 1, 0}, HOLD_ROW,   0, 1, 0, Stored::timeCode,   Picked::nothing,    1, 0},
    {"HoldRightStores",                 {0, 0, 0, 1}, HOLD_ROW,   0, 0, 0, Stored::timeCode,   Picked::nothing,    1, 0},
    {"FadeShiftRightOnlyRepaints",      {1, 0, 0, 1}, FADE_ROW,   0, 0, 0, Stored::nothing,    Picked::nothing,    1, 0},
    {"FadeCtrlLeftNoRepaint",           {0, 1, 1, 0}, FADE_ROW,   0, 1, 0, Stored::nothing,    Picked::nothing,    0, 0},
    {"FadeLeftStores",                  {0, 0, 1, 0}, FADE_ROW,   0, 1, 0, Stored::timeCode,   Picked::nothing,    1, 0},
    {"FadeRightStores",                 {0, 0, 0, 1}, FADE_ROW,   0, 0, 0, Stored::timeCode,   Picked::nothing,    1, 0},
    // The number band: every press makes the slot current; with Shift it repaints once more.
    {"NumberLeft",                      {0, 0, 1, 0}, NUMBER_ROW, 0, 1, 0, Stored::nothing,    Picked::nothing,    1, 1},
    {"NumberRightKeepsSelection",       {0, 0, 0, 1}, NUMBER_ROW, 0, 0, 0, Stored::nothing,    Picked::nothing,    1, 1},
    {"NumberCtrlLeftPicksNothing",      {0, 1, 1, 0}, NUMBER_ROW, 0, 1, 0, Stored::nothing,    Picked::nothing,    1, 1},
    {"NumberShiftLeft",                 {1, 0, 1, 0}, NUMBER_ROW, 0, 0, 0, Stored::nothing,    Picked::nothing,    2, 1},
};
// clang-format on

class PressTest : public GridEditingTest, public ::testing::WithParamInterface<PressCase> {};

// Runs one PRESS_CASES row: optionally preselects the pressed cell, presses once at SLOT on the
// given row, then checks selection, repaints, previews, table contents, picked colours and
// current-slot state.
TEST_P(PressTest, FollowsThePressTable) {
    const PressCase& c = GetParam();
    if (c.preselected)
        sequenceTable.selectCell(SLOT, unsigned(c.row));

    press(c.keys, SLOT, c.row);

    // OTHER_SLOT/OTHER_ROW was selected in SetUp, so it stays selected (1) exactly when the case
    // does not clear.
    EXPECT_EQ(sequenceTable.isSelected(OTHER_SLOT, OTHER_ROW), c.clears ? 0 : 1) << "clearing";
    EXPECT_EQ(sequenceTable.isSelected(SLOT, unsigned(c.row)), c.selectedAfter ? 1 : 0);
    EXPECT_EQ(takeRepaints(), c.repaints);
    EXPECT_EQ(previews().size(), size_t(c.previews));

    // For non-colour rows, and for colour presses that store nothing, the colour cell must still
    // hold CELL_COLOR.
    const Rgb expectedCell = c.stored == Stored::leftColor    ? LEFT_COLOR
                             : c.stored == Stored::rightColor ? RIGHT_COLOR
                                                              : CELL_COLOR;
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), expectedCell);
    const bool codeStored = c.stored == Stored::timeCode;
    // The table starts with hold 0 and fade 4 for the slot; only a time-code store on the matching
    // row changes them.
    EXPECT_EQ(sequenceTable.getHold(SLOT), codeStored && c.row == HOLD_ROW ? TIME_CODE : 0);
    EXPECT_EQ(sequenceTable.getFade(SLOT), codeStored && c.row == FADE_ROW ? TIME_CODE : 4);

    // A pick copies CELL_COLOR into one side; the other side keeps its SetUp colour.
    EXPECT_EQ(left(), c.picked == Picked::leftColor ? CELL_COLOR : LEFT_COLOR);
    EXPECT_EQ(right(), c.picked == Picked::rightColor ? CELL_COLOR : RIGHT_COLOR);
    // The scroll bars follow a left pick only.
    EXPECT_EQ(scrollBars(), left());
    // A pick also redraws the matching swatch with the picked colour scaled by 16.
    if (c.picked == Picked::leftColor) {
        EXPECT_EQ(swatch(form->colorShapeLeft), shown(CELL_COLOR));
    }
    if (c.picked == Picked::rightColor) {
        EXPECT_EQ(swatch(form->colorShapeRight), shown(CELL_COLOR));
    }

    // currentSlot starts at 0; only a number-band press moves it to SLOT and starts a header drag.
    EXPECT_EQ(form->currentSlot, c.row == NUMBER_ROW ? SLOT : 0);
    EXPECT_EQ(form->headerDrag, c.row == NUMBER_ROW);
}

// Names each instantiated test after its case, e.g.
// Grid/PressTest.FollowsThePressTable/LeftPaints.
INSTANTIATE_TEST_SUITE_P(Grid, PressTest, ::testing::ValuesIn(PRESS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// gridMissPoint lies outside the grid: the press still clears the selection but draws nothing.
TEST_F(GridEditingTest, PressThatMissesClearsWithoutRepaint) {
    const QPoint miss = gridMissPoint();
    form->PaintBox1MouseDown(LEFT, miss.x(), miss.y());
    EXPECT_EQ(sequenceTable.isSelected(OTHER_SLOT, OTHER_ROW), 0);
    EXPECT_EQ(takeRepaints(), 0);
    // The next move that hits the grid shows it.
    form->PaintBox1MouseMove(NO_KEYS, miss.x(), miss.y());
    // A move that also misses adds no repaint; the move onto SLOT/COLOR_ROW then adds exactly one,
    // and with no buttons held it leaves the cell unchanged.
    EXPECT_EQ(takeRepaints(), 0);
    move(NO_KEYS, SLOT, COLOR_ROW);
    EXPECT_EQ(takeRepaints(), 1);
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), CELL_COLOR);
}

// Unlike presses, moves keep the selection made in SetUp, while left-button moves still paint and
// preview.
TEST_F(GridEditingTest, MovesPaintAndSelectButNeverClear) {
    move(LEFT, SLOT, COLOR_ROW);
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), LEFT_COLOR);
    EXPECT_EQ(sequenceTable.isSelected(OTHER_SLOT, OTHER_ROW), 1);
    EXPECT_EQ(previews().size(), 1u);

    // Shift+left selects the moved-over cell and Shift+right deselects one, here the cell selected
    // in SetUp.
    move(SHIFT_LEFT, SLOT + 1, COLOR_ROW);
    EXPECT_EQ(sequenceTable.isSelected(SLOT + 1, COLOR_ROW), 1);
    move(SHIFT_RIGHT, OTHER_SLOT, OTHER_ROW);
    EXPECT_EQ(sequenceTable.isSelected(OTHER_SLOT, OTHER_ROW), 0);

    // A right-button move on the hold row stores the time code without touching the selection made
    // by the earlier move.
    move(RIGHT, SLOT, HOLD_ROW);
    EXPECT_EQ(sequenceTable.getHold(SLOT), TIME_CODE);
    EXPECT_EQ(sequenceTable.isSelected(SLOT + 1, COLOR_ROW), 1);
}

TEST_F(GridEditingTest, LeftMoveAlongNumberBandPreviewsEveryEventWithoutStartingADrag) {
    form->currentSlot = SLOT;
    move(LEFT, SLOT, NUMBER_ROW);
    move(LEFT, SLOT, NUMBER_ROW);
    EXPECT_EQ(previews().size(), 2u);
    // A right-button move along the band does not change the current slot; only a left-button move
    // does, and moving never sets headerDrag.
    move(RIGHT, 9, NUMBER_ROW);
    EXPECT_EQ(form->currentSlot, SLOT);
    move(LEFT, 9, NUMBER_ROW);
    EXPECT_EQ(form->currentSlot, 9);
    EXPECT_FALSE(form->headerDrag);
    // With no drag started, a later left move on a colour row paints as usual.
    move(LEFT, SLOT, COLOR_ROW);
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), LEFT_COLOR);
}

// A press on the number band starts a header drag. Until release, moves do not paint colours,
// store time codes or pick (the Ctrl+left move), yet they still change the current slot and the
// Shift selection.
TEST_F(GridEditingTest, DragFromNumberBandPaintsNothingUntilRelease) {
    press(LEFT, 3, NUMBER_ROW);
    move(LEFT, SLOT, COLOR_ROW);
    move(RIGHT, SLOT, HOLD_ROW);
    move({false, true, true, false}, SLOT, COLOR_ROW);
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), CELL_COLOR);
    EXPECT_EQ(sequenceTable.getHold(SLOT), 0);
    EXPECT_EQ(left(), LEFT_COLOR);
    // Along the band the current slot still follows; Shift still selects and deselects.
    move(LEFT, 12, NUMBER_ROW);
    EXPECT_EQ(form->currentSlot, 12);
    move(SHIFT_LEFT, SLOT, COLOR_ROW);
    EXPECT_EQ(sequenceTable.isSelected(SLOT, COLOR_ROW), 1);
    move(SHIFT_RIGHT, SLOT, COLOR_ROW);
    EXPECT_EQ(sequenceTable.isSelected(SLOT, COLOR_ROW), 0);

    // Release ends the drag, after which the same left move paints the cell.
    form->PaintBox1MouseUp();
    EXPECT_FALSE(form->headerDrag);
    move(LEFT, SLOT, COLOR_ROW);
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), LEFT_COLOR);
}

// With index -1 there is no time item, so neither the hold press nor the fade move stores
// anything.
TEST_F(GridEditingTest, NoTimeItemSelectedStoresNoCode) {
    form->timeComboBox->setCurrentIndex(-1);
    press(LEFT, SLOT, HOLD_ROW);
    move(RIGHT, SLOT, FADE_ROW);
    EXPECT_EQ(sequenceTable.getHold(SLOT), 0);
    EXPECT_EQ(sequenceTable.getFade(SLOT), 4);
    // Each of the two events still repaints once.
    EXPECT_EQ(takeRepaints(), 2);
}

// activeSlots is the table's active count and delta the wheel delta; expected is the current slot
// after one step.
struct WheelCase {
    int activeSlots;
    int currentSlot;
    int delta;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const WheelCase& c) {
    return out << "count " << c.activeSlots << ", slot " << c.currentSlot << ", delta " << c.delta;
}

class WheelTest : public GridEditingTest, public ::testing::WithParamInterface<WheelCase> {};

// LED 0 of the expected slot gets (15, 8, 0), so the single preview is checked to be that slot:
// bytes 1 and 2 carry 15 * 16 = 0xF0 and 8 * 16 = 0x80.
TEST_P(WheelTest, StepsOnceAndPreviewsTheNewSlot) {
    const WheelCase& c = GetParam();
    sequenceTable.setActiveSlots(c.activeSlots);
    form->currentSlot = c.currentSlot;
    sequenceTable.setColor(unsigned(c.expected), 0, 15, 8, 0);
    bool handled = false;

    form->FormMouseWheel(c.delta, handled);

    EXPECT_EQ(form->currentSlot, c.expected);
    EXPECT_TRUE(handled);
    EXPECT_EQ(takeRepaints(), 1);
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_EQ(previews()[0][1], 0xF0);
    EXPECT_EQ(previews()[0][2], 0x80);
}

// With 76 active slots, 75 steps forward to 0 and 0 steps back to 75. A delta of 1 steps forward
// and 0 steps back. With 10 active, slot 40 steps forward to 0 but back to 39. Counts of 0 and -5
// step as a count of 1 would, and 200 as 76.
INSTANTIATE_TEST_SUITE_P(Grid, WheelTest,
                         ::testing::Values(WheelCase{1, 0, 120, 0}, WheelCase{1, 0, -120, 0},
                                           WheelCase{76, 75, 120, 0}, WheelCase{76, 0, -120, 75},
                                           WheelCase{76, 30, 1, 31}, WheelCase{76, 30, 0, 29},
                                           WheelCase{10, 40, 120, 0}, WheelCase{10, 40, -120, 39},
                                           // Counts outside 1..76 keep the slot in the table.
                                           WheelCase{0, 0, -120, 0}, WheelCase{-5, 3, 120, 0},
                                           WheelCase{200, 75, 120, 0},
                                           WheelCase{200, 0, -120, 75}));

// Swap exchanges the colour fields and swatches but leaves the scroll bars at LEFT_COLOR. Moving
// one bar then sets all three left channels from the bars: left becomes {4, 12, 6}, not
// RIGHT_COLOR with green changed.
TEST_F(GridEditingTest, ScrollBarMoveSetsAllThreeChannelsAfterSwap) {
    form->swapButtonClick();
    EXPECT_EQ(left(), RIGHT_COLOR);
    EXPECT_EQ(right(), LEFT_COLOR);
    EXPECT_EQ(swatch(form->colorShapeLeft), shown(RIGHT_COLOR));
    EXPECT_EQ(swatch(form->colorShapeRight), shown(LEFT_COLOR));
    EXPECT_EQ(scrollBars(), LEFT_COLOR);

    form->greenScrollBar->setValue(12);
    EXPECT_EQ(left(), (Rgb{LEFT_COLOR.red, 12, LEFT_COLOR.blue}));
    EXPECT_EQ(right(), LEFT_COLOR);
    EXPECT_EQ(swatch(form->colorShapeLeft), shown(left()));
    // Scroll-bar changes repaint nothing in the grid and send no preview.
    EXPECT_EQ(takeRepaints(), 0);
    EXPECT_TRUE(previews().empty());
}

// Three cells are selected: two here and OTHER_SLOT/OTHER_ROW from SetUp. All three get the left
// colour and stay selected, while unselected cells keep their colours.
TEST_F(GridEditingTest, ApplyColoursEverySelectedCellAndKeepsTheSelection) {
    sequenceTable.selectCell(0, 1);
    sequenceTable.selectCell(75, 7);
    form->applyToSelectedButtonClick();
    for (auto [slot, row] : {std::pair{0, 1}, {75, 7}, {OTHER_SLOT, OTHER_ROW}}) {
        EXPECT_EQ(cellColor(slot, row), LEFT_COLOR);
        EXPECT_EQ(sequenceTable.isSelected(unsigned(slot), unsigned(row)), 1);
    }
    EXPECT_EQ(cellColor(SLOT, COLOR_ROW), CELL_COLOR);
    // Cell (0, 0) is unselected and starts black, so it must stay {0, 0, 0}.
    EXPECT_EQ(cellColor(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(previews().size(), 1u);
    EXPECT_EQ(takeRepaints(), 1);
}

TEST_F(GridEditingTest, ApplyWithNothingSelectedStillPreviewsAndRepaints) {
    sequenceTable.clearSelection();
    // Copy of the table for comparing the whole state after the click.
    const SequenceTable before = sequenceTable;
    form->applyToSelectedButtonClick();
    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(previews().size(), 1u);
    EXPECT_EQ(takeRepaints(), 1);
}

// Checks every slot and cell, and stops at the first miss so one failure is not repeated thousands
// of times.
TEST_F(GridEditingTest, SelectAllSelectsEveryCellWithoutPreview) {
    form->selectAllSlotsButtonClick();
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            ASSERT_EQ(sequenceTable.isSelected(slot, cell), 1) << slot << "/" << cell;
    EXPECT_EQ(takeRepaints(), 1);
    EXPECT_TRUE(previews().empty());
}

// The active slot count becomes currentSlot + 1: 0 -> 1, 40 -> 41, 75 -> 76. Each click repaints
// once and sends no preview.
TEST_F(GridEditingTest, MakeLastSlotCountsUpToTheCurrentSlot) {
    for (auto [current, expected] : {std::pair{0, 1}, {40, 41}, {75, 76}}) {
        form->currentSlot = current;
        form->markAsLastSlotButtonClick();
        EXPECT_EQ(sequenceTable.getActiveSlots(), expected);
        EXPECT_EQ(takeRepaints(), 1);
    }
    EXPECT_TRUE(previews().empty());
}

} // namespace
