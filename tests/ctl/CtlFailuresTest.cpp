// What goes wrong: the exit status, one line that says what, and no harm done to the light or to
// a file that was there.
#include "CtlFixture.h"

#include <filesystem>
#include <functional>

namespace {

using vdev::FaultMode;

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments; // "{dir}" stands for the test's folder
    std::function<void(const std::string& folder)> setUp;
    int status;
    std::string line; // the tool's one line, after "lumastrandctl: "
    size_t reportsSent;
    bool usageFollows = false;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

void noLight(const std::string&) {
    vdev::setDeviceCount(0);
}
void unopenable(const std::string&) {
    vdev::virtualDevice().setOpenable(false);
}
void silent(const std::string&) {
    vdev::virtualDevice().setFault(FaultMode::noReply);
}
// Stop and slots 0..37 go through; the light is gone at slot 38.
void vanishAtSlot38(const std::string&) {
    vdev::virtualDevice().setFault(FaultMode::vanish, 39);
}
void shortReplies(const std::string&) {
    vdev::virtualDevice().setFault(FaultMode::shortReply, 8);
}
void writeFile(const std::string& path, const std::string& bytes) {
    writeBytes(path, bytes);
}
void badCountFile(const std::string& folder) {
    writeFile(folder + "/bad.lsSeq", "LumaStrand Octet Sequence\r\nVersion: Simple Sequence "
                                     "Format\r\nActive Slots: 0\r\n");
}
void existingBackup(const std::string& folder) {
    writeFile(folder + "/backup.lsSeq", "kept");
}
void existingBackupVanishing(const std::string& folder) {
    existingBackup(folder);
    vanishAtSlot38(folder);
}

const std::string USB_HELP_START = "The USB LumaStrand was found but could not be opened";

const FailureCase failureCases[] = {
    {"noLight", {"play"}, noLight, 3, "no light found", 0},
    {"noLightForStatus", {"status"}, noLight, 3, "no light found", 0},
    {"noLightForList", {"list"}, noLight, 3, "no light found", 0},
    {"noLightAtThatPath", {"stop", "--device", "vdev:7"}, nullptr, 3, "no light at vdev:7", 0},
    {"cannotBeOpened", {"status"}, unopenable, 4, USB_HELP_START + " (Permission denied).", 0},
    {"silentLight", {"play"}, silent, 1, "no reply to the play command", 1},
    {"silentLightStatus",
     {"status"},
     silent,
     1,
     "no reply to the read of the active slot count",
     1},
    {"vanishesDuringUpload",
     {"upload", LUMASTRAND_TEST_DATA "/example.lsSeq"},
     vanishAtSlot38,
     1,
     "upload failed: the light went away during the write of slot 38",
     39},
    {"vanishesDuringDownload",
     {"download", "{dir}/backup"},
     vanishAtSlot38,
     1,
     "download failed: the light went away during the read of slot 38",
     39},
    {"vanishesDuringForcedDownload",
     {"download", "--force", "{dir}/backup"},
     existingBackupVanishing,
     1,
     "download failed: the light went away during the read of slot 38",
     39},
    {"shortReplyToSlot",
     {"slot", "3"},
     shortReplies,
     1,
     "a short reply (8 of 32 bytes) to the read of slot 3",
     1},
    {"shortRepliesToDownload",
     {"download", "-"},
     shortReplies,
     1,
     "download failed: a short reply (8 of 32 bytes) to the read of slot 0",
     2},
    {"missingFile",
     {"upload", "{dir}/missing.lsSeq"},
     nullptr,
     5,
     "{dir}/missing.lsSeq: no such file",
     0},
    {"fileIsAFolder", {"upload", "{dir}"}, nullptr, 5, "{dir}: is a folder", 0},
    {"badActiveSlotCount",
     {"upload", "{dir}/bad.lsSeq"},
     badCountFile,
     5,
     "{dir}/bad.lsSeq: the active slot count is not between 1 and 76",
     0},
    {"downloadOverExistingFile",
     {"download", "{dir}/backup"},
     existingBackup,
     5,
     "{dir}/backup.lsSeq: already exists (--force replaces it)",
     0},
    {"downloadIntoAMissingFolder",
     {"download", "{dir}/missing/backup"},
     nullptr,
     5,
     "{dir}/missing: no such folder",
     0},
    {"downloadIntoAFolder",
     {"download", "--force", "{dir}/"},
     nullptr,
     5,
     "{dir}/: is a folder",
     0},
    {"unknownCommand", {"blink"}, nullptr, 2, "unknown command 'blink'", 0, true},
    {"noCommand", {"--quiet"}, nullptr, 2, "no command given", 0, true},
    {"unknownOption", {"play", "--loud"}, nullptr, 2, "unknown option '--loud'", 0, true},
    {"missingFileName", {"upload"}, nullptr, 2, "upload: missing file name", 0, true},
    {"extraArgument", {"play", "now"}, nullptr, 2, "play: unexpected argument 'now'", 0, true},
    {"jsonWhereNoneIsPrinted",
     {"--json", "play"},
     nullptr,
     2,
     "play: --json goes with list, status, slot and check only",
     0,
     true},
    {"deviceWithoutPath",
     {"play", "--device"},
     nullptr,
     2,
     "--device needs a value: --device PATH",
     0,
     true},
    {"badColour",
     {"show", "GGG"},
     nullptr,
     2,
     "show: 'GGG' is not a colour (RGB hex digits, #RRGGBB or off)",
     0},
    {"shortRgb24",
     {"show", "#FFF"},
     nullptr,
     2,
     "show: '#FFF' is not a colour (RGB hex digits, #RRGGBB or off)",
     0},
    {"threeColours",
     {"show", "F00", "0F0", "00F"},
     nullptr,
     2,
     "show: give one colour for all 8 LEDs or 8 colours, not 3",
     0},
    {"slot76", {"slot", "76"}, nullptr, 2, "slot: '76' is not a slot number (0..75)", 0},
    {"slotNegative", {"slot", "-1"}, nullptr, 2, "unknown option '-1'", 0, true},
};

std::string inFolder(std::string text, const std::string& folder) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, folder);
    return text;
}

