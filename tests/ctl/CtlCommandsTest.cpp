// Each command of the tool against the virtual device: the reports it sends, what it prints and
// its exit status.
#include "CtlFixture.h"
#include "Reports.h"
#include "SequenceFile.h"
#include "SlotRecord.h"
#include "Usage.h"
#include "Utf8Path.h"
#include "WorkedExample.h"

#include <functional>

namespace {

using vdev::Report;

// Builds a showColors report: the command at index 0, the given LED bytes from index 1 on, and
// zeros after them. Byte 25 is set to 0x64, the level 100, as in `exampleShowColors`.
Report showColorsOf(std::initializer_list<uint8_t> ledBytes) {
    Report report{CMD_SHOW_COLORS};
    std::copy(ledBytes.begin(), ledBytes.end(), report.begin() + 1);
    report[25] = 0x64;
    return report;
}

// The same three bytes for every LED.
Report showAll(uint8_t red, uint8_t green, uint8_t blue) {
    // LED n's red, green and blue go to bytes 1+3n, 2+3n and 3+3n. For LED 7 these are bytes 22,
    // 23 and 24, just below the level at 25.
    Report report{CMD_SHOW_COLORS};
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        report[1 + 3 * led] = red;
        report[2 + 3 * led] = green;
        report[3 + 3 * led] = blue;
    }
    report[25] = 0x64;
    return report;
}

// `setUp` may be null, and then nothing is prepared. `reports` is the exact list the run must
// send, and `out` is the exact standard output.
struct CommandCase {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void()> setUp;
    std::vector<Report> reports;
    std::string out;
};

// Lets gtest print a failing parameter by its name rather than by its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// The first light opens and the second refuses, so `list` shows one of each, the second with its
// reason.
void twoLightsSecondUnopenable() {
    vdev::setDeviceCount(2);
    vdev::virtualDevice(1).setOpenable(false);
}

// Puts the worked example in slot 5 and sets a count of 12, so that status and slot have known
// values to read.
void exampleInSlot5() {
    vdev::virtualDevice().setSlot(exampleSlotIndex, exampleSlot);
    vdev::virtualDevice().setSlotCount(12);
}

// In the show cases each channel arrives as a multiple of 16: "f0A" gives F0 00 A0, and "#FF8008"
// gives F0 80 00. In the slot cases each LED prints as three hex digits, so LED 0 = (1, 2, 3)
// reads "123", followed by hold 9 and fade 4. `--help` after a command prints the usage and sends
// nothing.
const CommandCase commandCases[] = {
    {"play", {"play"}, nullptr, {Report{CMD_PLAY}}, ""},
    {"stop", {"stop"}, nullptr, {Report{CMD_STOP}}, ""},
    {"showOneColour", {"show", "f0A"}, nullptr, {showAll(0xF0, 0x00, 0xA0)}, ""},
    {"showRgb24NearestLevel", {"show", "#FF8008"}, nullptr, {showAll(0xF0, 0x80, 0x00)}, ""},
    {"showOff", {"show", "off"}, nullptr, {showAll(0, 0, 0)}, ""},
    {"showEightColours",
     {"show", "100", "020", "003", "#444444", "fff", "000", "off", "#000011"},
     nullptr,
     {showColorsOf({0x10, 0,    0,    0, 0x20, 0, 0, 0, 0x30, 0x40, 0x40, 0x40,
                    0xF0, 0xF0, 0xF0, 0, 0,    0, 0, 0, 0,    0,    0,    0x10})},
     ""},
    {"status",
     {"status"},
     exampleInSlot5,
     {Report{CMD_READ_SLOT_COUNT}},
     "vdev:0: active slot count 12\n"},
    {"statusJson",
     {"--json", "status"},
     exampleInSlot5,
     {Report{CMD_READ_SLOT_COUNT}},
     "{\"found\":true,\"opens\":true,\"path\":\"vdev:0\",\"activeSlots\":12}\n"},
    {"slot",
     {"slot", "5"},
     exampleInSlot5,
     {readSlotRequest(5)},
     "slot 05 9 4 - 123456789ABCDEF012345678\n"},
    {"slotJson",
     {"slot", "05", "--json"},
     exampleInSlot5,
     {readSlotRequest(5)},
     "{\"slot\":5,\"hold\":9,\"fade\":4,"
     "\"leds\":[\"123\",\"456\",\"789\",\"ABC\",\"DEF\",\"012\",\"345\",\"678\"]}\n"},
    {"list",
     {"list"},
     twoLightsSecondUnopenable,
     {},
     "vdev:0\topens\nvdev:1\tcannot be opened: Permission denied\n"},
    {"listJson",
     {"list", "--json"},
     twoLightsSecondUnopenable,
     {},
     "{\"lights\":[{\"path\":\"vdev:0\",\"opens\":true},"
     "{\"path\":\"vdev:1\",\"opens\":false,\"error\":\"Permission denied\"}]}\n"},
    {"help", {"stop", "--help"}, nullptr, {}, usageText()},
    {"helpShort", {"-h"}, nullptr, {}, usageText()},
    {"version", {"--version"}, nullptr, {}, "lumastrandctl 1.11\n"},
    {"versionShort", {"-V"}, nullptr, {}, "lumastrandctl 1.11\n"},
};

