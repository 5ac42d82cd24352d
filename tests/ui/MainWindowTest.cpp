/*
 * Checks the main window TForm1 as designed: placement and parents of the controls, starting texts
 * and states, how the shapes paint, menu structure, file dialog options, first activation, tab
 * order and the caption. designedControls builds one table that both the placement test and the
 * start-state test walk, so a control added to the window needs a row there. Tests that depend on
 * focus, layout or activation call showActive first; the others read properties from the form
 * without showing it.
 */
#include "FormFixture.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Shape.h"
#include "TimeCode.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The bare caption; updateCaption appends the file name in parentheses and an empty name leaves it
// bare.
const QString CAPTION = QStringLiteral("USB LumaStrand - Sequence Creator v1.11");

class MainWindow : public FormFixture {};

// A control as the window is designed: its place, and for a button its text and whether it
// starts enabled.
struct Placement {
    // Only shown through SCOPED_TRACE, so a failure names the control.
    const char* name;
    QWidget* widget;
    QWidget* parent;
    // Relative to parent, in the x, y, width, height order QRect takes.
    QRect geometry;
    // Null for controls that are not buttons; when set, the widget must cast to QPushButton.
    const char* text = nullptr;
    bool enabled = true;
};

// Each row is checked on its own, so the order of rows matters to no test; stacking order is
// checked separately. DISABLED marks the four buttons that start disabled.
std::vector<Placement> designedControls(TForm1& f) {
    QWidget* client = f.centralWidget();
    constexpr bool DISABLED = false;
    // clang-format off
    return {
        {"PaintBox1",             f.PaintBox1,             client,    {1, 1, 1191, 184}},
        {"Panel1",                f.Panel1,                client,    {535, 191, 657, 114}},
        {"Panel2",                f.Panel2,                client,    {1, 191, 528, 114}},
        {"ProgressBar1",          f.ProgressBar1,          client,    {272, 197, 233, 16}},
        {"colorShapeRight",       f.colorShapeRight,       f.Panel1,  {25, 24, 41, 41}},
        {"colorShapeLeft",        f.colorShapeLeft,        f.Panel1,  {17, 9, 41, 41}},
        {"Shape1",                f.Shape1,                f.Panel1,  {80, 9, 17, 16}},
        {"Shape2",                f.Shape2,                f.Panel1,  {80, 31, 17, 16}},
        {"Shape3",                f.Shape3,                f.Panel1,  {80, 53, 17, 16}},
        {"redScrollBar",          f.redScrollBar,          f.Panel1,  {103, 9, 289, 16}},
        {"greenScrollBar",        f.greenScrollBar,        f.Panel1,  {103, 31, 289, 16}},
        {"blueScrollBar",         f.blueScrollBar,         f.Panel1,  {103, 53, 289, 16}},
        {"applyToSelectedButton", f.applyToSelectedButton, f.Panel1,  {408, 79, 225, 22}, "Apply Main Color To Selected Slots"},
        {"swapButton",            f.swapButton,            f.Panel1,  {17, 82, 88, 23},   "Swap Colors"},
        {"timeComboBox",          f.timeComboBox,          f.Panel1,  {247, 83, 145, 21}},
        {"markAsLastSlotButton",  f.markAsLastSlotButton,  f.Panel1,  {408, 11, 225, 22}, "Make This The Last Slot In The Sequence"},
        {"selectAllSlotsButton",  f.selectAllSlotsButton,  f.Panel1,  {408, 51, 225, 22}, "Select All"},
        {"Button1",               f.Button1,               f.Panel2,  {16, 16, 233, 81},  "Connect To USB LumaStrand"},
        {"playButton",            f.playButton,            f.Panel2,  {271, 88, 82, 20},  "Play", DISABLED},
        {"stopButton",            f.stopButton,            f.Panel2,  {422, 88, 82, 20},  "Stop", DISABLED},
        {"uploadButton",          f.uploadButton,          f.Panel2,  {271, 58, 233, 24}, "Upload Sequence To LumaStrand", DISABLED},
        {"downloadButton",        f.downloadButton,        f.Panel2,  {271, 28, 233, 24}, "Download Sequence From LumaStrand", DISABLED},
    };
    // clang-format on
}

