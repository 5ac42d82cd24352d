#include "EditorFont.h"
#include "GridGeometry.h"
#include "GridPainter.h"
#include "Sequencetable.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// Without Tahoma the window uses a fallback face sized to the room the layout gives its
// tightest texts: the slot numbers must not run together and the labels must not be clipped.
namespace {

struct FallbackCase {
    const char* name;
    int pixelHeight;
    bool bold;
};

// Test names and failures show the case by its name.
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class FallbackFont : public ::testing::TestWithParam<FallbackCase> {};

int widestSlotNumber(const QFontMetrics& metrics) {
    int widest = 0;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(slot)));
    return widest;
}

TEST_P(FallbackFont, IsTheLargestSizeAtWhichTheTightTextsFit) {
    const FallbackCase& c = GetParam();
    const QFont font = fallbackEditorFont(c.pixelHeight, c.bold);
    EXPECT_EQ(font.bold(), c.bold);
    ASSERT_LE(font.pixelSize(), c.pixelHeight);
    const auto room = [&](int length) { return length * c.pixelHeight / 11; };
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return widestSlotNumber(metrics) <= room(12) &&
               metrics.horizontalAdvance("HOLD") <= room(29) &&
               metrics.horizontalAdvance("FADE") <= room(29) && metrics.height() <= room(13);
    };
    EXPECT_TRUE(fits(font));
    // Not smaller than it has to be.
    if (font.pixelSize() < c.pixelHeight) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        EXPECT_FALSE(fits(larger)) << "size " << font.pixelSize() << " could be larger";
    }
}

INSTANTIATE_TEST_SUITE_P(EditorFont, FallbackFont,
                         ::testing::Values(FallbackCase{"Window", 11, false},
                                           FallbackCase{"Bold", 11, true},
                                           FallbackCase{"AboutTitle", 19, true}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                             return info.param.name;
                         });

// Drawn with the fallback face, every slot number stays inside its column, leaving the gaps
// between columns empty, and the HOLD and FADE labels end before the frame of the first column.
TEST(FallbackFontGrid, NumbersStayInTheirColumnsAndLabelsBeforeTheFirstColumn) {
    QImage image(GRID_WIDTH, GRID_HEIGHT, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        GridPainter(fallbackEditorFont()).paint(painter, SequenceTable(), -1);
    }
    const QRgb background = 0xFFCCCCCC;
    const GridBox firstColumn = rowBox(0, 0);
    const GridBox frame = activeSlotsFrame(1);

    int numberInk = 0;
    for (int y = 1; y < frame.top; ++y) {
        for (int x = frame.left; x < GRID_WIDTH - 1; ++x) {
            if (image.pixel(x, y) == background)
                continue;
            ++numberInk;
            const int slot = (x - firstColumn.left) / 15;
            const GridBox column = rowBox(slot, 0);
            EXPECT_TRUE(x >= column.left && x < column.right)
                << "ink at x " << x << ", y " << y << " outside the column of slot " << slot;
        }
    }
    EXPECT_GT(numberInk, 0);

    // The labels are drawn left of the black frame; between it and the first column's outline
    // one background column is left, which ink from a label that is too wide would cover.
    int labelInk = 0;
    for (int y = HOLD_TEXT_TOP; y < FADE_TEXT_TOP + 13; ++y) {
        for (int x = 1; x < frame.left; ++x)
            labelInk += image.pixel(x, y) != background;
        EXPECT_EQ(image.pixel(frame.left + 1, y), background) << "label ink at y " << y;
    }
    EXPECT_GT(labelInk, 0);
}

} // namespace
