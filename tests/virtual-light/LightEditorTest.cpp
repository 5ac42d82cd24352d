// The editor's real handlers against the light, over the socket, as with
// ./run.sh --virtual-device and lumastrand-virtual-light.
#include <QApplication>
#include <QCheckBox>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <hidapi.h>
#include <sstream>

#include "ChildProcess.h"
#include "EditorFixture.h"
#include "HidTransport.h"
#include "LightFixtures.h"
#include "LightForwarding.h"
#include "MemoryFile.h"
#include "Sequencetable.h"

namespace fs = std::filesystem;

namespace {

// Keeps only the lines that begin with "> ", with that prefix removed; rfind at position 0 is a
// prefix test. A missing log gives an empty list.
std::vector<std::string> requestsInLog(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> requests;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("> ", 0) == 0)
            requests.push_back(line.substr(2));
    return requests;
}

class LightEditor : public EditorOnLight {};

TEST_F(LightEditor, UploadAndDownloadThroughALightProcess) {
    // The extra variable makes the light write its log into the test folder.
    LightProcess light(folder.path(), {"LUMASTRAND_VDEV_LOG=" + (folder.path() / "log").string()});
    ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
    // Records any modal window the editor opens; none is expected.
    ModalDriver noWindows;
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);

    // A table with 23 slots in use, which the count request carries as 0x17.
    const SequenceTable uploaded = distinctSlotsTable(23);
    sequenceTable = uploaded;
    form->uploadButtonClick();

    // On the wire: stop, the 76 slots, the count, play; slot 5 as the editor packs it.
    const std::vector<std::string> requests = requestsInLog(folder.path() / "log");
    // 79 requests: stop, 76 slots, the count and play. Slot 5 is the sixth slot request, after the
    // stop, so it sits at index 6.
    ASSERT_EQ(requests.size(), 79u);
    // Each request is 32 bytes: the 15 spelled out plus 17 zeros.
    const std::string zeros17 = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ(requests[0], "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00" + zeros17);
    EXPECT_EQ(requests[6], "06 05 5F 36 05 71 78 29 93 BA 4D B5 FC 61 55" + zeros17);
    EXPECT_EQ(requests[77], "04 17 00 00 00 00 00 00 00 00 00 00 00 00 00" + zeros17);
    EXPECT_EQ(requests[78], "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00" + zeros17);

    // The light's memory file holds the sequence.
    vdev::VirtualDevice stored;
    std::string error;
    ASSERT_TRUE(vdev::loadMemoryFile(light.memoryFile().string(), stored, error)) << error;
    EXPECT_EQ(stored.slotCount(), 23);
    EXPECT_TRUE(stored.playing());
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const vdev::SlotValues values = stored.slot(slot);
        // Each slot in the memory file holds red at led, green at 8 + led and blue at 16 + led,
        // followed by hold at 24 and fade at 25.
        for (unsigned led = 0; led < CELL_COUNT; ++led) {
            uint8_t red = 0, green = 0, blue = 0;
            uploaded.getColor(slot, led, red, green, blue);
            ASSERT_EQ(values[led], red) << slot;
            ASSERT_EQ(values[8 + led], green) << slot;
            ASSERT_EQ(values[16 + led], blue) << slot;
        }
        ASSERT_EQ(values[24], uploaded.getHold(slot)) << slot;
        ASSERT_EQ(values[25], uploaded.getFade(slot)) << slot;
    }

    // Clearing the table first means only a real read-back can make it match again.
    sequenceTable = SequenceTable();
    form->downloadButtonClick();
    EXPECT_TRUE(sameTable(sequenceTable, uploaded));
    EXPECT_TRUE(noWindows.seen().empty());
}