class ToolFailure : public CtlTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ToolFailure, SaysWhatInOneLineAndExitsWithItsStatus) {
    const FailureCase& c = GetParam();
    const std::string dir = folder.string();
    if (c.setUp)
        c.setUp(dir);
    vdev::virtualDevice().clearReceived();
    const auto before = std::filesystem::directory_iterator(folder);
    std::vector<std::filesystem::path> filesBefore(before, {});

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(inFolder(argument, dir));
    const Run result = run(arguments);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "") << "nothing on standard output";
    ASSERT_FALSE(result.toolLines().empty()) << result.err;
    EXPECT_EQ(result.toolLines().front(), "lumastrandctl: " + inFolder(c.line, dir));
    EXPECT_EQ(result.toolLines().size(), 1u) << result.err;
    EXPECT_EQ(result.err.find("Try 'lumastrandctl --help'.") != std::string::npos, c.usageFollows)
        << result.err;
    EXPECT_EQ(vdev::virtualDevice().received().size(), c.reportsSent);

    // No file is written, and one that was there keeps its bytes.
    std::vector<std::filesystem::path> filesAfter(std::filesystem::directory_iterator(folder), {});
    std::sort(filesBefore.begin(), filesBefore.end());
    std::sort(filesAfter.begin(), filesAfter.end());
    EXPECT_EQ(filesAfter, filesBefore);
    if (std::filesystem::exists(folder / "backup.lsSeq")) {
        EXPECT_EQ(readBytes(folder / "backup.lsSeq"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Ctl, ToolFailure, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On Linux the usual cause is the missing udev rule, and the advice says how to install it.
TEST_F(CtlTest, ALightThatCannotBeOpenedGetsTheSystemsAdvice) {
    vdev::virtualDevice().setOpenable(false);
    const Run result = run({"upload", dataFile("example.lsSeq")});
    EXPECT_EQ(result.status, 4);
#ifdef __linux__
    const std::vector<const char*> hint{"70-lumastrand.rules", "udevadm trigger"};
#else
    const std::vector<const char*> hint{"Another program may be using it."};
#endif
    std::vector<const char*> parts{"Permission denied"};
    parts.insert(parts.end(), hint.begin(), hint.end());
    for (const char* part : parts)
        EXPECT_NE(result.err.find(part), std::string::npos) << part;
}

} // namespace
