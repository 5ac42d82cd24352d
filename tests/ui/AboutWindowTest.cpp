/*
 * Tests the About window, TForm2, opened from the main form that FormFixture builds. It checks the
 * window's texts and fonts, its fixed size, window flags, widget places and picture. It also
 * checks that Help, About... opens the window application-modally and that typed text is still
 * there at the next opening. openAbout acts from a zero-delay timer so the test can work while the
 * About action is still inside its modal loop.
 */
#include "FormFixture.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {

class AboutWindow : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // A fresh window is made before each test and deleted after it; Form2 is set to null so
        // nothing later reaches the freed window.
        Form2 = new TForm2(form.get());
    }
    void TearDown() override {
        delete Form2;
        Form2 = nullptr;
        FormFixture::TearDown();
    }

    // Runs Help, About... and, inside the modal loop, does what `whileOpen` says, then closes.
    void openAbout(const std::function<void()>& whileOpen) {
        bool ran = false;
        QTimer inside;
        // Started before the action is triggered: triggering About runs the window's modal loop
        // and returns only once the window closes, so the timer fires inside that loop.
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            ran = true;
            // Waits until the window is actually on screen before acting on it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Form2));
            whileOpen();
            // Closing ends the modal loop and lets trigger return.
            Form2->close();
        });
        inside.start(0);
        form->About1->trigger();
        // ran stays false if the modal loop never fired the timer; the timer is destroyed when
        // this function returns, so it cannot fire later.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(Form2->isVisible());
    }
};

QStringList linesOf(const QTextEdit* box) {
    // Splits the plain text at each newline; text that ends with a newline gives a final empty
    // entry, as RichEdit2's expected list shows.
    return box->toPlainText().split(QLatin1Char('\n'));
}

TEST_F(AboutWindow, ShowsItsTexts) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(Form2->Label1->text(), QStringLiteral("LumaStrand Octet Sequencer Software v1.11"));
    EXPECT_EQ(Form2->Label2->text(), QStringLiteral("www.example.com"));
    // Both boxes are compared line by line against their exact text.
    EXPECT_EQ(
        linesOf(Form2->RichEdit1),
        (QStringList{"This software is used to create, upload/download, and load/save stand-along "
                     "sequences",
                     "for the USB LumaStrand device. For full support or instructions please visit "
                     "us at",
                     "www.example.com/support or email support@example.com",
                     "Thanks for all of yoru support! We hope you enjoy this product!"}));
    EXPECT_EQ(linesOf(Form2->RichEdit2),
              (QStringList{"HINTS AND TIPS:", "",
                           "* Left/Right mouse buttons will apply left or right color in to color "
                           "slot sequence elements",
                           "* Ctrl + Left/Right mouse buttons will pick up the color from the "
                           "color slot sequence elements",
                           "* Shift-Left-Click will add color slot elements to the selection",
                           "* Shift-Right-Click will remove color slot elements from the selection",
                           "* Mouse-wheel will roll through all currently active slots and "
                           "preview live when connected",
                           ""}));
    EXPECT_FALSE(Form2->RichEdit1->font().bold());
    EXPECT_TRUE(Form2->RichEdit2->font().bold());
    EXPECT_TRUE(Form2->Label1->font().bold());
    // pixelSize is -1 for a font given in points, so this also requires Label1's font to be set in
    // pixels, at 19.
    EXPECT_EQ(Form2->Label1->font().pixelSize(), 19);
}

TEST_F(AboutWindow, IsAFixedSizeToolWindowOnTopWithItsPicture) {
    // Equal minimum and maximum sizes fix the window at 611 by 249.
    EXPECT_EQ(Form2->minimumSize(), QSize(611, 249));
    EXPECT_EQ(Form2->maximumSize(), QSize(611, 249));
    const Qt::WindowFlags flags = Form2->windowFlags();
    // A tool window that stays on top, with a close button but no minimise or maximise button.
    EXPECT_EQ(Form2->windowType(), Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Each rectangle is x, y, width and height as designed; the trace names the widget's class
    // when a place is off.
    const std::vector<std::pair<QWidget*, QRect>> places = {{Form2->Label1, {152, 16, 435, 23}},
                                                            {Form2->Image1, {20, 24, 100, 100}},
                                                            {Form2->Label2, {190, 45, 342, 23}},
                                                            {Form2->RichEdit1, {136, 82, 451, 56}},
                                                            {Form2->RichEdit2, {20, 144, 583, 97}}};
    for (const auto& [widget, geometry] : places) {
        SCOPED_TRACE(widget->metaObject()->className());
        expectAtDesignedPlace(widget, geometry);
    }

    const QImage picture = Form2->Image1->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    bool coloured = false;
    for (int y = 0; y < 100 && !coloured; ++y)
        for (int x = 0; x < 100 && !coloured; ++x) {
            const QRgb p = picture.pixel(x, y);
            // A pixel with unequal channels is not grey, so one such pixel shows the picture is in
            // colour; both loops stop at the first one found.
            coloured = qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    EXPECT_TRUE(coloured);
}

TEST_F(AboutWindow, OpensModallyAndKeepsTypedTextForTheNextOpening) {
    // The main window is shown and made active first, so that modality and focus can be checked
    // against it.
    showActive();
    openAbout([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), Form2);
        EXPECT_TRUE(Form2->isModal());
        // Focus starts in the first text box.
        EXPECT_EQ(QApplication::focusWidget(), Form2->RichEdit1);
        // Application-modal: the main window takes no input meanwhile.
        EXPECT_EQ(Form2->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QGuiApplication::modalWindow(), Form2->windowHandle());
        // Types at the very start of the first box, then moves focus away so the second opening
        // can show that focus returns to RichEdit1.
        Form2->RichEdit1->moveCursor(QTextCursor::Start);
        QTest::keyClicks(Form2->RichEdit1, QStringLiteral("typed "));
        Form2->RichEdit2->setFocus();
    });
    TForm2* first = Form2;
    openAbout([&] {
        // The same window object comes back, with the typed text still in front of its first line,
        // which begins "This".
        EXPECT_EQ(QApplication::activeModalWidget(), first);
        EXPECT_EQ(QApplication::focusWidget(), Form2->RichEdit1);
        EXPECT_TRUE(Form2->RichEdit1->toPlainText().startsWith(QStringLiteral("typed This")));
    });
}

} // namespace