// Runs each `CommandCase` on a fresh `CtlTest`.
class ToolCommand : public CtlTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ToolCommand, SendsItsReportsAndPrintsItsAnswer) {
    const CommandCase& c = GetParam();
    if (c.setUp)
        c.setUp();
    // Cleared after `setUp`, so only reports from the tool's own run are compared.
    vdev::virtualDevice().clearReceived();
    const Run result = run(c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(sent(), c.reports);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(vdev::openHandleCount(), 0) << "the light is closed at the end";
}

// The name lambda uses each case's name for the test name, so names must stay free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ctl, ToolCommand, ::testing::ValuesIn(commandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `--device` works before the command and after it, with or without `=`. Playing is reset after
// each run, so the second run must start the light itself.
TEST_F(CtlTest, DeviceOptionChoosesTheLightWhereverItStands) {
    vdev::setDeviceCount(2);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--device", "vdev:1", "play"}, {"play", "--device=vdev:1"}}) {
        EXPECT_EQ(run(arguments).status, 0);
        EXPECT_TRUE(vdev::virtualDevice(1).playing());
        EXPECT_TRUE(vdev::virtualDevice(0).received().empty());
        vdev::virtualDevice(1).setPlaying(false);
    }
}

// Status answers in JSON whether or not a light is there; the exit status still tells.
TEST_F(CtlTest, StatusJsonSaysWhatIsMissing) {
    // A light that is found but will not open exits with 4. No light at all exits with 3. Both
    // still print JSON.
    vdev::virtualDevice().setOpenable(false);
    const Run unopenable = run({"status", "--json"});
    EXPECT_EQ(unopenable.status, 4);
    EXPECT_EQ(unopenable.out, "{\"found\":true,\"opens\":false}\n");
    vdev::setDeviceCount(0);
    const Run none = run({"status", "--json"});
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.out, "{\"found\":false,\"opens\":false}\n");
}

// 79 reports are sent: a stop, 76 slot writes (slot n at index n+1), the count write and a play.
// The last byte of the slot 1 write, 0x25, holds hold 2 in the high nibble and fade 5 in the low
// one.
TEST_F(CtlTest, UploadSendsTheFileAsTheEditorDoes) {
    const Run result = run({"upload", dataFile("example.lsSeq")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "") << "no progress bar when standard error is no terminal";
    ASSERT_EQ(sent().size(), 79u);
    EXPECT_EQ(sent()[0], Report{CMD_STOP});
    // slot 01 2 5 - F00000000000000000000FFF
    EXPECT_EQ(sent()[2],
              (Report{CMD_WRITE_SLOT, 1, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xFF, 0x25}));
    EXPECT_EQ(sent()[77], (Report{CMD_WRITE_SLOT_COUNT, 3}));
    EXPECT_EQ(sent()[78], Report{CMD_PLAY});
    SequenceTable file;
    ASSERT_EQ(loadSequence(dataFile("example.lsSeq"), file), LoadResult::ok);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_EQ(vdev::virtualDevice().slot(slot), slotRecordOf(file, slot)) << slot;
}

// The `true` makes standard error count as a terminal. Progress then reaches "76/76" and ends with
// a newline.
TEST_F(CtlTest, UploadShowsProgressOnATerminalUnlessQuiet) {
    const Run shown = run({"upload", dataFile("example.lsSeq")}, true);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("76/76"), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.back(), '\n');
    EXPECT_EQ(shown.out, "");
    const Run quiet = run({"--quiet", "upload", dataFile("example.lsSeq")}, true);
    EXPECT_EQ(quiet.err, "");
}

