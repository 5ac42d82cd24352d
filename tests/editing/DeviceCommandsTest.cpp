/*
 * Drives the editor form's connect, play, stop, upload, download and live preview against the
 * virtual device, checking the exact reports sent, the progress bar steps, the grid after a
 * download and any message box raised. Each test builds on the EditorTest fixture, most call
 * connectDevice first, and a ModalDriver answers or records the boxes a click raises. State is set
 * on the virtual device before the click, and its received list is read afterwards. Parameterised
 * suites cover lights that will not open, failed downloads, late replies and a light held by
 * another program through LightHold.
 */
#include "EditorFixture.h"
#include "WorkedExample.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "TemporaryFolder.h"
#include <QDir>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using vdev::FaultMode;
using vdev::Report;
using vdev::virtualDevice;

// (progress bar position, requests the device had received when it was set)
using ProgressSteps = std::vector<std::pair<int, size_t>>;

class DeviceCommandsTest : public EditorTest {
protected:
    // Each change of the bar's value is stored with the count of requests the device had received
    // at that moment. This tells whether a position was set before or after a given report.
    // valueChanged fires only on a change, so the bar's starting 0 is never recorded.
    void recordProgress() {
        QObject::connect(
            form->ProgressBar1, &QProgressBar::valueChanged, form.get(),
            [this](int value) { progress.emplace_back(value, virtualDevice().received().size()); });
    }

    ProgressSteps progress;
};

// Stores the device's worked example slot in a slot of the table.
void setExampleSlot(SequenceTable& table, unsigned slot) {
    // redIndex, greenIndex and blueIndex give each LED's place in the 26-value slot, as HOLD_INDEX
    // and FADE_INDEX do for hold and fade.
    for (unsigned led = 0; led < 8; ++led)
        table.setColor(slot, led, exampleSlot[redIndex(led)], exampleSlot[greenIndex(led)],
                       exampleSlot[blueIndex(led)]);
    table.setHold(slot, exampleSlot[HOLD_INDEX]);
    table.setFade(slot, exampleSlot[FADE_INDEX]);
}

TEST_F(DeviceCommandsTest, NothingIsSentBeforeAConnect) {
    // A driver with no steps only records; an empty record shows no click raised a box.
    ModalDriver driver;
    // The device buttons are disabled until a connect: their clicks do nothing.
    for (QPushButton* button :
         {form->playButton, form->stopButton, form->uploadButton, form->downloadButton})
        button->click();
    // The handlers are also called directly, so the no-device guard must sit in them and not only
    // in the disabled buttons.
    form->previewSlot(0);
    form->playButtonClick();
    form->stopButtonClick();
    form->applyToSelectedButtonClick();
    bool handled = false;
    form->FormMouseWheel(120, handled);
    EXPECT_TRUE(virtualDevice().received().empty());
    EXPECT_TRUE(driver.seen().empty());
}

TEST_F(DeviceCommandsTest, ConnectEnablesTheDeviceButtonsOnlyWhenADeviceOpens) {
    const auto deviceButtons = {form->playButton, form->stopButton, form->uploadButton,
                                form->downloadButton};
    // With no light present, the click leaves the label and every device button as they were.
    virtualDevice().setPresent(false);
    form->Button1->click();
    EXPECT_EQ(form->Button1->text(), "Connect To USB LumaStrand");
    for (QPushButton* button : deviceButtons)
        EXPECT_FALSE(button->isEnabled());

    virtualDevice().setPresent(true);
    form->Button1->click();
    EXPECT_EQ(form->Button1->text(), "Opened Device!");
    EXPECT_TRUE(form->Button1->isEnabled());
    for (QPushButton* button : deviceButtons)
        EXPECT_TRUE(button->isEnabled());

    // Nothing goes back: neither a second connect nor one that fails.
    form->Button1Click();
    virtualDevice().setPresent(false);
    form->Button1Click();
    EXPECT_EQ(form->Button1->text(), "Opened Device!");
    for (QPushButton* button : deviceButtons)
        EXPECT_TRUE(button->isEnabled());
}