TEST_F(LightEditor, TheEditorLosesTheLightWhenItIsUnpluggedAndFindsItAgain) {
    // The socket lies in the runtime folder that the fixture's XDG_RUNTIME_DIR points to.
    ThreadedLight light((folder.path() / "runtime/lumastrand-light.sock").string());
    ASSERT_TRUE(light.listening);
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);

    // Clicking the checkbox unplugs the light. waitFor pumps events until the device reports it is
    // gone.
    light.window->pluggedBox()->click();
    ASSERT_TRUE(waitFor([&] { return !light.device.present(); }));
    {
        // Presses Ok on the single error box that the failed upload is expected to show.
        ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
        sequenceTable = distinctSlotsTable(5);
        form->uploadButtonClick();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].text, "Error sending sequence to device!");
    }
    // An enumeration with 0, 0 lists every device, so an unplugged light must give no list at all.
    hid_device_info* listed = hid_enumerate(0, 0);
    EXPECT_EQ(listed, nullptr) << "an unplugged light is not listed";
    hid_free_enumeration(listed);
    EXPECT_EQ(form->device.connect(), 0);

    light.window->pluggedBox()->click();
    ASSERT_TRUE(waitFor([&] { return light.device.present(); }));
    ModalDriver noWindows;
    // The editor connects again before uploading, because the earlier connection was lost.
    form->Button1Click();
    form->uploadButtonClick();
    EXPECT_TRUE(noWindows.seen().empty());
    EXPECT_EQ(light.device.slotCount(), 5);
    // The window learns of the play request through the server's signal, so the label can change
    // only after events are processed.
    ASSERT_TRUE(waitFor([&] {
        for (const QLabel* label : light.window->findChildren<QLabel*>())
            if (label->text() == "Playing")
                return true;
        return false;
    }));
}

TEST_F(LightEditor, ClosingTheLightWindowUnplugsIt) {
    ThreadedLight light((folder.path() / "runtime/lumastrand-light.sock").string());
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);
    light.window->show();
    light.window->close();
    ASSERT_TRUE(waitFor([&] { return !light.device.present(); }));
    // With the light unplugged, a download is expected to end in exactly one message box.
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    form->downloadButtonClick();
    EXPECT_EQ(driver.seen().size(), 1u);
}

// As with ./run.sh --virtual-device: an editor with the preloaded library reaches the light.
TEST_F(LightEditor, ThePreloadedLibraryForwardsToTheLight) {
    LightProcess light(folder.path());
    ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
    // Builds the environment for children that load the forwarding library, with the runtime
    // folder and the editor-state folder.
    const std::vector<std::string> environment = preloadedEnvironment(
        VIRTUAL_DEVICE_LIBRARY, folder.path() / "runtime", folder.path() / "editor-state");
    const std::string slot = "FEDCBA9876543210FEDCBA9876";
    // Writes the hex slot string to slot 9 with a count of 10, then reads slot 9 back in a second
    // child.
    ASSERT_EQ(runChild({MEMORY_CLIENT, "write", "9", slot, "10"}, environment).exitCode, 0);
    EXPECT_EQ(runChild({MEMORY_CLIENT, "read", "9"}, environment).output,
              "count 10 slot " + slot + "\n");
    // The light kept it, not the editor's own simulated device.
    vdev::VirtualDevice stored;
    std::string error;
    ASSERT_TRUE(vdev::loadMemoryFile(light.memoryFile().string(), stored, error)) << error;
    EXPECT_EQ(stored.slotCount(), 10);
    // Had the simulated device been used, its state folder would exist.
    EXPECT_FALSE(fs::exists(folder.path() / "editor-state"));
}

TEST_F(LightEditor, ASecondLightSaysSoAndAStaleSocketIsReplaced) {
    auto first = std::make_unique<LightProcess>(folder.path());
    ASSERT_TRUE(first->waitUntilListening()) << first->errorOutput();
    {
        LightProcess second(folder.path());
        // The second light finds the first one answering on the socket, reports it and exits with
        // 1.
        EXPECT_EQ(second.waitForExit(), 1);
        EXPECT_NE(second.errorOutput().find("already running"), std::string::npos);
    }
    // Killed, the first light leaves its socket file behind with nobody listening.
    const fs::path socket = first->socketPath();
    // SIGKILL gives the light no chance to remove its socket file.
    first->signal(SIGKILL);
    first->waitForExit();
    first.reset();
    ASSERT_TRUE(fs::exists(socket));
    LightProcess third(folder.path());
    EXPECT_TRUE(third.waitUntilListening()) << third.errorOutput();
}

} // namespace
