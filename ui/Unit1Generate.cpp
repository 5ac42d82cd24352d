/*
 * One generator window is made on the first use of the menu entry and reused while generatorWindow
 * is set, and each opening hands it a fresh start built from the two brushes, the file name and
 * the selection. The window calls back into applyGenerated, which runs the chosen generator inside
 * changeSequence, so the history gets the step and the grid and preview follow.
 */
#include "Unit1.h"

#include "ClockSinceStart.h"
#include "Generate.h"
#include "GeneratorWindow.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <QMenu>

// Edit, Generate Pattern...: the generators' window, and their results written into the
// sequence as one step each.

void TForm1::addGenerateEntries() {
    GeneratePattern1 = Edit1->addAction(QStringLiteral("&Generate Pattern..."));
    connect(GeneratePattern1, &QAction::triggered, this, [this] { GeneratePattern1Click(); });
}

// From the current slot, or over the selected cells' slots and LEDs when there are any.
GeneratorStart TForm1::generatorStart() const {
    GeneratorStart start;
    start.left = {uint8_t(leftRed), uint8_t(leftGreen), uint8_t(leftBlue)};
    start.right = {uint8_t(rightRed), uint8_t(rightGreen), uint8_t(rightBlue)};
    start.fileName = fileName;
    // first and last span the lowest to the highest slot that holds any selected cell, and leds
    // gathers every selected LED over all slots; cells selected at slot 2 LED 0 and slot 5 LED 3
    // give start 2, count 4, mask 0x09.
    int first = -1, last = -1;
    uint8_t leds = 0;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            if (sequenceTable.isSelected(slot, led)) {
                first = first < 0 ? int(slot) : first;
                last = int(slot);
                leds |= uint8_t(1u << led);
            }
    if (first >= 0) {
        start.range = {unsigned(first), unsigned(last - first + 1), leds};
        start.rangeFromSelection = true;
    } else {
        // With nothing selected, the range is the current slot alone, with every LED bit set.
        start.range = {unsigned(currentSlot), 1, 0xFF};
    }
    return start;
}

void TForm1::GeneratePattern1Click() {
    if (!generatorWindow)
        generatorWindow = new GeneratorWindow(
            sequenceTable, previewClock ? previewClock : millisecondsSinceStart,
            [this](const generate::GeneratorDeclaration& generator,
                   const generate::Settings& settings,
                   bool setLast) { applyGenerated(generator, settings, setLast); },
            this);
    generatorWindow->start(generatorStart());
    generatorWindow->show();
    generatorWindow->raise();
    generatorWindow->activateWindow();
}

void TForm1::applyGenerated(const generate::GeneratorDeclaration& generator,
                            const generate::Settings& settings, bool setLast) {
    changeSequence(
        "Generate " + QString::fromUtf8(generator.name.data(), int(generator.name.size())), [&] {
            generate::generateInto(sequenceTable, generator, settings, setLast);
            previewSlot(currentSlot);
        });
}
