#include "EditorFixture.h"

#include "Commands.h"
#include "GeneratorWindow.h"
#include "GridGeometry.h"
#include "LampRow.h"
#include "SequenceFile.h"
#include "Tool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <set>
#include <sstream>

namespace {

using std::chrono::milliseconds;

// Edit, Generate Pattern... on a fresh editor whose clock the test moves.
class GeneratePatternTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        form->previewClock = [this] { return now; };
    }

    GeneratorWindow* open() {
        form->GeneratePattern1Click();
        return form->generatorWindow;
    }

    // The colour at the middle of each lamp, as drawn.
    std::vector<QColor> lampColours() const {
        LampRow* row = form->generatorWindow->lampRow();
        const QImage image = row->grab().toImage();
        std::vector<QColor> colours;
        for (int led = 0; led < 8; ++led)
            colours.push_back(image.pixelColor(lampRect(led, row->size()).center()));
        return colours;
    }

    milliseconds now{0};
};

TEST_F(GeneratePatternTest, SitsInTheEditMenuAfterUndoAndRedo) {
    QStringList entries;
    for (QAction* action : form->Edit1->actions())
        entries << (action->isSeparator() ? "-" : action->text());
    ASSERT_GE(entries.size(), 4);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"&Undo", "&Redo", "-", "&Generate Pattern..."}));
    GeneratorWindow* window = open();
    EXPECT_EQ(window->parentWidget(), form.get());
    EXPECT_TRUE(window->isWindow());
}

// Apply changes exactly the cells of the range and LEDs asked for, as the grid shows them, as one
// step that Undo takes back; the window stays open.
TEST_F(GeneratePatternTest, ApplyChangesExactlyTheChosenCells) {
    showActive();
    form->leftRed = 15, form->leftGreen = 0, form->leftBlue = 0;
    form->currentSlot = 3;
    GeneratorWindow* window = open();
    window->chooseGenerator("solid");
    window->slotCountBox()->setValue(4);
    for (int led : {0, 1, 4, 5, 6, 7})
        window->ledBox(led)->setChecked(false);
    EXPECT_EQ(window->rangeLabel()->text(),
              "slots 3\u20136, 4 slots; past the last active slot, 0");

    const QImage before = grabGrid();
    const SequenceTable tableBefore = sequenceTable;
    window->applyButton()->click();
    const QImage after = grabGrid();
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                int slot = -1, row = -1;
                ASSERT_TRUE(gridHitTest(x, y, slot, row)) << x << "," << y;
                changed.insert({slot, row});
            }
    std::set<std::pair<int, int>> expected;
    for (int slot = 3; slot <= 6; ++slot)
        for (int led : {2, 3})
            expected.insert({slot, led});
    EXPECT_EQ(changed, expected);
    uint8_t r = 0, g = 0, b = 0;
    sequenceTable.getColor(6, 3, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{15, 0, 0}));
    EXPECT_TRUE(window->isVisible());

    form->Undo1Click();
    EXPECT_TRUE(sameTable(sequenceTable, tableBefore));
}

// Selected cells give the range: their first to last slot, on their LEDs.
TEST_F(GeneratePatternTest, StartsOnTheSelection) {
    sequenceTable.selectCell(10, 1);
    sequenceTable.selectCell(14, 4);
    GeneratorWindow* window = open();
    window->chooseGenerator("rainbow");
    EXPECT_EQ(window->fromSlotBox()->value(), 10);
    EXPECT_EQ(window->slotCountBox()->value(), 5);
    for (int led = 0; led < 8; ++led)
        EXPECT_EQ(window->ledBox(led)->isChecked(), led == 1 || led == 4) << led;
}

// The lamps play the generated slots round and round, and follow a change of a parameter at once.
TEST_F(GeneratePatternTest, LampsPlayTheResultOnTheClock) {
    GeneratorWindow* window = open();
    window->show();
    window->chooseGenerator("blink"); // white 250 ms, black 250 ms, ...
    for (const QColor& colour : lampColours())
        EXPECT_EQ(colour, QColor(255, 255, 255)) << colour.name().toStdString();
    now = milliseconds(300);
    window->refresh();
    for (const QColor& colour : lampColours())
        EXPECT_EQ(colour, QColor(0, 0, 0)) << colour.name().toStdString();
    // A parameter changed shows at once, without the clock moving.
    window->chooseGenerator("rainbow");
    EXPECT_EQ(lampColours()[0], QColor(255, 0, 0));
    auto* brightness = qobject_cast<QSpinBox*>(window->parameterField("brightness"));
    ASSERT_TRUE(brightness);
    brightness->setValue(5);
    EXPECT_EQ(lampColours()[0], QColor(85, 0, 0));
}

// A result that may flash says so and applies only while "Allow flashing" is ticked.
TEST_F(GeneratePatternTest, FlashingIsAppliedOnlyWhenAllowed) {
    GeneratorWindow* window = open();
    window->chooseGenerator("blink");
    window->setLastBox()->setChecked(true); // what plays is checked, so the blinks must play
    qobject_cast<QSpinBox*>(window->parameterField("count"))->setValue(5);
    qobject_cast<QComboBox*>(window->parameterField("hold"))->setCurrentIndex(1);
    EXPECT_TRUE(window->warningLabel()->text().contains("may flash more than three times a second"))
        << window->warningLabel()->text().toStdString();
    EXPECT_FALSE(window->applyButton()->isEnabled());
    window->allowFlashingBox()->setChecked(true);
    EXPECT_TRUE(window->applyButton()->isEnabled());
    window->applyButton()->click();
    EXPECT_EQ(sequenceTable.getHold(0), 1);
}

// The command line it shows makes the file that Apply makes of the saved sequence.
TEST_F(GeneratePatternTest, CommandLineMakesTheSameFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string saved = folder.filePath("show.lsSeq").toStdString();
    sequenceTable = distinctSlotsTable(30);
    ASSERT_TRUE(saveSequence(saved, sequenceTable));
    form->fileName = saved;
    form->rightBlue = 9;
    form->currentSlot = 20;
    GeneratorWindow* window = open();
    window->chooseGenerator("chase");
    qobject_cast<QComboBox*>(window->parameterField("direction"))->setCurrentIndex(2);
    window->ledBox(0)->setChecked(false);
    window->setLastBox()->setChecked(true);
    ASSERT_TRUE(window->commandLine()->isVisible() || !window->isVisible());
    const std::string line = window->commandLine()->text().toStdString();
    window->applyButton()->click();

    std::istringstream words(line);
    std::vector<std::string> arguments{std::istream_iterator<std::string>(words), {}};
    ASSERT_EQ(arguments.front(), "lumastrandctl") << line;
    arguments.erase(arguments.begin());
    std::ostringstream out, err;
    Console console{out, err};
    ASSERT_EQ(runTool(arguments, console), EXIT_DONE) << line << "\n" << err.str();
    SequenceTable written;
    ASSERT_EQ(loadSequence(folder.filePath("show-chase.lsSeq").toStdString(), written),
              LoadResult::ok)
        << line;
    EXPECT_TRUE(sameTable(written, sequenceTable)) << line;
    EXPECT_EQ(written.getActiveSlots(), int32_t(20 + 10)) << line; // 2 LEDs bouncing on 7: 10 slots
}

} // namespace
