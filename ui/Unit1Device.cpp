#include "Unit1.h"

#include "ConnectFailureText.h"
#include "Sequencetable.h"
#include "Transfer.h"

#include <QProgressBar>
#include <QPushButton>

int TForm1::previewSlot(int slot) {
    return showSlotPreview(device, sequenceTable, slot);
}

void TForm1::Button1Click() {
    if (device.connect() == 0) {
        // Nothing is shown when no light is listed; a listed light that would not open is almost
        // always a missing udev rule, which the user could not tell apart from no light at all.
        if (device.connectFailure() == ConnectFailure::cannotOpen)
            showError(connectFailureText(device.connectError()));
        return;
    }
    Button1->setText("Opened Device!");
    playButton->setEnabled(true);
    stopButton->setEnabled(true);
    downloadButton->setEnabled(true);
    uploadButton->setEnabled(true);
}

void TForm1::playButtonClick() {
    device.play();
}

void TForm1::stopButtonClick() {
    device.stop();
}

// The bar shows the index of the last slot read; a failed download leaves the sequence being
// edited as it was.
void TForm1::downloadButtonClick() {
    const TransferResult result =
        downloadSequence(device, sequenceTable, [this](unsigned done, unsigned) {
            ProgressBar1->setValue(int(done) - 1);
        });
    if (!result.ok()) {
        ProgressBar1->setValue(0);
        showError("Error reading sequence from device!");
        return;
    }
    previewSlot(currentSlot);
    repaintGrid();
    ProgressBar1->setValue(0);
}

// The bar shows the slots written and empties once the last one is, before the count is sent.
void TForm1::uploadButtonClick() {
    const TransferResult result =
        uploadSequence(device, sequenceTable, [this](unsigned done, unsigned total) {
            ProgressBar1->setValue(done < total ? int(done) : 0);
        });
    if (!result.ok()) {
        ProgressBar1->setValue(0);
        showError("Error sending sequence to device!");
    }
}