#ifndef _WIN32
// A light whose lock cannot be made is not used: Connect says where the lock was tried and why,
// and the live preview, with no light open, sends nothing and shows nothing.
TEST_F(DeviceCommandsTest, ConnectRefusesALightWhoseLockCannotBeMade) {
    const TemporaryFolder folder;
    const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    const std::string temporary = qEnvironmentVariable("TMPDIR").toStdString();
    // The lock folder under TMPDIR, lumastrand-<uid>, is made beforehand with mode 0755, and the
    // expected message names it with that mode.
    const std::string privateFolder =
        (folder.path() / ("lumastrand-" + std::to_string(::getuid()))).string();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(privateFolder)));
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0755), 0);
    // XDG_RUNTIME_DIR is set to a path that does not exist, and TMPDIR is set to the test folder.
    qputenv("XDG_RUNTIME_DIR", (folder.path() / "gone").c_str());
    qputenv("TMPDIR", folder.path().c_str());
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    form->Button1->click();
    // Both variables are restored straight after the click, before any ASSERT can return early and
    // leave them changed for later tests.
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    if (temporary.empty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary.c_str());

    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_TRUE(driver.seen()[0].text.contains("could not be made"))
        << driver.seen()[0].text.toStdString();
    EXPECT_TRUE(
        driver.seen()[0].text.contains(QString::fromStdString(privateFolder + ": has mode 0755")));
    EXPECT_FALSE(form->uploadButton->isEnabled());
    // A preview after a refused connect must neither send a report nor raise a second box.
    form->previewSlot(0);
    EXPECT_EQ(driver.seen().size(), 1u);
    EXPECT_TRUE(virtualDevice().received().empty());
}
#endif

// A light that is listed but would not open (no udev rule) gets a box; no light, or one that
// opens after one that does not, gets none. The buttons stay as they were either way.
struct UnopenableCase {
    const char* name;
    // devices is how many lights are listed, and unopenable holds the indexes that refuse to open.
    unsigned devices;
    std::vector<unsigned> unopenable;
    // connectedBefore means a connect succeeded before this click; box and connected are what this
    // click should produce.
    bool connectedBefore;
    bool box;
    bool connected;
};

// Test names and failures show the case by its name.
void PrintTo(const UnopenableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnopenableDeviceTest : public DeviceCommandsTest,
                             public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableDeviceTest, ConnectSaysWhyOnlyWhenAListedLightWouldNotOpen) {
    const UnopenableCase& c = GetParam();
    // The earlier connect is made before the device count changes, so it opens the default light.
    if (c.connectedBefore)
        connectDevice();
    vdev::setDeviceCount(c.devices);
    for (unsigned index : c.unopenable)
        virtualDevice(index).setOpenable(false);

    // A box that comes unexpected is closed too, and counted below.
    ModalDriver driver(c.box ? std::vector{ModalDriver::press(QMessageBox::Ok)}
                             : std::vector<ModalDriver::Step>{});
    form->Button1->click();

    if (c.box) {
        ASSERT_EQ(driver.seen().size(), 1u);
        const ModalDriver::Seen& box = driver.seen()[0];
        EXPECT_EQ(box.title, "Error!");
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        // On Linux the usual cause is the missing udev rule, and the box says how to install it.
#ifdef Q_OS_LINUX
        const std::vector<const char*> hint{"/dev/hidrawN", "70-lumastrand.rules",
                                            "/etc/udev/rules.d/",
                                            "udevadm control --reload && sudo udevadm trigger"};
#else
        const std::vector<const char*> hint{"Another program may be using it."};
#endif
        std::vector<const char*> parts{"found but could not be opened", "Permission denied"};
        parts.insert(parts.end(), hint.begin(), hint.end());
        for (const char* part : parts)
            EXPECT_TRUE(box.text.contains(part)) << part << " not in: " << box.text.toStdString();
    } else {
        EXPECT_TRUE(driver.seen().empty());
    }
    // A failed connect after a good one keeps the earlier connection, so the expected state is
    // connected or connectedBefore.
    EXPECT_EQ(form->Button1->text(),
              c.connected || c.connectedBefore ? "Opened Device!" : "Connect To USB LumaStrand");
    for (QPushButton* button :
         {form->playButton, form->stopButton, form->uploadButton, form->downloadButton})
        EXPECT_EQ(button->isEnabled(), c.connected || c.connectedBefore);
    EXPECT_EQ(form->device.connected, c.connected || c.connectedBefore);
}

