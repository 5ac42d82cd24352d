#include "FormFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// Left and Right move the handle the way they point; the other keys move it as on any
// horizontal scroll bar (Up and Page Up towards the start).
struct KeyCase {
    const char* name;
    Qt::Key key;
    int from;
    int to;
};

// Test names and failures show the case by its name.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelKeys : public FormFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChannelKeys, MoveEachColourBarAndTheLeftColourWithIt) {
    const KeyCase& c = GetParam();
    showActive();
    TForm1& f = *form;
    const struct {
        QScrollBar* bar;
        int* channel;
    } bars[] = {{f.redScrollBar, &f.leftRed},
                {f.greenScrollBar, &f.leftGreen},
                {f.blueScrollBar, &f.leftBlue}};
    for (const auto& [bar, channel] : bars) {
        SCOPED_TRACE(bar == f.redScrollBar ? "red" : bar == f.greenScrollBar ? "green" : "blue");
        bar->setFocus();
        bar->setValue(c.from);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(bar->value(), c.to);
        EXPECT_EQ(*channel, c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ChannelKeys,
                         ::testing::Values(KeyCase{"LeftLowers", Qt::Key_Left, 8, 7},
                                           KeyCase{"RightRaises", Qt::Key_Right, 8, 9},
                                           KeyCase{"LeftStopsAtZero", Qt::Key_Left, 0, 0},
                                           KeyCase{"RightStopsAtFifteen", Qt::Key_Right, 15, 15},
                                           KeyCase{"UpLowers", Qt::Key_Up, 8, 7},
                                           KeyCase{"DownRaises", Qt::Key_Down, 8, 9},
                                           KeyCase{"PageUpLowers", Qt::Key_PageUp, 8, 7},
                                           KeyCase{"PageDownRaises", Qt::Key_PageDown, 8, 9},
                                           KeyCase{"HomeGoesToZero", Qt::Key_Home, 8, 0},
                                           KeyCase{"EndGoesToFifteen", Qt::Key_End, 8, 15}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

class ChannelKeysAtStart : public FormFixture {};

// The red bar has the focus after the start, so the first arrow key moves it.
TEST_F(ChannelKeysAtStart, FirstLeftKeyLowersRed) {
    showActive();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(form->redScrollBar->value(), 14);
    EXPECT_EQ(form->leftRed, 14);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form->redScrollBar->value(), 15);
}

} // namespace