// The light holds the example file; the download gives its bytes, to standard output or a file.
class CtlDownload : public CtlTest {
protected:
    // The upload's reports are cleared, so each download test sees only its own.
    void SetUp() override {
        CtlTest::SetUp();
        ASSERT_EQ(run({"upload", dataFile("example.lsSeq")}).status, 0);
        vdev::virtualDevice().clearReceived();
        expected = readBytes(dataFile("example.lsSeq"));
    }

    // 78 reports are expected: a stop, a read request for each of the 76 slots in order, and the
    // count read. No play follows.
    void expectDownloadReports() {
        ASSERT_EQ(sent().size(), 78u);
        EXPECT_EQ(sent()[0], Report{CMD_STOP});
        for (uint8_t slot = 0; slot < SLOT_COUNT; ++slot)
            EXPECT_EQ(sent()[1 + slot], readSlotRequest(slot));
        EXPECT_EQ(sent()[77], Report{CMD_READ_SLOT_COUNT});
        EXPECT_FALSE(vdev::virtualDevice().playing()) << "the light is left stopped";
    }

    std::string expected;
};

TEST_F(CtlDownload, ToStandardOutput) {
    const Run result = run({"download", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    expectDownloadReports();
}

// "backup" has no extension, so the file is written as backup.lsSeq.
TEST_F(CtlDownload, ToAFileThatGetsTheExtension) {
    const Run result = run({"download", pathOf("backup")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes(pathOf("backup.lsSeq")), expected);
    expectDownloadReports();
}

// "backup.txt" also maps to backup.lsSeq. The existing file is refused before any report goes out
// and keeps its content until `--force` is given.
TEST_F(CtlDownload, ReplacesAnExistingFileOnlyWithForce) {
    writeBytes(pathOf("backup.lsSeq"), "old");
    const Run refused = run({"download", pathOf("backup.txt")});
    EXPECT_EQ(refused.status, 5);
    EXPECT_EQ(refused.toolLines(),
              std::vector<std::string>{"lumastrandctl: " + pathOf("backup.lsSeq") +
                                       ": already exists (--force replaces it)"});
    EXPECT_TRUE(sent().empty()) << "checked before anything is sent";
    EXPECT_EQ(readBytes(pathOf("backup.lsSeq")), "old");

    EXPECT_EQ(run({"download", "--force", pathOf("backup.txt")}).status, 0);
    EXPECT_EQ(readBytes(pathOf("backup.lsSeq")), expected);
}

// Names come in UTF-8, as the editor's do; on Windows they must not pass through the ANSI code
// page, neither for the file nor for the checks before it is written.
TEST_F(CtlDownload, ToAFileWithANameOutsideAnyCodePage) {
    // A UTF-8 name that no ANSI code page holds. Uploading the same name checks that it reads
    // back, and the refusal checks the existence test against that name too.
    const std::string name = folder.string() + "/Grüße-光";
    const std::filesystem::path file = *pathFromUtf8(name + ".lsSeq");
    ASSERT_EQ(run({"download", name}).status, 0);
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(run({"upload", name + ".lsSeq"}).status, 0) << "the same file reads back";

    writeBytes(file, "old");
    const Run refused = run({"download", name});
    EXPECT_EQ(refused.toolLines(),
              std::vector<std::string>{"lumastrandctl: " + name +
                                       ".lsSeq: already exists (--force replaces it)"});
    EXPECT_EQ(readBytes(file), "old");
}

} // namespace
