/*
 * Checks what fitTexts does to a window in the editor font. A column of buttons sharing a left
 * edge and width is expected to widen together into free room and keep its font. A button boxed in
 * by its neighbours keeps its box and gets a smaller pixel size. A label is bounded by the widget
 * that follows it. The helpers measure a text's advance and a button's usable width.
 */
#include "TextFit.h"
#include "EditorFont.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

// Texts too long for their boxes get room: the box grows into the free space beside it, keeping
// TEXT_SPARE from its neighbours; only what cannot grow enough gets a smaller font.
namespace {

qreal advanceOf(const QWidget* widget, const QString& text) {
    return QFontMetricsF(widget->font()).horizontalAdvance(text);
}

// The usable width takes the style's frame and TEXT_SPARE off each side: a 100-pixel button with a
// 2-pixel frame leaves 100 − 2·(2 + TEXT_SPARE).
qreal buttonRoom(const QPushButton* button) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return button->width() - 2 * (frame + TEXT_SPARE);
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        window.setFont(editorFont());
        window.resize(400, 100);
    }
    QPushButton* button(const QString& text, QRect box) {
        auto* b = new QPushButton(text, &window);
        b->setGeometry(box);
        return b;
    }
    QWidget window;
};

TEST_F(TextFit, AColumnOfButtonsGrowsAsOneIntoTheFreeRoomAndKeepsItsFont) {
    const QString longText = "A text much too long for its button";
    // The boxes get needed − 30, which is the advance plus 10. Once frames and spare are taken
    // off, that is too narrow, so fitTexts has to widen them.
    const int needed = int(advanceOf(&window, longText)) + 40;
    auto* left = button("left", QRect(0, 0, 20, 20));
    auto* wide = button(longText, QRect(100, 0, needed - 30, 20));
    auto* below = button("short", QRect(100, 30, needed - 30, 20));
    auto* fits = button("ok", QRect(10, 60, 60, 20));
    const QFont font = wide->font();

    fitTexts(&window);

    EXPECT_EQ(wide->font(), font);
    EXPECT_GE(buttonRoom(wide), advanceOf(wide, longText));
    // "below" shares the column with "wide", so it must end up with the same left edge and width.
    EXPECT_EQ(below->geometry().left(), wide->geometry().left());
    EXPECT_EQ(below->width(), wide->width());
    // right() + 1 is the first pixel past "left" (x 0..19), so "wide" may grow leftwards only
    // until TEXT_SPARE remains.
    EXPECT_GE(wide->x(), left->geometry().right() + 1 + TEXT_SPARE);
    EXPECT_EQ(fits->geometry(), QRect(10, 60, 60, 20));
}

TEST_F(TextFit, AButtonWithoutRoomGetsASmallerFont) {
    // The neighbours cover x 0..39 and 108..147, leaving 4 pixels on each side of the crowded box
    // (44..103), which is too little to grow.
    button("x", QRect(0, 0, 40, 20));
    auto* crowded = button("Much too long for this place", QRect(44, 0, 60, 20));
    button("y", QRect(108, 0, 40, 20));
    const int size = crowded->font().pixelSize();

    fitTexts(&window);

    EXPECT_EQ(crowded->geometry(), QRect(44, 0, 60, 20));
    EXPECT_LT(crowded->font().pixelSize(), size);
}

TEST_F(TextFit, ALabelEndsBeforeWhatFollowsItMovingLeftIntoFreeRoom) {
    auto* label = new QLabel("Caption of the list", &window);
    label->setGeometry(150, 10, 40, 13);
    auto* list = new QWidget(&window);
    list->setGeometry(200, 5, 100, 21);

    fitTexts(&window);

    // The list spans y 5..25 and so overlaps the label's rows 10..22, which makes its left edge
    // (200) the label's bound.
    EXPECT_EQ(labelRightBound(label), 200);
    EXPECT_LE(label->geometry().right() + 1, 200 - TEXT_SPARE);
    EXPECT_GE(label->width(), advanceOf(label, label->text()));
    EXPECT_EQ(label->font(), window.font());
    EXPECT_EQ(label->y(), 10);
}

} // namespace