// In secondLightOpens light 0 refuses but light 1 opens, so the connect succeeds and no box is
// shown.
INSTANTIATE_TEST_SUITE_P(
    Device, UnopenableDeviceTest,
    ::testing::Values(UnopenableCase{"onlyLightUnopenable", 1, {0}, false, true, false},
                      UnopenableCase{"bothLightsUnopenable", 2, {0, 1}, false, true, false},
                      UnopenableCase{"noLightListed", 0, {}, false, false, false},
                      UnopenableCase{"secondLightOpens", 2, {0}, false, false, true},
                      UnopenableCase{"unopenableAfterAConnect", 1, {0}, true, true, false}),
    [](const ::testing::TestParamInfo<UnopenableCase>& info) { return info.param.name; });

TEST_F(DeviceCommandsTest, PlayAndStopSendOneCommandEach) {
    connectDevice();
    form->playButton->click();
    EXPECT_TRUE(virtualDevice().playing());
    form->stopButton->click();
    EXPECT_FALSE(virtualDevice().playing());
    EXPECT_EQ(virtualDevice().received(), (std::vector{report({CMD_PLAY}), report({CMD_STOP})}));
}

TEST_F(DeviceCommandsTest, PreviewSendsChannelsTimesSixteen) {
    connectDevice();
    sequenceTable.setColor(7, 0, 15, 8, 0);
    sequenceTable.setColor(7, 7, 1, 2, 3);
    form->previewSlot(7);
    // Slots outside the table show black.
    form->previewSlot(-1);
    form->previewSlot(76);

    // Slot 7 gives LED 0 as 15, 8, 0 times 16 = 0xF0, 0x80, 0x00 in bytes 1 to 3. LED 7 is 1, 2, 3
    // times 16 = 0x10, 0x20, 0x30 in bytes 22 to 24. Byte 25 is level 0x64 = 100.
    Report expected = report({0x00, 0xF0, 0x80, 0x00});
    expected[22] = 0x10;
    expected[23] = 0x20;
    expected[24] = 0x30;
    expected[25] = 0x64;
    // Slots -1 and 76 send every LED at 0 with the same level byte.
    Report black = report({CMD_SHOW_COLORS});
    black[25] = 0x64;
    EXPECT_EQ(virtualDevice().received(), (std::vector{expected, black, black}));
}

