#pragma once

#include "Lumastrand.h"
#include "SequenceHistory.h"
#include "ShiftState.h"

#include <QMainWindow>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

class GeneratorWindow;
struct GeneratorStart;
namespace generate {
struct GeneratorDeclaration;
struct Settings;
} // namespace generate
class GridPainter;
class PaintBox;
class PreviewWindow;
class SequenceTable;
class ShowGalleryWindow;
class Panel;
class Shape;
class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QString;
class QTimer;

// What a change does to the work in the editor: edits it, or puts another sequence in its place
// (New, Open, Download, Restore, a show from elsewhere), which first keeps the work it replaces
// when that is unsaved.
enum class SequenceStep { edit, replace };

// The main window: the sequence grid, the device panel, the colour panel, the progress bar and
// the menu. Every action of the program is one of its handlers, run on the UI thread.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, each owned by the window, by panel. The designer names stay; where a name does
    // not say what the component is, the comment does.

    // Grid.
    PaintBox* PaintBox1 = nullptr; // the sequence grid

    // Colour panel.
    Panel* Panel1 = nullptr; // the colour panel
    Shape* colorShapeLeft = nullptr;
    Shape* colorShapeRight = nullptr; // lies behind the left swatch
    Shape* Shape1 = nullptr;          // red channel marker
    Shape* Shape2 = nullptr;          // green channel marker
    Shape* Shape3 = nullptr;          // blue channel marker
    QScrollBar* redScrollBar = nullptr;
    QScrollBar* greenScrollBar = nullptr;
    QScrollBar* blueScrollBar = nullptr;
    QPushButton* applyToSelectedButton = nullptr;
    QPushButton* swapButton = nullptr;
    QLabel* Label1 = nullptr; // "Fade / Hold Time", the caption of timeComboBox
    QComboBox* timeComboBox = nullptr;
    QPushButton* markAsLastSlotButton = nullptr;
    QPushButton* selectAllSlotsButton = nullptr;

    // Device panel.
    Panel* Panel2 = nullptr;        // the device panel
    QPushButton* Button1 = nullptr; // the connect button
    QPushButton* playButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* uploadButton = nullptr;
    QPushButton* downloadButton = nullptr;
    QProgressBar* ProgressBar1 = nullptr; // upload and download progress, over the device panel

    // Menu and dialogs.
    QMenuBar* MainMenu1 = nullptr; // the menu bar
    QMenu* File1 = nullptr;        // the File menu
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* N2 = nullptr; // the menu separator before Exit
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr; // the Edit menu
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* RestoreUnsaved1 = nullptr;
    QAction* GeneratePattern1 = nullptr;
    QMenu* View1 = nullptr; // the View menu
    QAction* PreviewSequence1 = nullptr;
    QAction* ExportAnimation1 = nullptr;
    QAction* ShowGallery1 = nullptr;
    QAction* CopyShowCode1 = nullptr;
    QAction* PasteShowCode1 = nullptr;
    QFileDialog* ExportDialog1 = nullptr;
    QMenu* Help1 = nullptr; // the Help menu
    QAction* About1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // Editing state.
    bool syncingScrollBars = false;
    int leftRed = 0, leftGreen = 0, leftBlue = 0;
    int rightRed = 0, rightGreen = 0, rightBlue = 0;
    int currentSlot = 0;
    std::string fileName;
    bool headerDrag = false;

    LumaStrand device;

    // Window and grid view (Unit1.cpp).
    void updateCaption();
    void PaintBox1Paint(QPainter& canvas);
    bool hitTest(int x, int y, int& slot, int& row) const;
    void About1Click();

    // Edit menu and the sequence's history (Unit1Edit.cpp).
    // Every write into sequenceTable goes through here: runs `change` (which may also set fileName
    // and the caption, and previews the light where its command does) as one step that Undo takes
    // back, then repaints the grid. A change that alters neither the sequence nor the file name is
    // no step. Between a press in the grid and its release, all changes are one step, the stroke.
    void changeSequence(const QString& stepName, const std::function<void()>& change,
                        SequenceStep kind = SequenceStep::edit);
    void Undo1Click();
    void Redo1Click();

    // Unsaved work (Unit1Unsaved.cpp): a sequence that differs from what was last opened, saved,
    // made by New or downloaded is kept in unsavedFolder when the program ends, when another
    // sequence replaces it, and unsavedDelay after its last change. Tests shorten the delay.
    std::filesystem::path unsavedFolder;
    std::chrono::milliseconds unsavedDelay{30000};
    bool sequenceUnsaved() const;
    void keepUnsavedWork();
    void RestoreUnsaved1Click();
    // Edit, Generate Pattern... (Unit1Generate.cpp). The window plays on previewClock too.
    GeneratorWindow* generatorWindow = nullptr; // made when first opened
    void GeneratePattern1Click();
    void applyGenerated(const generate::GeneratorDeclaration& generator,
                        const generate::Settings& settings, bool setLast);

    // Grid editing and colour panel (Unit1Editing.cpp).
    void FormActivate();
    void FormMouseWheel(int wheelDelta, bool& handled);
    void PaintBox1MouseDown(ShiftState shift, int x, int y);
    void PaintBox1MouseMove(ShiftState shift, int x, int y);
    void PaintBox1MouseUp();
    void changeColorScrollbar();
    void applyToSelectedButtonClick();
    void swapButtonClick();
    void selectAllSlotsButtonClick();
    void markAsLastSlotButtonClick();

    // Device panel (Unit1Device.cpp).
    // Shows the slot's 8 colours on the device; sends nothing while no device is connected.
    CommandResult previewSlot(int slot);
    void Button1Click();
    void playButtonClick();
    void stopButtonClick();
    void uploadButtonClick();
    void downloadButtonClick();

    // How long a device button waits for a light that another program is using; tests set it
    // short.
    std::chrono::milliseconds busyLightWait = std::chrono::seconds(5);

    // View menu (Unit1View.cpp). The preview runs on previewClock, which tests replace.
    std::function<std::chrono::milliseconds()> previewClock;
    PreviewWindow* previewWindow = nullptr; // made when first opened
    void PreviewSequence1Click();
    void ExportAnimation1Click();
    // Writes one round of the sequence as the animated GIF at `path`, replacing a file there, and
    // says why it could not, or warns of flashing.
    void exportAnimationTo(const std::string& path);
    // Points the export dialog at the sequence file's folder (else the documents folder) and
    // suggests the file's name (else "sequence") as a GIF.
    void prepareExportDialog();
    // The flash warning for the exported round, as render gives it; empty for a steady show.
    QString animationFlashWarning() const;

    // The gallery and show codes (Unit1Shows.cpp). The gallery's lamps run on previewClock too.
    ShowGalleryWindow* galleryWindow = nullptr; // made when first opened
    void ShowGallery1Click();
    void CopyShowCode1Click();
    void PasteShowCode1Click();
    // Replaces the sequence with `show` as File, Open does, but with no file name: Save asks for
    // one, and nothing is written where the show came from.
    void openShow(const SequenceTable& show);

    // File menu (Unit1Files.cpp).
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    // Opens the file that the first argument after the program's name names, as Open does; an
    // argument that looks like an option and all later arguments are ignored.
    void openStartFile(const QStringList& arguments);

