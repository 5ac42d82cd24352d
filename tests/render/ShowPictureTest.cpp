/*
 * Tests the picture of a sequence table. It must survive a PNG round trip through libpng
 * unchanged, and its colour cells must sit on an 18-pixel grid aligned to the right edge. A hold
 * change may repaint only its own column's hold area, and two-digit slot numbers must leave wider
 * gaps between numbers than inside them. decodePng reads the encoded bytes back into a Picture so
 * that pixels can be compared.
 */
#include <gtest/gtest.h>

#include "ShowPicture.h"

#include <png.h>

namespace {

playback::Picture decodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Uses the simplified libpng API: begin reads the header, and the format is then set to 8-bit
    // RGB so rows land three bytes a pixel. Any failure returns an empty Picture, which the size
    // checks that follow then reject.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_RGB;
    playback::Picture picture(int(image.width), int(image.height), {});
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        return {};
    return picture;
}

TEST(ShowPicture, OneColumnASlotInTheGridsColoursWithItsTimes) {
    SequenceTable table;
    table.setActiveSlots(3);
    // Nibble colours are drawn as value times 16: 15 becomes 240, and slot 2's 1, 8, 15 becomes
    // 16, 128, 240, as checked below.
    table.setColor(0, 0, 15, 0, 0);
    table.setColor(2, 7, 1, 8, 15);
    table.setHold(1, 0xC);
    const playback::Picture picture = render::showPicture(table);

    const playback::Picture read = decodePng(render::pngBytes(picture));
    ASSERT_EQ(read.width, picture.width);
    ASSERT_EQ(read.height, picture.height);
    EXPECT_EQ(read.rgb, picture.rgb);

    // Two slots more make the picture two cells wider; the colours sit in the cells' middles.
    SequenceTable wider = table;
    wider.setActiveSlots(5);
    // Going from 3 to 5 active slots adds two columns, so half the width difference is one cell.
    const int cell = (render::showPicture(wider).width - picture.width) / 2;
    EXPECT_EQ(cell, 18);
    // Columns end 6 pixels from the right edge, and the colour grid starts below a 6-pixel margin
    // and the 16-pixel row of slot numbers; with 3 slots, the first column's left edge is width -
    // 6 - 54.
    const int firstLeft = picture.width - 6 - 3 * cell, colourTop = 6 + 16;
    auto cellColour = [&](int slot, int led) {
        // Samples each cell's middle, 9 pixels in from its corner, away from any border line.
        return read.at(firstLeft + slot * cell + cell / 2, colourTop + led * cell + cell / 2);
    };
    EXPECT_EQ(cellColour(0, 0), (playback::Rgb{240, 0, 0}));
    EXPECT_EQ(cellColour(2, 7), (playback::Rgb{16, 128, 240}));
    EXPECT_EQ(cellColour(1, 3), (playback::Rgb{0, 0, 0}));

    // A different hold digit changes the HOLD row of its column only.
    SequenceTable otherHold = table;
    otherHold.setHold(1, 0x3);
    const playback::Picture other = render::showPicture(otherHold);
    // Each bound starts at the value its min or max moves away from, then widens over every pixel
    // that differs.
    int changedLeft = other.width, changedRight = -1, changedTop = other.height;
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x)
            if (!(other.at(x, y) == picture.at(x, y))) {
                changedLeft = std::min(changedLeft, x);
                changedRight = std::max(changedRight, x);
                changedTop = std::min(changedTop, y);
            }
    // Changed pixels must stay inside column 1, from firstLeft + 18 to before firstLeft + 36, and
    // below the eight LED rows.
    EXPECT_GE(changedLeft, firstLeft + cell);
    EXPECT_LT(changedRight, firstLeft + 2 * cell);
    EXPECT_GE(changedTop, colourTop + 8 * cell);
}

// Along the row of slot numbers, the widest gap inside a number is well below the narrowest
// between two numbers.
TEST(ShowPicture, TwoDigitSlotNumbersReadApart) {
    SequenceTable table;
    table.setActiveSlots(20);
    const playback::Picture picture = render::showPicture(table);
    const int cell = 18, firstLeft = picture.width - 6 - 20 * cell, rowTop = 6, rowHeight = 16;
    const auto inked = [&](int x) {
        for (int y = rowTop; y < rowTop + rowHeight; ++y)
            if (picture.at(x, y) == (playback::Rgb{0, 0, 0}))
                return true;
        return false;
    };
    // narrowestBetween starts at a full cell; a lastInkedBefore of -1 means slot 10, the first
    // two-digit number, has no gap measured before it.
    int widestInside = 0, narrowestBetween = cell, lastInkedBefore = -1;
    for (int slot = 10; slot < 20; ++slot) {
        const int left = firstLeft + slot * cell;
        int first = -1, last = -1, previous = -1;
        for (int x = left; x < left + cell; ++x) {
            if (!inked(x))
                continue;
            if (first < 0)
                first = x;
            if (previous >= 0)
                widestInside = std::max(widestInside, x - previous - 1);
            previous = last = x;
        }
        ASSERT_GE(first, 0) << "slot " << slot << " has its number";
        if (lastInkedBefore >= 0)
            narrowestBetween = std::min(narrowestBetween, first - lastInkedBefore - 1);
        lastInkedBefore = last;
    }
    // For example, a 2-pixel gap inside a number requires at least 6 blank columns between
    // numbers.
    EXPECT_GE(narrowestBetween, 2 * widestInside + 2)
        << "inside " << widestInside << ", between " << narrowestBetween;
}

} // namespace