TEST_F(DeviceCommandsTest, UploadWritesEverySlotThenTheCountThenPlays) {
    connectDevice();
    // The table holds the example at its slot, white on LED 7 of slot 75 and 10 active slots; the
    // copy proves the upload leaves the table unchanged.
    setExampleSlot(sequenceTable, exampleSlotIndex);
    sequenceTable.setColor(75, 7, 15, 15, 15);
    sequenceTable.setActiveSlots(10);
    const SequenceTable before = sequenceTable;
    recordProgress();

    form->uploadButtonClick();

    const std::vector<Report>& sent = virtualDevice().received();
    // 79 reports: stop, one write for each of the 76 slots, the count, then play.
    ASSERT_EQ(sent.size(), 79u);
    EXPECT_EQ(sent[0], report({CMD_STOP}));
    for (uint8_t slot = 0; slot < SLOT_COUNT; ++slot) {
        Report expected = report({CMD_WRITE_SLOT, slot});
        // Byte 14 is 0x04 in every slot the test did not set; the example slot takes the whole
        // example report.
        expected[14] = 0x04;
        if (slot == exampleSlotIndex)
            expected = exampleWriteSlot;
        if (slot == 75) {
            expected[12] = 0x0F; // blue 6, red 7
            expected[13] = 0xFF; // green 7, blue 7
        }
        EXPECT_EQ(sent[1 + slot], expected) << "slot " << int(slot);
    }
    // The count written is the active slots, 10, not the 76 slots sent.
    EXPECT_EQ(sent[77], report({CMD_WRITE_SLOT_COUNT, 10}));
    EXPECT_EQ(sent[78], report({CMD_PLAY}));
    EXPECT_TRUE(virtualDevice().playing());
    EXPECT_EQ(virtualDevice().slotCount(), 10);

    // The position is set before each slot is sent and goes back to 0 after the last one.
    ProgressSteps expectedSteps;
    // Position s is recorded once stop and slots 0 to s-1 had arrived, 1+s reports. Slot 0 adds no
    // step because the bar already reads 0.
    for (int slot = 1; slot < int(SLOT_COUNT); ++slot)
        expectedSteps.emplace_back(slot, 1 + slot);
    // The reset to 0 comes at 77 reports, before the count and play go out.
    expectedSteps.emplace_back(0, 77);
    EXPECT_EQ(progress, expectedSteps);
    EXPECT_TRUE(sameTable(sequenceTable, before));
}

TEST_F(DeviceCommandsTest, DownloadBringsTheDeviceSequenceIntoTheGrid) {
    connectDevice();
    // Device slot 3 gets LED 2 as 4, 9, 15 with hold 6 and fade 1, and the count is 12. Clearing
    // the received list keeps only the download's reports.
    std::array<uint8_t, 26> slot3{};
    slot3[redIndex(2)] = 4;
    slot3[greenIndex(2)] = 9;
    slot3[blueIndex(2)] = 15;
    slot3[HOLD_INDEX] = 6;
    slot3[FADE_INDEX] = 1;
    virtualDevice().setSlot(3, slot3);
    virtualDevice().setSlotCount(12);
    virtualDevice().clearReceived();
    // Grid cells the device leaves black are coloured first, so the download must overwrite every
    // cell and not only the ones it set.
    sequenceTable.setColor(3, 0, 5, 5, 5);
    sequenceTable.setColor(40, 1, 5, 5, 5);
    // The selection and current slot are set to check that they survive the download.
    sequenceTable.selectCell(3, 2);
    form->currentSlot = 3;
    recordProgress();

    form->downloadButtonClick();

    uint8_t r = 0, g = 0, b = 0;
    sequenceTable.getColor(3, 2, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{4, 9, 15}));
    EXPECT_EQ(sequenceTable.getHold(3), 6);
    EXPECT_EQ(sequenceTable.getFade(3), 1);
    sequenceTable.getColor(3, 0, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{0, 0, 0}));
    sequenceTable.getColor(40, 1, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{0, 0, 0}));
    // Slot 40 was never set on the device, and its fade comes back as 4.
    EXPECT_EQ(sequenceTable.getFade(40), 4);
    EXPECT_EQ(sequenceTable.getActiveSlots(), 12);
    EXPECT_EQ(sequenceTable.isSelected(3, 2), 1);
    EXPECT_EQ(form->currentSlot, 3);
    // One repaint is expected for the whole download.
    EXPECT_EQ(takeRepaints(), 1);

    const std::vector<Report>& sent = virtualDevice().received();
    // 79 reports: stop, one read per slot, the count read and a closing preview.
    ASSERT_EQ(sent.size(), 79u);
    EXPECT_EQ(sent[0], report({CMD_STOP}));
    for (uint8_t slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_EQ(sent[1 + slot], report({CMD_READ_SLOT, slot}));
    EXPECT_EQ(sent[77], report({CMD_READ_SLOT_COUNT}));
    // Playback is not restarted; the last command previews the current slot.
    Report preview = report({CMD_SHOW_COLORS, 0, 0, 0, 0, 0, 0, 0x40, 0x90, 0xF0});
    // The preview is of slot 3. LED 2 sits in bytes 7 to 9 as 4, 9, 15 times 16 = 0x40, 0x90,
    // 0xF0, with level 0x64 in byte 25.
    preview[25] = 0x64;
    EXPECT_EQ(sent[78], preview);

    // The position is set after each slot is read and goes back to 0 at the very end.
    ProgressSteps expectedSteps;
    // Position s is recorded once stop and slots 0 to s had been read, 2+s reports. 0 comes back
    // only after all 79.
    for (int slot = 1; slot < int(SLOT_COUNT); ++slot)
        expectedSteps.emplace_back(slot, 2 + slot);
    expectedSteps.emplace_back(0, 79);
    EXPECT_EQ(progress, expectedSteps);
}

