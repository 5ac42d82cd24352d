// Each of the tool's light commands once, through the system's hidapi.
#include "Commands.h"
#include "HidrawFixture.h"
#include "TemporaryFolder.h"
#include "Tool.h"

#include <fstream>
#include <sstream>

namespace {

struct ToolCase {
    const char* name;
    std::vector<std::string> arguments; // "FOLDER" stands for the test's own folder
    uint8_t lastCommand;                // the last request's command code
    std::string output;                 // what standard output must contain
};

// lastCommand 0xFF marks a case that must send no request at all; an empty output always matches,
// since find of an empty string gives 0.
const ToolCase toolCases[] = {
    {"list", {"list"}, 0xFF, "/dev/hidraw0\topens"},
    {"status", {"status"}, CMD_READ_SLOT_COUNT, "/dev/hidraw0: active slot count 1"},
    {"play", {"play"}, CMD_PLAY, ""},
    {"stop", {"stop"}, CMD_STOP, ""},
    {"show", {"show", "F00"}, CMD_SHOW_COLORS, ""},
    {"slot read", {"slot", "5"}, CMD_READ_SLOT, "slot 05 "},
    {"slot write", {"slot", "5", "slot 05 2 4 - F00F00F00F00F00F00F00F00"}, CMD_WRITE_SLOT, ""},
    {"upload", {"upload", "FOLDER/in.lsSeq"}, CMD_PLAY, ""},
    {"download", {"download", "FOLDER/out.lsSeq"}, CMD_READ_SLOT_COUNT, ""},
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

class HidrawTool : public HidrawTest<1>, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(HidrawTool, RunsThroughTheRealDriver) {
    const ToolCase& c = GetParam();
    TemporaryFolder folder;
    {
        // This holds only the header line; the upload case replaces it with a full file below.
        std::ofstream in(folder.path() / "in.lsSeq", std::ios::binary);
        in << "LumaStrand Sequence\r\n";
    }
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
        // Only a leading "FOLDER" is replaced, its six characters, so "FOLDER/in.lsSeq" becomes
        // the test folder's path followed by "/in.lsSeq".
        if (argument.rfind("FOLDER", 0) == 0)
            argument.replace(0, 6, folder.path().string());
        arguments.push_back(argument);
    }
    // A valid file for upload: what download writes.
    if (c.arguments[0] == std::string("upload")) {
        std::ostringstream out, err;
        Console console{out, err};
        ASSERT_EQ(runTool({"download", (folder.path() / "in.lsSeq").string(), "--force"}, console),
                  EXIT_DONE)
            << err.str();
    }
    // Cleared after that preparatory download so only the tested command's requests are checked.
    light().clearReceived();
    std::ostringstream out, err;
    Console console{out, err};
    EXPECT_EQ(runTool(arguments, console), EXIT_DONE) << err.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
    if (c.lastCommand == 0xFF) {
        EXPECT_TRUE(light().received().empty());
    } else {
        ASSERT_FALSE(light().received().empty());
        EXPECT_EQ(light().received().back()[0], c.lastCommand);
    }
}

// Each case's name becomes the test's name with spaces turned to underscores, since gtest names
// allow only letters, digits and underscores: "slot read" becomes "slot_read".
INSTANTIATE_TEST_SUITE_P(Commands, HidrawTool, ::testing::ValuesIn(toolCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += *p == ' ' ? '_' : *p;
                             return name;
                         });

} // namespace
