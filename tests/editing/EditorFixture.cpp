/*
 * Test helpers for the editor: grid coordinates found by asking gridHitTest about every pixel, a
 * driver that answers modal windows from a 5 ms timer, and the EditorTest fixture that resets the
 * virtual device, shows the form and counts grid repaints. gridPoints builds its table once, on
 * first use, and gridPoint and gridMissPoint only read it. ModalDriver's timer fires inside
 * whatever event loop is running, so a test must construct the driver before calling the command
 * that opens a window; its destructor then checks that every step was used. SetUp installs the
 * paint filter after the first activation, and TearDown removes it before the base fixture tears
 * down.
 */
#include "EditorFixture.h"

#include "GridGeometry.h"
#include "HidTransport.h"
#include "PaintBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <map>
#include <utility>

namespace {

// Centre of each (slot, row) area, plus one point that hits no area; miss starts just outside the
// grid and stays there only if every pixel hits something.
struct GridPoints {
    std::map<std::pair<int, int>, QPoint> centres;
    QPoint miss{GRID_WIDTH + 20, GRID_HEIGHT + 20};
};

// The centre of every (slot, row) area, so that tests never depend on the grid's layout.
const GridPoints& gridPoints() {
    // Built on the first call by a function-local static, scanning all GRID_WIDTH × GRID_HEIGHT
    // pixels once for the whole test run.
    static const GridPoints points = [] {
        // Per area, the sum of its pixels' coordinates and how many there are; the centre is their
        // mean.
        std::map<std::pair<int, int>, std::pair<QPoint, int>> sums;
        GridPoints result;
        bool missFound = false;
        for (int y = 0; y < GRID_HEIGHT; ++y)
            for (int x = 0; x < GRID_WIDTH; ++x) {
                int slot = -1, row = -1;
                if (!gridHitTest(x, y, slot, row)) {
                    // Keeps the first missed pixel in scan order, top row first and left to right
                    // within a row.
                    if (!missFound)
                        result.miss = QPoint(x, y);
                    missFound = true;
                    continue;
                }
                // operator[] creates a new area with sum (0, 0) and count 0 on its first pixel.
                auto& [sum, count] = sums[{slot, row}];
                sum += QPoint(x, y);
                ++count;
            }
        for (const auto& [key, sum] : sums)
            result.centres[key] = sum.first / sum.second;
        return result;
    }();
    return points;
}

// Counts Paint events reaching the filtered widget into a counter the fixture owns; returning
// false lets each paint still happen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int& count) : count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    // Refers to EditorTest::paints, so the fixture must outlive the filter.
    int& count;
};

} // namespace

// An unknown pair records a non-fatal failure and returns the miss point, so the test carries on
// with a click that hits nothing.
QPoint gridPoint(int slot, int row) {
    const auto& centres = gridPoints().centres;
    const auto found = centres.find({slot, row});
    if (found == centres.end()) {
        ADD_FAILURE() << "the grid has no area for slot " << slot << ", row " << row;
        return gridPoints().miss;
    }
    return found->second;
}

QPoint gridMissPoint() {
    return gridPoints().miss;
}

ModalDriver::ModalDriver(std::vector<Step> steps) : steps(std::move(steps)) {
    // Polls every 5 ms; a QTimer fires in whichever event loop is spinning, including the one
    // inside a modal window's exec().
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [this] { poll(); });
    timer.start();
}

ModalDriver::~ModalDriver() {
    // Fewer steps used than were given means a window the test expected never appeared.
    EXPECT_EQ(nextStep, steps.size()) << "a window that the test expected never opened";
}

void ModalDriver::poll() {
    // Only the topmost modal window is answered; with none visible the tick does nothing.
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    // The window from the previous step is still open; handled is a QPointer, so it turns null
    // once that window is destroyed.
    if (window == handled) {
        // A step that did not close its window would hang the test: close it and say so.
        if (++stuckTicks > 400) {
            ADD_FAILURE() << "window \"" << window->windowTitle().toStdString()
                          << "\" stayed open after its step";
            window->close();
        }
        return;
    }
    // Each new window is recorded once and given exactly one step.
    handled = window;
    stuckTicks = 0;
    // Windows that are not message boxes keep empty text and detail, NoIcon and no buttons.
    Seen seen{window->windowTitle(), {}, {}, QMessageBox::NoIcon, {}};
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        seen.text = box->text();
        seen.detail = box->informativeText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
    }
    windows.push_back(seen);
    // Windows beyond the list of steps are closed, which the command sees as a cancel.
    if (nextStep < steps.size())
        steps[nextStep++](window);
    else
        window->close();
}

// When the window is not a file dialog, the step records a failure and closes it, so the command
// sees a cancel.
ModalDriver::Step ModalDriver::chooseFile(const QString& path) {
    return [path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, got \"" << window->windowTitle().toStdString()
                          << "\"";
            window->close();
            return;
        }
        // Typed into the name field, as the user would; selectFile leaves a focused field alone.
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!nameField) {
            ADD_FAILURE() << "the file dialog has no name field";
            dialog->close();
            return;
        }
        nameField->setText(path);
        // The cast reaches QDialog's public accept; the call is virtual, so the file dialog's own
        // accept still runs and reads the typed name.
        static_cast<QDialog*>(dialog)->accept();
    };
}

ModalDriver::Step ModalDriver::press(QMessageBox::StandardButton button) {
    return [button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // A missing button is a failure too; the window is then closed instead.
        if (!box || !box->button(button)) {
            ADD_FAILURE() << "expected a message box with the button " << int(button);
            window->close();
            return;
        }
        // A real click, so the box's exec() returns that button, as it would for a user.
        box->button(button)->click();
    };
}

ModalDriver::Step ModalDriver::closeWindow() {
    // Behaves like the user closing the window: a file dialog yields no file, and a message box
    // yields no choice.
    return [](QWidget* window) { window->close(); };
}

void EditorTest::SetUp() {
    // Reset first, so no reports or state from an earlier test remain on the simulated device.
    vdev::virtualDevice().reset();
    FormFixture::SetUp();
    form->show();
    // The first activation sets the brush colours; let it happen before the test sets its own.
    QApplication::processEvents();
    // Installed only now, so paints from showing and activating the window are not counted.
    paintCounter = std::make_unique<PaintCounter>(paints);
    form->PaintBox1->installEventFilter(paintCounter.get());
    paints = 0;
}

void EditorTest::TearDown() {
    // Removed while the filter still exists, before the base fixture tears down the form.
    form->PaintBox1->removeEventFilter(paintCounter.get());
    FormFixture::TearDown();
}

void EditorTest::connectDevice() {
    // Calls the Connect handler directly; a failed connection aborts the test here.
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);
    // Connecting sends reports; clearing them leaves previews() with only the reports the test
    // itself causes.
    vdev::virtualDevice().clearReceived();
}

int EditorTest::takeRepaints() {
    // Returns the count and resets it to zero, so each call covers only the time since the last
    // one.
    return std::exchange(paints, 0);
}

std::vector<vdev::Report> EditorTest::previews() const {
    std::vector<vdev::Report> result;
    for (const vdev::Report& report : vdev::virtualDevice().received())
        if (report[0] == CMD_SHOW_COLORS)
            result.push_back(report);
    return result;
}

vdev::Report EditorTest::report(std::initializer_list<uint8_t> leadingBytes) {
    // Zero-filled, then filled from the front: {1, 2} gives 1, 2, 0, 0, and so on.
    vdev::Report result{};
    std::copy(leadingBytes.begin(), leadingBytes.end(), result.begin());
    return result;
}
