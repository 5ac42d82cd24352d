#pragma once

#include "Lumastrand.h"
#include "ShiftState.h"

#include <QMainWindow>
#include <memory>
#include <string>

class GridPainter;
class PaintBox;
class Panel;
class Shape;
class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QString;

// The main window: the sequence grid, the device panel, the colour panel, the progress bar and
// the menu. Every action of the program is one of its handlers, run on the UI thread.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, each owned by the window.
    PaintBox* PaintBox1 = nullptr;
    Panel* Panel1 = nullptr;
    QScrollBar* redScrollBar = nullptr;
    Shape* colorShapeRight = nullptr;
    Shape* colorShapeLeft = nullptr;
    QScrollBar* greenScrollBar = nullptr;
    QScrollBar* blueScrollBar = nullptr;
    QPushButton* applyToSelectedButton = nullptr;
    QPushButton* swapButton = nullptr;
    Shape* Shape1 = nullptr;
    Shape* Shape2 = nullptr;
    Shape* Shape3 = nullptr;
    QComboBox* timeComboBox = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* markAsLastSlotButton = nullptr;
    Panel* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* uploadButton = nullptr;
    QPushButton* downloadButton = nullptr;
    QPushButton* selectAllSlotsButton = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* N2 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

    // Editing state.
    bool syncingScrollBars = false;
    int leftRed = 0, leftGreen = 0, leftBlue = 0;
    int rightRed = 0, rightGreen = 0, rightBlue = 0;
    int currentSlot = 0;
    std::string fileName;
    bool headerDrag = false;

    LumaStrand device;

    void updateCaption();
    bool hitTest(int x, int y, int& slot, int& row) const;
    // Shows the slot's 8 colours on the device; sends nothing while no device is connected.
    int previewSlot(int slot);

    // Window and grid.
    void FormActivate();
    void FormMouseWheel(int wheelDelta, bool& handled);
    void PaintBox1Paint();
    void PaintBox1MouseDown(ShiftState shift, int x, int y);
    void PaintBox1MouseMove(ShiftState shift, int x, int y);
    void PaintBox1MouseUp();

    // Colour panel.
    void changeColorScrollbar();
    void applyToSelectedButtonClick();
    void swapButtonClick();
    void selectAllSlotsButtonClick();
    void markAsLastSlotButtonClick();

    // Device panel.
    void Button1Click();
    void playButtonClick();
    void stopButtonClick();
    void uploadButtonClick();
    void downloadButtonClick();

    // Menu.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void About1Click();

protected:
    bool event(QEvent* event) override;

private:
    // The swatches show the brush colours as channel * 16.
    void showLeftColor();
    void showRightColor();
    void moveScrollBarsToLeftColor();

    std::unique_ptr<GridPainter> gridPainter;

    // Helpers of the editing, device and file commands (Unit1Editing/Device/Files.cpp).
    void gridMouseEvent(ShiftState shift, int x, int y, bool press);
    void paintCell(int slot, int row, int red, int green, int blue);
    void repaintGrid();
    void showError(const QString& text);
};

extern TForm1* Form1;

// Makes FormActivate act only once per run.
extern bool activatedOnce;
