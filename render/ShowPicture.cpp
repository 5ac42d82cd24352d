/*
 * Draws the editor's sequence table as an overview picture. It puts the slot numbers across the
 * top and a grid of colour cells below them, one row per cell of a slot and one column per slot.
 * Two rows at the bottom show each slot's hold and fade as one hex digit, labelled HOLD and FADE.
 * Text comes from a tiny 3 × 5 bitmap font drawn at double size with filled squares.
 */
#include "ShowPicture.h"

#include <algorithm>
#include <string>

namespace render {

namespace {

using playback::Picture;
using playback::Rgb;

constexpr Rgb BACKGROUND{0xCC, 0xCC, 0xCC};
constexpr Rgb OUTLINE{0x99, 0x99, 0x99};
constexpr Rgb TEXT{0, 0, 0};

constexpr int MARGIN = 6;
constexpr int CELL = 18;
constexpr int FONT_SCALE = 2;
// Glyphs come out 6 by 10 pixels; each row of text is 16 pixels high.
constexpr int GLYPH_WIDTH = 3 * FONT_SCALE, GLYPH_HEIGHT = 5 * FONT_SCALE;
constexpr int TEXT_ROW = GLYPH_HEIGHT + 6;
constexpr int LETTER_GAP = FONT_SCALE;
// Slot numbers of two digits stand in neighbouring cells: their digits are closer together
// than the numbers are, so that "10 11 12" does not read as "101112".
constexpr int NUMBER_DIGIT_GAP = FONT_SCALE / 2;
// Room for a four-letter label plus a margin: 4 * (6 + 2) + 6 = 38 pixels.
constexpr int LABEL_WIDTH = 4 * (GLYPH_WIDTH + LETTER_GAP) + MARGIN;

// Three columns by five rows, the top row in the highest bits.
uint16_t glyph(char c) {
    switch (c) {
    case '0':
        return 0b111'101'101'101'111;
    case '1':
        return 0b010'110'010'010'111;
    case '2':
        return 0b111'001'111'100'111;
    case '3':
        return 0b111'001'111'001'111;
    case '4':
        return 0b101'101'111'001'001;
    case '5':
        return 0b111'100'111'001'111;
    case '6':
        return 0b111'100'111'101'111;
    case '7':
        return 0b111'001'001'001'001;
    case '8':
        return 0b111'101'111'101'111;
    case '9':
        return 0b111'101'111'001'111;
    case 'A':
        return 0b010'101'111'101'101;
    case 'B':
        return 0b110'101'110'101'110;
    case 'C':
        return 0b011'100'100'100'011;
    case 'D':
        return 0b110'101'101'101'110;
    case 'E':
        return 0b111'100'110'100'111;
    case 'F':
        return 0b111'100'110'100'100;
    case 'H':
        return 0b101'101'111'101'101;
    case 'L':
        return 0b100'100'100'100'111;
    case 'O':
        return 0b010'101'101'101'010;
    default:
        // A character without a glyph draws nothing but still takes its width.
        return 0;
    }
}

// Clipped to the picture, so rectangles partly outside it are safe to pass.
void fill(Picture& picture, int left, int top, int width, int height, Rgb colour) {
    for (int y = std::max(0, top); y < std::min(picture.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(picture.width, left + width); ++x)
            picture.set(x, y, colour);
}

int textWidth(const std::string& text, int gap) {
    // Each glyph is followed by a gap, except the last. For "10" with a gap of 1 that is 2 * 7 - 1
    // = 13 pixels, so it is centred 2 pixels into an 18-pixel cell.
    return int(text.size()) * (GLYPH_WIDTH + gap) - gap;
}

void drawText(Picture& picture, const std::string& text, int left, int top, int gap = LETTER_GAP) {
    for (char c : text) {
        const uint16_t bits = glyph(c);
        // Bit 14 is the top-left pixel; within each row of three bits, the left column is the
        // highest.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (bits & (1u << (14 - row * 3 - column)))
                    fill(picture, left + column * FONT_SCALE, top + row * FONT_SCALE, FONT_SCALE,
                         FONT_SCALE, TEXT);
        left += GLYPH_WIDTH + gap;
    }
}

void drawCentred(Picture& picture, const std::string& text, int left, int top, int width,
                 int gap = LETTER_GAP) {
    drawText(picture, text, left + (width - textWidth(text, gap)) / 2,
             top + (TEXT_ROW - GLYPH_HEIGHT) / 2, gap);
}

} // namespace

Picture showPicture(const SequenceTable& table) {
    // At least one column is drawn, so a table with no active slots still gives a picture.
    const int slots = std::clamp<int>(table.getActiveSlots(), 1, int(SLOT_COUNT));
    const int colourTop = MARGIN + TEXT_ROW;
    const int timesTop = colourTop + int(CELL_COUNT) * CELL + 2;
    Picture picture(MARGIN + LABEL_WIDTH + slots * CELL + MARGIN, timesTop + 2 * TEXT_ROW + MARGIN,
                    BACKGROUND);
    drawText(picture, "HOLD", MARGIN, timesTop + (TEXT_ROW - GLYPH_HEIGHT) / 2);
    drawText(picture, "FADE", MARGIN, timesTop + TEXT_ROW + (TEXT_ROW - GLYPH_HEIGHT) / 2);
    for (int slot = 0; slot < slots; ++slot) {
        const int left = MARGIN + LABEL_WIDTH + slot * CELL;
        drawCentred(picture, std::to_string(slot), left, MARGIN, CELL, NUMBER_DIGIT_GAP);
        for (unsigned led = 0; led < CELL_COUNT; ++led) {
            uint8_t red, green, blue;
            table.getColor(unsigned(slot), led, red, green, blue);
            const int top = colourTop + int(led) * CELL;
            fill(picture, left, top, CELL, CELL, OUTLINE);
            // The outline is the one-pixel border left around this fill. Each channel keeps its
            // low four bits and is scaled by 16, so 15 shows as 240.
            fill(picture, left + 1, top + 1, CELL - 2, CELL - 2,
                 Rgb{uint8_t((red & 0x0F) * 16), uint8_t((green & 0x0F) * 16),
                     uint8_t((blue & 0x0F) * 16)});
        }
        const char hex[] = "0123456789ABCDEF";
        // Hold and fade show only their low four bits, as one hex digit centred in the slot's
        // column.
        drawCentred(picture, std::string(1, hex[table.getHold(unsigned(slot)) & 0x0F]), left,
                    timesTop, CELL);
        drawCentred(picture, std::string(1, hex[table.getFade(unsigned(slot)) & 0x0F]), left,
                    timesTop + TEXT_ROW, CELL);
    }
    return picture;
}

} // namespace render
