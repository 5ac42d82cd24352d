#include "Unit1.h"

#include "ConnectFailureMessage.h"
#include "ConnectFailureText.h"
#include "Sequencetable.h"
#include "Transfer.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <cstdio>

namespace {

// The busy cursor from show() until the object goes.
class BusyCursor {
public:
    BusyCursor() = default;
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void show() {
        if (!shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
    }
    void restore() {
        if (shown)
            QApplication::restoreOverrideCursor();
        shown = false;
    }

private:
    bool shown = false;
};

// The editor's light commands put the transport's line of a system error on standard output;
// the user sees only the boxes' fixed texts.
const CommandResult& printingError(const CommandResult& result) {
    if (result.hasSystemError())
        std::printf("%s\n", transportErrorLine(result.error).c_str());
    return result;
}

} // namespace

// While another program holds the light the preview is skipped, never waited for: the next edit
// sends it again.
CommandResult TForm1::previewSlot(int slot) {
    return printingError(showSlotPreview(device, sequenceTable, slot));
}

std::unique_ptr<LightHold> TForm1::holdDevice() {
    BusyCursor cursor;
    auto hold = std::make_unique<LightHold>(device, busyLightWait, [&cursor] { cursor.show(); });
    if (hold->held())
        return hold;
    cursor.restore();
    showError("The USB LumaStrand is busy: another program is using it.\n\nTry again when it "
              "is done.");
    return nullptr;
}

void TForm1::Button1Click() {
    if (device.connect() == 0) {
        // Nothing is shown when no light is listed; a listed light that would not open is almost
        // always a missing udev rule, which the user could not tell apart from no light at all.
        if (device.connectFailure() == ConnectFailure::cannotOpen)
            showError(connectFailureText(device.connectError()));
        else if (device.connectFailure() == ConnectFailure::cannotLock)
            showError(QString::fromStdString(lockFailureMessage(device.lockProblem())));
        return;
    }
    Button1->setText("Opened Device!");
    playButton->setEnabled(true);
    stopButton->setEnabled(true);
    downloadButton->setEnabled(true);
    uploadButton->setEnabled(true);
}

void TForm1::playButtonClick() {
    if (const auto hold = holdDevice())
        printingError(device.play());
}

void TForm1::stopButtonClick() {
    if (const auto hold = holdDevice())
        printingError(device.stop());
}

// The bar shows the index of the last slot read; a failed download leaves the sequence being
// edited as it was.
void TForm1::downloadButtonClick() {
    // Held until the closing preview has been sent too.
    const auto hold = holdDevice();
    if (!hold)
        return;
    // Read apart, so that a failed download is no step.
    SequenceTable downloaded = sequenceTable;
    const TransferResult result =
        downloadSequence(device, downloaded, [this](unsigned done, unsigned) {
            ProgressBar1->setValue(int(done) - 1);
        });
    if (!result.ok()) {
        printingError(result.command);
        ProgressBar1->setValue(0);
        showError("Error reading sequence from device!");
        return;
    }
    changeSequence(
        "Download",
        [&] {
            sequenceTable = downloaded;
            previewSlot(currentSlot);
        },
        SequenceStep::replace);
    markSequenceSaved();
    ProgressBar1->setValue(0);
}

// The bar shows the slots written and empties once the last one is, before the count is sent.
void TForm1::uploadButtonClick() {
    const auto hold = holdDevice();
    if (!hold)
        return;
    const TransferResult result =
        uploadSequence(device, sequenceTable, [this](unsigned done, unsigned total) {
            ProgressBar1->setValue(done < total ? int(done) : 0);
        });
    if (!result.ok()) {
        printingError(result.command);
        ProgressBar1->setValue(0);
        showError("Error sending sequence to device!");
    }
}
