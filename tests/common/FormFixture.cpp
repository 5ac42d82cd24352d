/*
 * Gives each window test a fresh global sequence table and a new main window reached through
 * Form1, along with helpers to activate that window, grab the grid's pixels and check a widget's
 * geometry.
 */
#include "FormFixture.h"

#include "PaintBox.h"
#include "Sequencetable.h"

#include <QTest>

void FormFixture::SetUp() {
    sequenceTable = SequenceTable();
    activatedOnce = false;
    form = std::make_unique<TForm1>();
    // Form1 is assigned only after the window's constructor has returned.
    Form1 = form.get();
}

void FormFixture::TearDown() {
    // Form1 is cleared before the window is destroyed, so it never points at a deleted one.
    Form1 = nullptr;
    form.reset();
}

void FormFixture::showActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

QImage FormFixture::grabGrid() const {
    // The conversion to RGB32 lets pixels compare directly with the QRgb constants.
    return form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void expectAtDesignedPlace(const QWidget* widget, const QRect& designed) {
#ifdef _WIN32
    const QRect actual = widget->geometry();
    EXPECT_TRUE(actual.contains(designed)) << "at " << actual.x() << "," << actual.y() << " "
                                           << actual.width() << "x" << actual.height();
    // The width may differ under the Windows style, but the top and height may not.
    EXPECT_EQ(actual.top(), designed.top());
    EXPECT_EQ(actual.height(), designed.height());
#else
    EXPECT_EQ(widget->geometry(), designed);
#endif
}
