/*
 * Each step that record adds holds the table before and after a change, the old and new file
 * names, and a number that undo and redo hand back (12 here). Undo and redo restore those but
 * leave the cell selection alone. A change with equal tables and equal names adds no step. A
 * history made with a limit keeps only its newest steps. replaceNewest widens the newest step
 * instead of adding one. Every step is built the same way: copy the table, edit the copy's source,
 * then pass both copies to record.
 */
#include "SequenceHistory.h"
#include "TableCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(SequenceHistory, UndoAndRedoSwapTheChangedSlotsCountAndFileName) {
    SequenceHistory history;
    SequenceTable table = patternedTable();
    std::string fileName = "a";
    const SequenceTable first = table;

    SequenceTable before = table;
    table.setColor(75, 7, 15, 0, 9);
    table.setHold(0, 0xF);
    table.setActiveSlots(76);
    fileName = "b";
    // Old name "a" and new name "b" are stored with the step, so undo can put fileName back.
    ASSERT_TRUE(history.record("Edit", before, table, "a", fileName, 12));
    // The selection is no part of a step: undo and redo leave it as it is.
    table.selectCell(75, 7);
    table.deselectCell(0, 0);
    const SequenceTable selection = table;

    EXPECT_EQ(history.undo(table, fileName), 12);
    EXPECT_EQ(fileName, "a");
    SequenceTable expected = first;
    expected.selectCell(75, 7);
    expected.deselectCell(0, 0);
    EXPECT_TRUE(sameTable(table, expected));
    EXPECT_EQ(history.redoName(), "Edit");

    EXPECT_EQ(history.redo(table, fileName), 12);
    EXPECT_EQ(fileName, "b");
    EXPECT_TRUE(sameTable(table, selection));
    EXPECT_FALSE(history.canRedo());
    // When nothing is left to redo, redo returns -1 instead of a count.
    EXPECT_EQ(history.redo(table, fileName), -1);
}

TEST(SequenceHistory, AChangeOfNothingIsNoStep) {
    SequenceHistory history;
    SequenceTable table = patternedTable();
    SequenceTable selected = table;
    selected.selectCell(1, 1);
    // Tables that differ only in their selection count as equal, and record returns false.
    EXPECT_FALSE(history.record("Select", table, selected, "x", "x", 0));
    // A rename alone, with equal tables, is still a step.
    EXPECT_TRUE(history.record("Rename", table, table, "x", "y", 0));
    EXPECT_EQ(history.size(), 1u);
}

TEST(SequenceHistory, KeepsTheNewestStepsUpToItsLimit) {
    SequenceHistory history(3);
    SequenceTable table;
    std::string fileName;
    for (uint8_t step = 1; step <= 5; ++step) {
        const SequenceTable before = table;
        table.setHold(0, step);
        history.record("Hold " + std::to_string(step), before, table, fileName, fileName, 0);
    }
    EXPECT_EQ(history.size(), 3u);
    while (history.canUndo())
        history.undo(table, fileName);
    // With a limit of 3, "Hold 1" and "Hold 2" were dropped. Undoing the three kept steps goes
    // back to the table before "Hold 3", whose hold is 2.
    EXPECT_EQ(table.getHold(0), 2);
    EXPECT_EQ(history.redoName(), "Hold 3");
}

TEST(SequenceHistory, AStrokeThatGoesOnStaysOneStep) {
    SequenceHistory history;
    SequenceTable table;
    std::string fileName;
    const SequenceTable start = table;
    table.setColor(1, 0, 1, 1, 1);
    history.record("Paint", start, table, fileName, fileName, 0);
    table.setColor(2, 0, 2, 2, 2);
    table.setColor(3, 0, 3, 3, 3);
    // The step keeps `start` as its before state and takes the current table as its after, so one
    // undo goes back past all three colours.
    history.replaceNewest(start, table);
    EXPECT_EQ(history.size(), 1u);
    history.undo(table, fileName);
    EXPECT_TRUE(sameTable(table, start));
}

} // namespace