TEST_F(DeviceCommandsTest, UploadAndDownloadRoundTrip) {
    connectDevice();
    setExampleSlot(sequenceTable, 0);
    setExampleSlot(sequenceTable, 75);
    sequenceTable.setActiveSlots(76);
    const SequenceTable edited = sequenceTable;
    form->uploadButtonClick();
    // After New1Click and a single active slot, only the download can restore the example at slots
    // 0 and 75 and the 76 active slots.
    form->New1Click();
    sequenceTable.setActiveSlots(1);
    form->downloadButtonClick();
    EXPECT_TRUE(sameTable(sequenceTable, edited));
}

enum class DownloadFault { noReply, vanishMidway, shortReplies, countZero, countAbove76 };

std::ostream& operator<<(std::ostream& out, DownloadFault fault) {
    // names is indexed by the enum's value, so its order must follow the enum's.
    const char* names[] = {"noReply", "vanishMidway", "shortReplies", "countZero", "countAbove76"};
    return out << names[int(fault)];
}

class FailedDownloadTest : public DeviceCommandsTest,
                           public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(FailedDownloadTest, LeavesTheSequenceAsItWasAndSaysSo) {
    connectDevice();
    // Every device slot holds 7 in each byte with a count of 20, so a partial download would show
    // up as changed cells.
    std::array<uint8_t, 26> deviceSlot{};
    deviceSlot.fill(7);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        virtualDevice().setSlot(slot, deviceSlot);
    virtualDevice().setSlotCount(20);
    switch (GetParam()) {
    case DownloadFault::noReply:
        virtualDevice().setFault(FaultMode::noReply);
        break;
    case DownloadFault::vanishMidway:
        virtualDevice().setFault(FaultMode::vanish, 30);
        break;
    case DownloadFault::shortReplies:
        virtualDevice().setFault(FaultMode::shortReply, 8);
        break;
    // A count of 0 or of 77 must fail the download just as a missing or short reply does.
    case DownloadFault::countZero:
        virtualDevice().setSlotCount(0);
        break;
    case DownloadFault::countAbove76:
        virtualDevice().setSlotCount(77);
        break;
    }
    // The table gets the example slot, 5 active slots and a selection, and must still equal this
    // copy after the failure.
    setExampleSlot(sequenceTable, 0);
    sequenceTable.setActiveSlots(5);
    sequenceTable.selectCell(2, 2);
    const SequenceTable before = sequenceTable;

    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    form->downloadButtonClick();

    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].title, "Error!");
    EXPECT_EQ(driver.seen()[0].text, "Error reading sequence from device!");
    // No failure may restart playback.
    for (const Report& sent : virtualDevice().received())
        EXPECT_NE(sent[0], CMD_PLAY);
}