protected:
    bool event(QEvent* event) override;

private:
    // Builders of the constructor, one per area, then the wiring of events to handlers.
    void init();
    QWidget* createClientArea();
    void createGrid(QWidget* client);
    void createColorPanel(QWidget* client);
    void createDevicePanel(QWidget* client);
    void createMenuAndDialogs();
    void createEditMenu();
    void addUndoEntries();
    void addGenerateEntries();
    GeneratorStart generatorStart() const;
    void addShowCodeEntries();  // Unit1Shows.cpp
    void addShowGalleryEntry(); // Unit1Shows.cpp
    void setupTabOrder();
    void connectHandlers();

    std::unique_ptr<GridPainter> gridPainter;

    // The steps that Undo and Redo take (Unit1Edit.cpp). A stroke is open from a press in the grid
    // to the release; strokeStart is the sequence before its first change.
    SequenceHistory history;
    bool strokeOpen = false;
    std::optional<SequenceTable> strokeStart;
    bool strokeRecorded = false;
    void startStroke();
    void endStroke();
    void restoreStep(int slot);
    void updateUndoEntries();

    // Unsaved work (Unit1Unsaved.cpp). unsavedNumber is the kept copy of the work in the editor,
    // which later keeps replace; 0 while there is none.
    SequenceTable savedSequence;
    uint64_t unsavedNumber = 0;
    QTimer* unsavedTimer = nullptr;
    void addRestoreEntry();
    void markSequenceSaved();
    void unsavedWorkChanged();

    // Shared by the device and file commands. `detail` goes below the fixed text, e.g. the file
    // and the system's reason (see fileProblemText).
    void showError(const QString& text, const QString& detail = QString());
    void showSaveFailed(const std::string& path, const std::error_code& why);
    // Reads a sequence file into `table` as Open does; a file that cannot be read gets Open's box.
    bool readSequenceFile(const std::string& path, SequenceTable& table);
    // Takes the light for one device button's commands. While another program uses it, waits a
    // few seconds with the busy cursor, then says so in a box and gives null.
    std::unique_ptr<LightHold> holdDevice();

    // Helpers of the editing commands (Unit1Editing.cpp). The swatches show the brush colours as
    // channel * 16.
    void showLeftColor();
    void showRightColor();
    void moveScrollBarsToLeftColor();
    void gridMouseEvent(ShiftState shift, int x, int y, bool press);
    void paintCell(int slot, int row, int red, int green, int blue);
    void repaintGrid();

    // Helpers of the file commands (Unit1Files.cpp).
    void openSequenceFile(const std::string& path);
    std::optional<std::string> chooseFile(QFileDialog* dialog);
    QString dialogStartFolder() const;
};

extern TForm1* Form1;

// Makes FormActivate act only once per run.
extern bool activatedOnce;

// Runs the event loop until File, Exit, the main window's close, SIGTERM or SIGHUP, then keeps
// the window's unsaved work; also keeps it when the desktop session ends.
void runKeepingUnsavedWork(TForm1& form);
