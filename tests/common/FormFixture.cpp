#include "FormFixture.h"

#include "PaintBox.h"
#include "Sequencetable.h"

#include <QTest>

void FormFixture::SetUp() {
    sequenceTable = SequenceTable();
    activatedOnce = false;
    form = std::make_unique<TForm1>();
    Form1 = form.get();
}

void FormFixture::TearDown() {
    Form1 = nullptr;
    form.reset();
}

void FormFixture::showActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

QImage FormFixture::grabGrid() const {
    return form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