INSTANTIATE_TEST_SUITE_P(Device, FailedDownloadTest,
                         ::testing::Values(DownloadFault::noReply, DownloadFault::vanishMidway,
                                           DownloadFault::shortReplies, DownloadFault::countZero,
                                           DownloadFault::countAbove76));

// A preview whose reply comes after the editor gave up on it, then a download from a device that
// answers in time: the late reply must not shift the download by one command.
class DownloadAfterLateReplyTest : public DeviceCommandsTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(DownloadAfterLateReplyTest, PutsEverySlotInItsPlace) {
    connectDevice();
    // Each slot's red value, hold and fade differ from its neighbours', so a download shifted by
    // one command would put wrong values in the grid.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        std::array<uint8_t, 26> values{};
        values[redIndex(slot % 8)] = uint8_t(1 + slot % 15);
        values[HOLD_INDEX] = uint8_t(slot % 16);
        values[FADE_INDEX] = uint8_t(15 - slot % 16);
        virtualDevice().setSlot(slot, values);
    }
    virtualDevice().setSlotCount(12);

    // The preview's reply is delayed 150 ms, past the point where the editor gives up on it, so it
    // arrives during the download.
    virtualDevice().setLatency(std::chrono::milliseconds(150));
    form->previewSlot(form->currentSlot);
    // The download's own replies take 5, 60 or 90 ms, and each must be matched to its own request.
    virtualDevice().setLatency(std::chrono::milliseconds(GetParam()));
    ModalDriver driver;
    form->downloadButtonClick();

    EXPECT_TRUE(driver.seen().empty());
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        const std::array<uint8_t, 26> values = virtualDevice().slot(slot);
        uint8_t r = 0, g = 0, b = 0;
        sequenceTable.getColor(slot, slot % 8, r, g, b);
        EXPECT_EQ(r, values[redIndex(slot % 8)]);
        EXPECT_EQ(sequenceTable.getHold(slot), values[HOLD_INDEX]);
        EXPECT_EQ(sequenceTable.getFade(slot), values[FADE_INDEX]);
    }
    EXPECT_EQ(sequenceTable.getActiveSlots(), 12);
}

INSTANTIATE_TEST_SUITE_P(Device, DownloadAfterLateReplyTest, ::testing::Values(5, 60, 90),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

TEST_F(DeviceCommandsTest, UploadStopsAtTheFirstCommandWithoutReply) {
    connectDevice();
    // With noReply the stop goes unanswered, so nothing after it is sent.
    virtualDevice().setFault(FaultMode::noReply);
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    form->uploadButtonClick();

    EXPECT_EQ(virtualDevice().received(), (std::vector{report({CMD_STOP})}));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].title, "Error!");
    EXPECT_EQ(driver.seen()[0].text, "Error sending sequence to device!");
}

TEST_F(DeviceCommandsTest, UploadToADeviceThatVanishesMidwayStopsAndSaysSo) {
    connectDevice();
    // The device vanishes after 10 reports.
    virtualDevice().setFault(FaultMode::vanish, 10);
    recordProgress();
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    ::testing::internal::CaptureStdout();
    form->uploadButtonClick();
    // The transport's line goes to standard output once; the box keeps its fixed text.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "err " + std::to_string(ENODEV) + ": No such device\n");

    // stop and slots 0..8 arrived; slot 9 was the last one tried.
    EXPECT_EQ(virtualDevice().received().size(), 10u);
    // The last two positions are 9, set before slot 9 was tried, and 0 after the failure.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 0);
    EXPECT_EQ(progress[progress.size() - 2].first, 9);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, "Error sending sequence to device!");
    EXPECT_FALSE(virtualDevice().playing());
}

TEST_F(DeviceCommandsTest, SuccessfulCommandsShowNoBox) {
    connectDevice();
    ModalDriver driver;
    form->uploadButtonClick();
    form->downloadButtonClick();
    EXPECT_TRUE(driver.seen().empty());
}