TEST_F(MainWindow, EveryControlSitsAtItsPlaceAndKeepsItWhenTheWindowIsResized) {
    TForm1& f = *form;
    QWidget* client = f.centralWidget();
    const std::vector<Placement> table = designedControls(f);
    showActive();
    EXPECT_EQ(client->size(), QSize(1196, 308));
    EXPECT_EQ(client->y(), f.MainMenu1->height());

    // The empty size skips the resize and checks the shown window as it is; 1600 by 700 and 300 by
    // 120 then grow and shrink it past its designed size.
    for (QSize size : {QSize(0, 0), QSize(1600, 700), QSize(300, 120)}) {
        if (!size.isEmpty())
            f.resize(size);
        // Lets pending resize and layout events run before positions are read.
        QApplication::processEvents();
        for (const Placement& p : table) {
            SCOPED_TRACE(p.name);
            ASSERT_NE(p.widget, nullptr);
            EXPECT_EQ(p.widget->parentWidget(), p.parent);
            expectAtDesignedPlace(p.widget, p.geometry);
        }
        // The label is sized to its text and never narrower than designed.
        expectAtDesignedPlace(
            f.Label1, QRect(QPoint(161, 86), QSize(f.Label1->x() + f.Label1->width() - 161, 13)));
        EXPECT_GE(f.Label1->width(), 80);
        EXPECT_GE(f.Label1->width(), f.Label1->fontMetrics().horizontalAdvance(f.Label1->text()));
    }
    // No size limits beyond the menu bar's own height.
    EXPECT_EQ(f.minimumWidth(), 0);
    EXPECT_LE(f.minimumHeight(), f.MainMenu1->height());
    EXPECT_EQ(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The progress bar lies over Panel2, created after it.
    EXPECT_GT(client->children().indexOf(f.ProgressBar1), client->children().indexOf(f.Panel2));
    // The right swatch lies under the left one.
    EXPECT_LT(f.Panel1->children().indexOf(f.colorShapeRight),
              f.Panel1->children().indexOf(f.colorShapeLeft));
}

// The form is neither shown nor activated here, so these are the values before first activation,
// which sets the bars and brushes to 15 as FirstActivationSetsTheBrushesOnceAndFocusesTheRedBar
// checks.
TEST_F(MainWindow, StartsWithItsDesignedTextsAndStates) {
    TForm1& f = *form;
    EXPECT_EQ(f.windowTitle(), CAPTION);
    // Only a close button: the title bar has no minimise or maximise box.
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.windowType(), Qt::Window); // its own task-bar entry, unlike a tool window
    // The window background must equal the palette's button colour.
    EXPECT_EQ(f.palette().color(QPalette::Window), f.palette().color(QPalette::Button));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.Panel1->frameStyle(), QFrame::Panel | QFrame::Raised);
    EXPECT_EQ(f.Panel1->lineWidth(), 1);

    for (const Placement& p : designedControls(f)) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->isEnabled(), p.enabled);
        if (p.text) {
            auto* button = qobject_cast<QPushButton*>(p.widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromLatin1(p.text));
        }
    }
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Fade / Hold Time"));

    // The 16 entries follow TIME_CODES, entry i showing TIME_CODES[i].label, and the first is
    // selected.
    ASSERT_EQ(f.timeComboBox->count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.timeComboBox->itemText(i), QString::fromLatin1(TIME_CODES[i].label));
    EXPECT_TRUE(f.timeComboBox->isEditable());
    EXPECT_EQ(f.timeComboBox->currentIndex(), 0);
    EXPECT_EQ(f.timeComboBox->currentText(), QStringLiteral("0 - Instantly"));

    EXPECT_EQ(f.ProgressBar1->minimum(), 0);
    // 76 is the slot count the grid tests use, slots 0 to 75.
    EXPECT_EQ(f.ProgressBar1->maximum(), 76);
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_FALSE(f.ProgressBar1->isTextVisible());
    EXPECT_EQ(f.ProgressBar1->orientation(), Qt::Horizontal);

    for (QScrollBar* bar : {f.redScrollBar, f.greenScrollBar, f.blueScrollBar}) {
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 15);
        EXPECT_EQ(bar->singleStep(), 1);
        // A page step of 1 makes Page Up and Page Down move by one, like the arrow keys.
        EXPECT_EQ(bar->pageStep(), 1);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(f.colorShapeLeft->brushColor(), QColor(Qt::white));
    EXPECT_EQ(f.colorShapeRight->brushColor(), QColor(Qt::white));
    EXPECT_EQ(f.Shape1->brushColor(), QColor(255, 0, 0));
    EXPECT_EQ(f.Shape2->brushColor(), QColor(0, 255, 0));
    EXPECT_EQ(f.Shape3->brushColor(), QColor(0, 0, 255));

    EXPECT_EQ(f.currentSlot, 0);
    EXPECT_TRUE(f.fileName.empty());
    EXPECT_FALSE(f.syncingScrollBars);
    EXPECT_FALSE(f.headerDrag);
    EXPECT_EQ(f.leftRed + f.leftGreen + f.leftBlue + f.rightRed + f.rightGreen + f.rightBlue, 0);
}

