/*
 * Checks that PaintBox turns Qt mouse events into calls on its owner's handlers and that it is set
 * up as a drawing surface. Each parameterised case sends one synthesized event to an unshown box
 * and expects exactly one of onMouseDown, onMouseMove or onMouseUp to fire. Down and move receive
 * a ShiftState built from the modifiers and held buttons, plus the local position. A separate test
 * covers cursor, tracking, focus and the paint hook.
 */
#include "PaintBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One event per row; expected is left default for releases, since onMouseUp takes no arguments and
// nothing of it is compared.
struct MouseCase {
    const char* what;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons; // as Qt reports them after the event
    Qt::KeyboardModifiers modifiers;
    ShiftState expected;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.what;
}

class PaintBoxMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(PaintBoxMouse, HandsKeysButtonsAndPositionToItsOwner) {
    const MouseCase c = GetParam();
    PaintBox box;
    box.resize(200, 100);
    std::vector<std::string> calls;
    ShiftState seen;
    QPoint at;
    // Every handler appends to calls, so the single-entry check below also proves no second
    // handler fired; seen and at keep the last arguments.
    box.onMouseDown = [&](ShiftState s, int x, int y) {
        calls.push_back("down");
        seen = s;
        at = {x, y};
    };
    box.onMouseMove = [&](ShiftState s, int x, int y) {
        calls.push_back("move");
        seen = s;
        at = {x, y};
    };
    box.onMouseUp = [&] { calls.push_back("up"); };

    const QPointF position(37, -4); // moves while a button is held may leave the box
    // The global point is mapped from the box itself, so the local position reaches the handler
    // unchanged, negative y included.
    QMouseEvent event(c.type, position, box.mapToGlobal(position), c.button, c.buttons,
                      c.modifiers);
    QApplication::sendEvent(&box, &event);

    // A double click is expected to arrive as "down", like a press.
    const char* expectedCall = c.type == QEvent::MouseButtonRelease ? "up"
                               : c.type == QEvent::MouseMove        ? "move"
                                                                    : "down";
    ASSERT_EQ(calls, std::vector<std::string>{expectedCall});
    // onMouseUp carries no state or position, so there is nothing more to check.
    if (c.type == QEvent::MouseButtonRelease)
        return;
    EXPECT_EQ(at, QPoint(37, -4));
    EXPECT_EQ(seen.shift, c.expected.shift);
    EXPECT_EQ(seen.ctrl, c.expected.ctrl);
    // left and right follow buttons, the set held after the event, not button: "right press while
    // left held" expects both true. Alt sets neither shift nor ctrl.
    EXPECT_EQ(seen.left, c.expected.left);
    EXPECT_EQ(seen.right, c.expected.right);
}

const Qt::MouseButtons BOTH = Qt::LeftButton | Qt::RightButton;
const Qt::KeyboardModifiers SHIFT_CTRL = Qt::ShiftModifier | Qt::ControlModifier;

// clang-format off
// name, event, button, buttons held, modifiers, {shift, ctrl, left, right} expected
const MouseCase MOUSE_CASES[] = {
    {"left press",                  QEvent::MouseButtonPress,    Qt::LeftButton,   Qt::LeftButton,   Qt::NoModifier,      {false, false, true,  false}},
    {"shift right press",           QEvent::MouseButtonPress,    Qt::RightButton,  Qt::RightButton,  Qt::ShiftModifier,   {true,  false, false, true}},
    {"right press while left held", QEvent::MouseButtonPress,    Qt::RightButton,  BOTH,             Qt::ControlModifier, {false, true,  true,  true}},
    {"middle press",                QEvent::MouseButtonPress,    Qt::MiddleButton, Qt::MiddleButton, Qt::AltModifier,     {false, false, false, false}},
    {"double click",                QEvent::MouseButtonDblClick, Qt::LeftButton,   Qt::LeftButton,   Qt::NoModifier,      {false, false, true,  false}},
    {"move without buttons",        QEvent::MouseMove,           Qt::NoButton,     Qt::NoButton,     Qt::NoModifier,      {false, false, false, false}},
    {"drag with both",              QEvent::MouseMove,           Qt::NoButton,     BOTH,             SHIFT_CTRL,          {true,  true,  true,  true}},
    {"release of one of two",       QEvent::MouseButtonRelease,  Qt::LeftButton,   Qt::RightButton,  Qt::NoModifier,      {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Grid, PaintBoxMouse, ::testing::ValuesIn(MOUSE_CASES));

TEST(PaintBox, IsACrossHairSurfaceThatTracksTheMouseAndTakesNoFocus) {
    PaintBox box;
    EXPECT_TRUE(box.hasMouseTracking());
    EXPECT_EQ(box.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
    // The owner's paint handler draws with a painter on the box itself.
    bool painted = false;
    box.onPaint = [&](QPainter& canvas) { painted = canvas.isActive() && canvas.device() == &box; };
    box.resize(10, 10);
    // grab renders the box without showing it, which runs onPaint inside a paint event on the box.
    box.grab();
    EXPECT_TRUE(painted);
}

} // namespace
