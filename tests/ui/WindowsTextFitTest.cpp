#include "Application.h"
#include "EditorFont.h"
#include "TextFit.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Under the Windows style on a real display (Wine on an X server), every text of the main window
// and the About window fits its box with TEXT_SPARE pixels to spare at the display scale the run
// was started with (--scale=1.25). The text's ink is found by pixels: what differs between the
// control drawn with its text and drawn without it.
namespace {

double expectedScale = 1.0;

// The ink's bounds in the control's logical pixels; empty when the text draws nothing.
QRectF inkOf(QWidget* widget, const std::function<void(bool withText)>& showText) {
    widget->repaint();
    const QImage with = widget->grab().toImage();
    showText(false);
    const QImage without = widget->grab().toImage();
    showText(true);
    widget->repaint();
    int left = with.width(), top = with.height(), right = -1, bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    const qreal ratio = with.devicePixelRatio();
    return QRectF(left / ratio, top / ratio, (right + 1 - left) / ratio,
                  (bottom + 1 - top) / ratio);
}

std::string describe(const QRectF& ink, const QSize& box) {
    return "ink x " + std::to_string(ink.left()) + ".." + std::to_string(ink.right()) + ", y " +
           std::to_string(ink.top()) + ".." + std::to_string(ink.bottom()) + " in a box of " +
           std::to_string(box.width()) + "x" + std::to_string(box.height());
}

void expectButtonFits(QPushButton* button) {
    SCOPED_TRACE(button->text().toStdString());
    const QString text = button->text();
    const QRectF ink = inkOf(button, [&](bool with) { button->setText(with ? text : QString()); });
    ASSERT_FALSE(ink.isEmpty());
    // Centred: the spare on both sides; not clipped at the top or the bottom.
    EXPECT_GE(ink.left(), TEXT_SPARE) << describe(ink, button->size());
    EXPECT_LE(ink.right(), button->width() - TEXT_SPARE) << describe(ink, button->size());
    EXPECT_GT(ink.top(), 0) << describe(ink, button->size());
    EXPECT_LT(ink.bottom(), button->height()) << describe(ink, button->size());
}

// The height of the text's ink drawn with nothing to cut it, in logical pixels.
qreal freeInkHeight(const QString& text, const QFont& font, qreal ratio) {
    const int size = int(std::ceil(font.pixelSize() * 4 * ratio));
    QImage canvas(size * 8, size, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(font.pixelSize(), 2 * font.pixelSize()), text);
    }
    int top = canvas.height(), bottom = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return (bottom + 1 - top) / ratio;
}

void expectLabelFits(QLabel* label) {
    SCOPED_TRACE(label->text().toStdString());
    const QString text = label->text();
    const QRectF ink = inkOf(label, [&](bool with) { label->setText(with ? text : QString()); });
    ASSERT_FALSE(ink.isEmpty());
    // Not cut by its own box, and the spare before its neighbour (or the window's edge).
    EXPECT_LT(ink.right(), label->width() - 0.5) << describe(ink, label->size());
    EXPECT_LE(label->x() + ink.right(), labelRightBound(label) - TEXT_SPARE)
        << describe(ink, label->size()) << " at x " << label->x();
    // Not cut at the top or the bottom: as tall as the text drawn freely.
    EXPECT_GE(ink.height(), freeInkHeight(text, label->font(), label->devicePixelRatioF()) - 0.5)
        << describe(ink, label->size());
}

void expectTextBoxFits(QTextEdit* box) {
    const QString text = box->toPlainText();
    SCOPED_TRACE(text.left(30).toStdString());
    // Every paragraph on one line...
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.layout()->lineCount(), 1) << "wrapped: " << block.text().toStdString();
    // ...and all of them inside the box with the spare to its right and below.
    const QRectF ink =
        inkOf(box->viewport(), [&](bool with) { box->setPlainText(with ? text : QString()); });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), box->width() - TEXT_SPARE) << describe(ink, box->size());
    EXPECT_LE(ink.bottom(), box->height() - TEXT_SPARE) << describe(ink, box->size());
}

class WindowsTextFit : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { Form1 = nullptr; }

    std::unique_ptr<TForm1> form;
};

TEST_F(WindowsTextFit, RunsAtTheScaleItWasGiven) {
    EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), expectedScale);
}

TEST_F(WindowsTextFit, MainWindowButtonsAndLabelFit) {
    for (QPushButton* button : form->findChildren<QPushButton*>())
        expectButtonFits(button);
    expectLabelFits(form->Label1);
}

TEST_F(WindowsTextFit, EveryTimeFitsTheTimeList) {
    QLineEdit* field = form->timeComboBox->lineEdit();
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < form->timeComboBox->count(); ++i) {
        form->timeComboBox->setCurrentIndex(i);
        const QString text = form->timeComboBox->itemText(i);
        SCOPED_TRACE(text.toStdString());
        const QRectF ink =
            inkOf(field, [&](bool with) { field->setText(with ? text : QString()); });
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LE(ink.right(), field->width() - TEXT_SPARE) << describe(ink, field->size());
    }
    form->timeComboBox->setCurrentIndex(0);
}

// Where the system has no Tahoma, the face the window falls back to still shows what the user
// picks and types: the time in the time list, a name in a file dialog.
TEST_F(WindowsTextFit, FallbackFaceShowsTheTimeAndTheTypedName) {
    form->setFont(fallbackEditorFont());
    QLineEdit* time = form->timeComboBox->lineEdit();
    ASSERT_NE(time, nullptr);
    const QString first = form->timeComboBox->itemText(0);
    EXPECT_FALSE(inkOf(time, [&](bool with) { time->setText(with ? first : QString()); }).isEmpty())
        << time->font().family().toStdString();

    QFileDialog dialog(form.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("song"));
    EXPECT_FALSE(
        inkOf(name, [&](bool with) { name->setText(with ? QStringLiteral("song") : QString()); })
            .isEmpty())
        << name->font().family().toStdString();
}

TEST_F(WindowsTextFit, AboutWindowTitlesAndTextsFit) {
    TForm2 about(form.get());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    for (QLabel* label : {about.Label1, about.Label2})
        expectLabelFits(label);
    for (QTextEdit* box : {about.RichEdit1, about.RichEdit2})
        expectTextBoxFits(box);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            expectedScale = std::atof(argv[i] + 8);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
