/*
 * Builds the main editor window in code and wires it up. The constructor runs one builder per area
 * (grid, colour panel, device panel, menus and dialogs), then chains the tab order and routes each
 * button, bar, menu action and grid callback to its handler method. Widgets sit at fixed pixel
 * positions in a client area of fixed size, and the window grows only by the menu bar's height.
 * The file also keeps the caption in step with the file name, paints the grid through the
 * GridPainter, opens the About box and shows error boxes. The globals Form1 and activatedOnce are
 * defined here.
 */
#include "Unit1.h"

#include "ChannelScrollBar.h"
#include "EditorFont.h"
#include "FileNameEncoding.h"
#include "FormWheelRouter.h"
#include "GridGeometry.h"
#include "GridPainter.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Shape.h"
#include "TextFit.h"
#include "TimeCode.h"
#include "TimeComboCompletion.h"
#include "Unit2.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

TForm1* Form1 = nullptr;
bool activatedOnce = false;

namespace {

const char* const CAPTION = "USB LumaStrand - Sequence Creator v1.11";
const char* const SEQUENCE_FILTER = "LumaStrand Sequence (*.lsSeq)";

// The size of the area below the menu bar; init adds the menu bar's height to the height.
constexpr int CLIENT_WIDTH = 1196;
constexpr int CLIENT_HEIGHT = 308;

// The text is read as Latin-1, so each byte becomes one character.
QPushButton* makeButton(const char* text, QWidget* parent, int left, int top, int width,
                        int height) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setGeometry(left, top, width, height);
    return button;
}

// Each channel runs from 0 to 15 in steps of one, for both arrow keys and clicks in the trough. As
// a swatch colour a level counts channel * 16, so 15 gives 240. StrongFocus lets the bar take
// focus by Tab and by click.
QScrollBar* makeChannelScrollBar(QWidget* parent, int top) {
    auto* bar = new ChannelScrollBar(parent);
    bar->setGeometry(103, top, 289, 16);
    bar->setRange(0, 15);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

Shape* makeShape(QWidget* parent, int left, int top, int width, int height, const QColor& color) {
    auto* shape = new Shape(parent);
    shape->setGeometry(left, top, width, height);
    shape->setBrushColor(color);
    return shape;
}

QFileDialog* makeSequenceDialog(QWidget* parent, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(QString::fromLatin1(SEQUENCE_FILTER));
    dialog->setAcceptMode(mode);
    // Open reports a missing file itself and Save As asks before replacing, so the dialogs
    // check nothing.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    init();
}

TForm1::~TForm1() = default;

// Builds the window area by area, then wires the events to their handlers.
void TForm1::init() {
    QWidget* client = createClientArea();
    createGrid(client);
    createColorPanel(client);
    createDevicePanel(client);
    createMenuAndDialogs();
    setupTabOrder();
    connectHandlers();

    // With no file name, updateCaption shows the bare caption.
    fileName.clear();
    currentSlot = 0;
    // The menu bar gets the height the window's layout gives it at this width, which some
    // styles make a pixel more than its size hint; the client area is what stays fixed.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    layout()->activate();
    // For example, if the menu bar comes out 21 pixels high, the window becomes 1196 by 329, which
    // leaves the client area 308 high.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + MainMenu1->height());
#ifdef Q_OS_WIN
    // This runs last, once every widget has its final geometry, because fitting measures each
    // widget's neighbours on its line.
    fitTexts(this);
#endif
}

QWidget* TForm1::createClientArea() {
    // Giving CustomizeWindowHint with only the title and close hints leaves out the minimise and
    // maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(CAPTION));
    setFont(editorFont());
    // The window background takes the palette's button colour, and the client area paints it
    // because of autoFillBackground.
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);

    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    return client;
}

void TForm1::createGrid(QWidget* client) {
    PaintBox1 = new PaintBox(client);
    PaintBox1->setGeometry(1, 1, GRID_WIDTH, GRID_HEIGHT);
    // The painter takes the font the box inherits from the window, so createClientArea must set
    // the editor font first.
    gridPainter = std::make_unique<GridPainter>(PaintBox1->font());
}

