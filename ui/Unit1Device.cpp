#include "Unit1.h"

#include "ConnectFailureText.h"
#include "Sequencetable.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

SlotData slotDataOf(const SequenceTable& table, unsigned slot) {
    SlotData data{};
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        table.getColor(slot, led, data[redIndex(led)], data[greenIndex(led)], data[blueIndex(led)]);
    data[HOLD_INDEX] = table.getHold(slot);
    data[FADE_INDEX] = table.getFade(slot);
    return data;
}

void storeSlotData(SequenceTable& table, unsigned slot, const SlotData& data) {
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        table.setColor(slot, led, data[redIndex(led)], data[greenIndex(led)], data[blueIndex(led)]);
    table.setHold(slot, data[HOLD_INDEX]);
    table.setFade(slot, data[FADE_INDEX]);
}

// A command's result is the byte count of its reply; 0 (timeout) and -1 (error) mean none came.
bool answered(int result) {
    return result > 0;
}

// Values are decoded from the reply's bytes, so a cut reply would give made-up values.
bool answeredInFull(int result) {
    return result == int(REPORT_SIZE);
}

} // namespace

int TForm1::previewSlot(int slot) {
    LedColors colors{};
    for (unsigned led = 0; led < CELL_COUNT; ++led) {
        // A slot outside the table leaves the channels at 0: black.
        uint8_t red = 0, green = 0, blue = 0;
        sequenceTable.getColor(unsigned(slot), led, red, green, blue);
        colors[redIndex(led)] = uint8_t(red * 16);
        colors[greenIndex(led)] = uint8_t(green * 16);
        colors[blueIndex(led)] = uint8_t(blue * 16);
    }
    return device.showColors(colors);
}

void TForm1::Button1Click() {
    if (device.connect() == 0) {
        // Nothing is shown when no light is listed; a listed light that would not open is almost
        // always a missing udev rule, which the user could not tell apart from no light at all.
        if (device.connectFailure() == ConnectFailure::cannotOpen)
            showError(connectFailureText(device.connectError()));
        return;
    }
    Button1->setText("Opened Device!");
    playButton->setEnabled(true);
    stopButton->setEnabled(true);
    downloadButton->setEnabled(true);
    uploadButton->setEnabled(true);
}

void TForm1::playButtonClick() {
    device.play();
}

void TForm1::stopButtonClick() {
    device.stop();
}

// The device's sequence is read into a copy first, so that a device that stops answering
// leaves the sequence being edited as it was.
void TForm1::downloadButtonClick() {
    SequenceTable downloaded = sequenceTable;
    bool complete = answered(device.stop());
    for (unsigned slot = 0; complete && slot < SLOT_COUNT; ++slot) {
        SlotData data{};
        complete = answeredInFull(device.readSlot(uint8_t(slot), data));
        if (complete) {
            storeSlotData(downloaded, slot, data);
            ProgressBar1->setValue(int(slot));
        }
    }
    int activeSlots = 0;
    complete = complete && answeredInFull(device.readSlotCount(activeSlots)) && activeSlots >= 1 &&
               activeSlots <= int(SLOT_COUNT);
    if (!complete) {
        ProgressBar1->setValue(0);
        showError("Error reading sequence from device!");
        return;
    }
    downloaded.setActiveSlots(activeSlots);
    sequenceTable = downloaded;
    previewSlot(currentSlot);
    repaintGrid();
    ProgressBar1->setValue(0);
}

// Stops at the first command that gets no reply: the device would not hold what was sent.
void TForm1::uploadButtonClick() {
    const auto fail = [this] {
        ProgressBar1->setValue(0);
        showError("Error sending sequence to device!");
    };
    if (!answered(device.stop()))
        return fail();
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        ProgressBar1->setValue(int(slot));
        if (!answered(device.writeSlot(uint8_t(slot), slotDataOf(sequenceTable, slot))))
            return fail();
    }
    ProgressBar1->setValue(0);
    if (!answered(device.writeSlotCount(uint8_t(sequenceTable.getActiveSlots()))))
        return fail();
    if (!answered(device.play()))
        return fail();
}
