/*
 * Drives the form's time combo box with simulated key presses and checks its inline completion.
 * Typed text completes to the first item that begins with it, regardless of case, and the
 * completed tail is left selected. Text that no item begins with leaves no current item and is
 * kept as typed.
 */
#include "FormFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// One typed string, with the current index, line-edit text and selection expected after it.
struct TypingCase {
    const char* typed;
    int index;
    const char* text;
    const char* selected; // the completed part, selected so that typing on replaces it
};

// gtest uses this to name each case by its typed text in failure output.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class TimeComboTyping : public FormFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TimeComboTyping, CompletesToTheFirstItemItBeginsOrSelectsNone) {
    const TypingCase c = GetParam();
    showActive();
    QComboBox* combo = form->timeComboBox;
    // Starting from another item, with everything selected, makes the keys replace the whole text.
    combo->setCurrentIndex(4);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(combo->currentIndex(), c.index);
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QString::fromLatin1(c.selected));
}

// "5" completes to item 5, selecting " - 2.5 Seconds". In "7x", the "x" replaces the selected
// completion of "7", and since no item begins with "7x" the index is −1.
INSTANTIATE_TEST_SUITE_P(Typing, TimeComboTyping,
                         ::testing::Values(TypingCase{"5", 5, "5 - 2.5 Seconds", " - 2.5 Seconds"},
                                           TypingCase{"a", 10, "A - 1 Minute", " - 1 Minute"},
                                           TypingCase{"1 - 1/4", -1, "1 - 1/4", ""},
                                           TypingCase{"2 - 1/4", 2, "2 - 1/4 Second", " Second"},
                                           TypingCase{"F - 30 Minutes", 15, "F - 30 Minutes", ""},
                                           TypingCase{"x", -1, "x", ""},
                                           TypingCase{"7x", -1, "7x", ""}));

TEST_F(TimeComboTyping, BackspaceTakesBackTheCompletionAndAPickedItemSelectsAgain) {
    showActive();
    QComboBox* combo = form->timeComboBox;
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("3"));
    ASSERT_EQ(combo->lineEdit()->text(), QStringLiteral("3 - 1/2 Second"));
    // Backspace deletes only the selected completion, leaving "3" with item 3 still current.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(combo->currentIndex(), 3);
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("?"));
    EXPECT_EQ(combo->currentIndex(), -1);
    // Picking an item after unmatched typing shows its full text again.
    combo->setCurrentIndex(9);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("9 - 30 Seconds"));
    EXPECT_EQ(combo->count(), 16); // typing never adds items
}

} // namespace