// Pixels 0 and 40 of the 41-pixel swatch are its outline; inside is the 240, 240, 240 brush that
// first activation sets, and the red shape's corner at 16, 15 is outline too.
TEST_F(MainWindow, ShapesDrawTheirColourInsideABlackOutline) {
    showActive();
    const QImage left = form->colorShapeLeft->grab().toImage();
    EXPECT_EQ(left.pixel(0, 0), BLACK);
    EXPECT_EQ(left.pixel(40, 40), BLACK);
    EXPECT_EQ(left.pixel(1, 1), qRgb(240, 240, 240));
    EXPECT_EQ(left.pixel(39, 20), qRgb(240, 240, 240));
    const QImage red = form->Shape1->grab().toImage();
    EXPECT_EQ(red.pixel(16, 15), BLACK);
    EXPECT_EQ(red.pixel(8, 8), qRgb(255, 0, 0));
}

TEST_F(MainWindow, MenuHasItsEntriesInOrder) {
    TForm1& f = *form;
    EXPECT_EQ(f.menuBar(), f.MainMenu1);
    const QList<QAction*> menus = f.MainMenu1->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->menu(), f.File1);
    EXPECT_EQ(menus[1]->menu(), f.Edit1);
    EXPECT_EQ(menus[2]->menu(), f.View1);
    EXPECT_EQ(menus[3]->menu(), f.Help1);
    EXPECT_EQ(f.File1->title(), QStringLiteral("&File"));
    EXPECT_EQ(f.Edit1->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(f.View1->title(), QStringLiteral("&View"));
    EXPECT_EQ(f.Help1->title(), QStringLiteral("&Help"));
    EXPECT_EQ(f.File1->actions(),
              (QList<QAction*>{f.New1, f.Open1, f.Save1, f.SaveAs1, f.N2, f.Exit1}));
    // Edit is checked only for its first two entries; the other menus must match exactly.
    EXPECT_EQ(f.Edit1->actions().mid(0, 2), (QList<QAction*>{f.Undo1, f.Redo1}));
    EXPECT_EQ(f.View1->actions(), (QList<QAction*>{f.PreviewSequence1, f.ExportAnimation1}));
    EXPECT_EQ(f.Help1->actions(), QList<QAction*>{f.About1});
    const std::vector<std::pair<QAction*, const char*>> entries = {
        {f.New1, "&New"},
        {f.Open1, "&Open..."},
        {f.Save1, "&Save"},
        {f.SaveAs1, "Save &As..."},
        {f.Exit1, "E&xit"},
        {f.About1, "&About..."},
        {f.PreviewSequence1, "&Preview Sequence"},
        {f.ExportAnimation1, "&Export Animation..."},
        {f.Undo1, "&Undo"},
        {f.Redo1, "&Redo"}};
    for (const auto& [action, text] : entries) {
        EXPECT_EQ(action->text(), QString::fromLatin1(text));
        // No entry has a keyboard shortcut; the & only marks a mnemonic letter.
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    EXPECT_TRUE(f.N2->isSeparator());
}

TEST_F(MainWindow, FileDialogsFilterSequencesAndCheckNothing) {
    const QStringList filter{QStringLiteral("LumaStrand Sequence (*.lsSeq)")};
    for (QFileDialog* dialog : {form->SaveDialog1, form->OpenDialog1}) {
        EXPECT_EQ(dialog->nameFilters(), filter);
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile); // a missing file is accepted
        // Saving over an existing file asks no confirmation.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }
    EXPECT_EQ(form->SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(form->OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
}

TEST_F(MainWindow, FirstActivationSetsTheBrushesOnceAndFocusesTheRedBar) {
    showActive();
    TForm1& f = *form;
    EXPECT_EQ(QApplication::focusWidget(), f.redScrollBar);
    EXPECT_TRUE(activatedOnce);
    EXPECT_FALSE(f.syncingScrollBars);
    // Each left channel starts at 15, shown as 15 * 16 = 240 in the brush below, and each right
    // channel at 0, shown black.
    EXPECT_EQ((std::array{f.leftRed, f.leftGreen, f.leftBlue}), (std::array{15, 15, 15}));
    EXPECT_EQ((std::array{f.rightRed, f.rightGreen, f.rightBlue}), (std::array{0, 0, 0}));
    for (QScrollBar* bar : {f.redScrollBar, f.greenScrollBar, f.blueScrollBar})
        EXPECT_EQ(bar->value(), 15);
    EXPECT_EQ(f.colorShapeLeft->brushColor(), QColor(240, 240, 240));
    EXPECT_EQ(f.colorShapeRight->brushColor(), QColor(0, 0, 0));

    // A later activation changes nothing.
    f.redScrollBar->setValue(4); // moves the left brush too, so it comes first
    f.leftRed = 3;
    f.rightBlue = 9;
    // A second WindowActivate sent directly; the values set just before must survive it, proving
    // the first-activation work runs once.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.leftRed, 3);
    EXPECT_EQ(f.rightBlue, 9);
    EXPECT_EQ(f.redScrollBar->value(), 4);
}

TEST_F(MainWindow, TabMovesThroughTheControlsInOrderSkippingDisabledButtons) {
    showActive();
    TForm1& f = *form;
    // Tabs from the focused widget until focus comes back to the start, at most 20 steps so a
    // broken cycle cannot run forever; the start widget is listed once, first.
    const auto tabCycle = [] {
        std::vector<QWidget*> visited{QApplication::focusWidget()};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == visited.front())
                break;
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    };
    // The disabled buttons are absent, since Qt's tab chain skips disabled widgets.
    std::vector<QWidget*> expected = {
        f.redScrollBar,          f.greenScrollBar,       f.blueScrollBar,
        f.applyToSelectedButton, f.swapButton,           f.timeComboBox,
        f.markAsLastSlotButton,  f.selectAllSlotsButton, f.Button1};
    EXPECT_EQ(tabCycle(), expected);

    for (QPushButton* button : {f.playButton, f.stopButton, f.uploadButton, f.downloadButton})
        button->setEnabled(true);
    // Once enabled, they follow Button1 in this order before the cycle wraps to the red bar.
    expected.insert(expected.end(), {f.playButton, f.stopButton, f.uploadButton, f.downloadButton});
    EXPECT_EQ(tabCycle(), expected);
}

TEST_F(MainWindow, CaptionShowsTheFileNameInParentheses) {
    // A path containing a space checks that the name is shown whole, without quoting.
    form->fileName = "/home/user/my lights/party.lsSeq";
    form->updateCaption();
    // With the platform's separators: backslashes on Windows.
    EXPECT_EQ(form->windowTitle(),
              CAPTION + " (" +
                  QDir::toNativeSeparators(QStringLiteral("/home/user/my lights/party.lsSeq")) +
                  ")");
    // Clearing the name and updating again must give back the bare caption.
    form->fileName.clear();
    form->updateCaption();
    EXPECT_EQ(form->windowTitle(), CAPTION);
}

} // namespace