void TForm1::createColorPanel(QWidget* client) {
    Panel1 = new Panel(client);
    Panel1->setGeometry(535, 191, 657, 114);
    // The right swatch is created before the left one so that the left swatch, 8 pixels further
    // left and 15 higher, is drawn over it.
    colorShapeRight = makeShape(Panel1, 25, 24, 41, 41, Qt::white);
    colorShapeLeft = makeShape(Panel1, 17, 9, 41, 41, Qt::white);
    Shape1 = makeShape(Panel1, 80, 9, 17, 16, QColor(255, 0, 0));
    Shape2 = makeShape(Panel1, 80, 31, 17, 16, QColor(0, 255, 0));
    Shape3 = makeShape(Panel1, 80, 53, 17, 16, QColor(0, 0, 255));
    Label1 = new QLabel(QStringLiteral("Fade / Hold Time"), Panel1);
    // Sized to its text, as a label is: in the wine Tahoma the text is a few pixels wider than 80.
    Label1->setGeometry(161, 86,
                        std::max(80, Label1->fontMetrics().horizontalAdvance(Label1->text())), 13);
    // Each bar's top matches the top of its channel marker: 9, 31 and 53.
    redScrollBar = makeChannelScrollBar(Panel1, 9);
    greenScrollBar = makeChannelScrollBar(Panel1, 31);
    blueScrollBar = makeChannelScrollBar(Panel1, 53);
    applyToSelectedButton =
        makeButton("Apply Main Color To Selected Slots", Panel1, 408, 79, 225, 22);
    swapButton = makeButton("Swap Colors", Panel1, 17, 82, 88, 23);
    timeComboBox = new QComboBox(Panel1);
    timeComboBox->setGeometry(247, 83, 145, 21);
    // The items are added in TIME_CODES order, so an item's index is its position in that table.
    for (const TimeCodeMeaning& code : TIME_CODES)
        timeComboBox->addItem(QString::fromLatin1(code.label));
    // Item 0 is chosen only after completion has made the box editable, so the field shows that
    // item's text.
    enableItemCompletion(timeComboBox);
    timeComboBox->setCurrentIndex(0);
    markAsLastSlotButton =
        makeButton("Make This The Last Slot In The Sequence", Panel1, 408, 11, 225, 22);
    selectAllSlotsButton = makeButton("Select All", Panel1, 408, 51, 225, 22);
}

void TForm1::createDevicePanel(QWidget* client) {
    Panel2 = new Panel(client);
    Panel2->setGeometry(1, 191, 528, 114);
    // Created after Panel2, so it lies over it, flush with the device buttons.
    ProgressBar1 = new QProgressBar(client);
    // In Panel2's coordinates this is 271,6: the left edge and the 233-pixel width of the upload
    // and download buttons.
    ProgressBar1->setGeometry(272, 197, 233, 16);
    // The bar takes one step per slot.
    ProgressBar1->setRange(0, int(SLOT_COUNT));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Button1 = makeButton("Connect To USB LumaStrand", Panel2, 16, 16, 233, 81);
    playButton = makeButton("Play", Panel2, 271, 88, 82, 20);
    stopButton = makeButton("Stop", Panel2, 422, 88, 82, 20);
    uploadButton = makeButton("Upload Sequence To LumaStrand", Panel2, 271, 58, 233, 24);
    downloadButton = makeButton("Download Sequence From LumaStrand", Panel2, 271, 28, 233, 24);
    // At the start the connect button is the only device button that can be pressed.
    for (QPushButton* button : {playButton, stopButton, uploadButton, downloadButton})
        button->setEnabled(false);
}

void TForm1::createMenuAndDialogs() {
    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    New1 = File1->addAction(QStringLiteral("&New"));
    Open1 = File1->addAction(QStringLiteral("&Open..."));
    Save1 = File1->addAction(QStringLiteral("&Save"));
    SaveAs1 = File1->addAction(QStringLiteral("Save &As..."));
    N2 = File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    // The Edit menu is added between File and View, so it sits between them in the menu bar.
    createEditMenu();
    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    PreviewSequence1 = View1->addAction(QStringLiteral("&Preview Sequence"));
    ExportAnimation1 = View1->addAction(QStringLiteral("&Export Animation..."));
    // The gallery entry is added after Export Animation, inside the View menu.
    addShowGalleryEntry();
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral("&About..."));

    // These two dialogs differ only in their accept mode.
    SaveDialog1 = makeSequenceDialog(this, QFileDialog::AcceptSave);
    OpenDialog1 = makeSequenceDialog(this, QFileDialog::AcceptOpen);
    // The export dialog does not set DontConfirmOverwrite, so Qt's own question before replacing a
    // file stays. The default suffix gives a typed name with no extension ".gif".
    ExportDialog1 = new QFileDialog(this);
    ExportDialog1->setOption(QFileDialog::DontUseNativeDialog);
    ExportDialog1->setNameFilter(QStringLiteral("GIF animations (*.gif)"));
    ExportDialog1->setDefaultSuffix(QStringLiteral("gif"));
    ExportDialog1->setAcceptMode(QFileDialog::AcceptSave);
    ExportDialog1->setWindowTitle(QStringLiteral("Export Animation"));
}

