/*
 * Builds the text of a sequence file from a SequenceTable. One helper writes a slot's line, used
 * alone by formatSlotLine and for every slot by formatSequence, which adds the header, the active
 * count and the closing empty line.
 */
#include "SequenceText.h"

#include "HexDigit.h"

namespace {

void appendSlotText(std::string& text, const SequenceTable& table, unsigned slot) {
    text += "slot ";
    // Two decimal digits from the slot index: slot 5 gives "05" and slot 75 gives "75".
    text += char('0' + slot / 10);
    text += char('0' + slot % 10);
    text += ' ';
    text += hexDigitChar(table.getHold(slot));
    text += ' ';
    text += hexDigitChar(table.getFade(slot));
    text += " - ";
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
        uint8_t red = 0, green = 0, blue = 0;
        table.getColor(slot, cell, red, green, blue);
        text += hexDigitChar(red);
        text += hexDigitChar(green);
        text += hexDigitChar(blue);
    }
}

} // namespace

std::string formatSlotLine(const SequenceTable& table, unsigned slot) {
    std::string line;
    appendSlotText(line, table, slot);
    return line;
}

std::string formatSequence(const SequenceTable& table) {
    std::string text;
    // 27 + 33 bytes of header, 17 for a one-digit count, 76 slot lines of 40 bytes and a final 2
    // make 3119.
    text.reserve(3200); // the whole file: 3119 bytes for the usual counts
    text += "LumaStrand Octet Sequence\r\nVersion: Simple Sequence Format\r\n";
    text += "Active Slots: " + std::to_string(table.getActiveSlots()) + "\r\n";
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        appendSlotText(text, table, slot);
        text += "\r\n";
    }
    text += "\r\n";
    return text;
}