// Another program holding the light: each device button waits for it a few seconds, then says so
// in a box and changes nothing.
struct BusyButtonCase {
    const char* name;
    // A pointer to the handler under test, called on the form through ->*.
    void (TForm1::*click)();
};

void PrintTo(const BusyButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class BusyLightTest : public DeviceCommandsTest,
                      public ::testing::WithParamInterface<BusyButtonCase> {};

TEST_P(BusyLightTest, TheButtonWaitsThenSaysSoAndChangesNothing) {
    connectDevice();
    // A second connection takes the light's hold without waiting, acting as the other program;
    // held() confirms the hold was taken.
    LumaStrand otherProgram;
    ASSERT_EQ(otherProgram.connect(), 1);
    const LightHold held(otherProgram, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.held());
    virtualDevice().setSlotCount(20);
    setExampleSlot(sequenceTable, 0);
    const SequenceTable before = sequenceTable;

    // The wait is cut to 50 ms; the elapsed time must reach it, showing that the button waited
    // before giving up.
    form->busyLightWait = std::chrono::milliseconds(50);
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    const auto start = std::chrono::steady_clock::now();
    (form.get()->*GetParam().click)();

    EXPECT_GE(std::chrono::steady_clock::now() - start, form->busyLightWait);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text,
              "The USB LumaStrand is busy: another program is using it.\n\nTry again when it is "
              "done.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is put away";
    // No report reaches the device while the light is held, not even the stop that starts an
    // upload or download.
    EXPECT_TRUE(virtualDevice().received().empty());
    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Device, BusyLightTest,
                         ::testing::Values(BusyButtonCase{"Upload", &TForm1::uploadButtonClick},
                                           BusyButtonCase{"Download", &TForm1::downloadButtonClick},
                                           BusyButtonCase{"Play", &TForm1::playButtonClick},
                                           BusyButtonCase{"Stop", &TForm1::stopButtonClick}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceCommandsTest, UploadWaitsForALightThatIsLetGoSoon) {
    connectDevice();
    LumaStrand otherProgram;
    ASSERT_EQ(otherProgram.connect(), 1);
    // The holder keeps the hold for 300 ms; the main thread spins until the hold is taken, so the
    // click meets a held light.
    std::atomic<bool> holding{false};
    std::thread holder([&] {
        const LightHold held(otherProgram, std::chrono::milliseconds(0));
        holding = held.held();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ModalDriver driver;
    // The upload waits out the 300 ms under the default busyLightWait, then sends all 79 reports
    // with no box.
    form->uploadButtonClick();
    holder.join();
    EXPECT_TRUE(driver.seen().empty());
    EXPECT_EQ(virtualDevice().received().size(), 79u);
}

// The live preview never waits: while the light is busy it is skipped, and the next edit sends
// the slot as it is then.
TEST_F(DeviceCommandsTest, PreviewIsSkippedWhileTheLightIsBusy) {
    connectDevice();
    {
        LumaStrand otherProgram;
        ASSERT_EQ(otherProgram.connect(), 1);
        const LightHold held(otherProgram, std::chrono::milliseconds(0));
        ASSERT_TRUE(held.held());
        // Were the preview to wait as the buttons do, this test would hang until its time limit:
        // the holder lets go only after the preview returns.
        form->busyLightWait = std::chrono::hours(1);
        // The preview returns at once with outcome busy and sends nothing.
        EXPECT_EQ(form->previewSlot(0).outcome, CommandOutcome::busy);
        EXPECT_TRUE(previews().empty());
    }
    // Once the hold is dropped at the end of the block, the next preview is sent and replied to.
    EXPECT_EQ(form->previewSlot(0).outcome, CommandOutcome::replied);
    EXPECT_EQ(previews().size(), 1u);
}

} // namespace