void TForm1::setupTabOrder() {
    QWidget* tabOrder[] = {
        redScrollBar,  greenScrollBar, blueScrollBar,        applyToSelectedButton,
        swapButton,    timeComboBox,   markAsLastSlotButton, selectAllSlotsButton,
        Button1,       playButton,     stopButton,           uploadButton,
        downloadButton};
    // Each widget is linked to the next, which makes 12 links for the 13 widgets, from the colour
    // panel through the device panel.
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    // Taken when the window first becomes active, so that the arrow keys move the red bar.
    redScrollBar->setFocus();
}

void TForm1::connectHandlers() {
    // The grid's handlers are assigned to the box's callback members instead of being connected as
    // signals.
    PaintBox1->onPaint = [this](QPainter& canvas) { PaintBox1Paint(canvas); };
    PaintBox1->onMouseDown = [this](ShiftState shift, int x, int y) {
        PaintBox1MouseDown(shift, x, y);
    };
    PaintBox1->onMouseMove = [this](ShiftState shift, int x, int y) {
        PaintBox1MouseMove(shift, x, y);
    };
    PaintBox1->onMouseUp = [this] { PaintBox1MouseUp(); };
    new FormWheelRouter(this, [this](int delta, bool& handled) { FormMouseWheel(delta, handled); });

    // All three bars call the same handler, which takes no value from the signal.
    for (QScrollBar* bar : {redScrollBar, greenScrollBar, blueScrollBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] { changeColorScrollbar(); });
    connect(applyToSelectedButton, &QPushButton::clicked, this,
            [this] { applyToSelectedButtonClick(); });
    connect(swapButton, &QPushButton::clicked, this, [this] { swapButtonClick(); });
    connect(markAsLastSlotButton, &QPushButton::clicked, this,
            [this] { markAsLastSlotButtonClick(); });
    connect(selectAllSlotsButton, &QPushButton::clicked, this,
            [this] { selectAllSlotsButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(playButton, &QPushButton::clicked, this, [this] { playButtonClick(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { stopButtonClick(); });
    connect(uploadButton, &QPushButton::clicked, this, [this] { uploadButtonClick(); });
    connect(downloadButton, &QPushButton::clicked, this, [this] { downloadButtonClick(); });
    connect(New1, &QAction::triggered, this, [this] { New1Click(); });
    connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
    connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
    connect(SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(PreviewSequence1, &QAction::triggered, this, [this] { PreviewSequence1Click(); });
    connect(ExportAnimation1, &QAction::triggered, this, [this] { ExportAnimation1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
}

void TForm1::updateCaption() {
    QString caption = QString::fromLatin1(CAPTION);
    // When a file is set, its name, passed through displayFileName, follows the caption in
    // parentheses; when none is set, the caption stands alone.
    if (!fileName.empty())
        caption += QStringLiteral(" (") + displayFileName(fileName) + QStringLiteral(")");
    setWindowTitle(caption);
}

void TForm1::PaintBox1Paint(QPainter& canvas) {
    // The grid is redrawn whole from sequenceTable, with currentSlot passed along.
    gridPainter->paint(canvas, sequenceTable, currentSlot);
}

bool TForm1::hitTest(int x, int y, int& slot, int& row) const {
    // The slot and row are set through the references; the result says whether the point hit the
    // grid.
    return gridHitTest(x, y, slot, row);
}

void TForm1::About1Click() {
    // Nothing happens while Form2 is null. Otherwise the text gets focus before exec, which blocks
    // until the box is closed.
    if (!Form2)
        return;
    Form2->RichEdit1->setFocus();
    Form2->exec();
}

bool TForm1::event(QEvent* event) {
    // FormActivate runs on every activation, and the event still goes on to QMainWindow so that
    // Qt's own handling takes place.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

// Message boxes have no owner: they are modal to the whole program.
void TForm1::showError(const QString& text, const QString& detail) {
    // The title is fixed and the box has a single Ok button. The detail goes in as informative
    // text, and exec blocks until the box is dismissed.
    QMessageBox box(QMessageBox::NoIcon, "Error!", text, QMessageBox::Ok);
    box.setInformativeText(detail);
    box.exec();
}
