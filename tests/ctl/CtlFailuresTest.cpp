// What goes wrong: the exit status, one line that says what, and no harm done to the light or to
// a file that was there.
#include "CtlFixture.h"

#include <filesystem>
#include <functional>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using vdev::FaultMode;

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments; // "{dir}" stands for the test's folder
    std::function<void(const std::string& folder)> setUp;
    int status;
    std::string line; // the tool's one line, after "lumastrandctl: "
    size_t reportsSent;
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
// The download's stop, 76 reads and count read go through; the light is gone at the play.
void vanishAtPlay(const std::string&) {
    vdev::virtualDevice().setFault(FaultMode::vanish, 78);
}
void shortReplies(const std::string&) {
    vdev::virtualDevice().setFault(FaultMode::shortReply, 8);
}
void countOf200(const std::string&) {
    vdev::virtualDevice().setSlotCount(200);
}

void countOf0(const std::string&) {
    vdev::virtualDevice().setSlotCount(0);
}

void writeFile(const std::string& path, const std::string& bytes) {
    writeBytes(path, bytes);
}
void badCountFile(const std::string& folder) {
    writeFile(folder + "/bad.lsSeq", "LumaStrand Octet Sequence\r\nVersion: Simple Sequence "
                                     "Format\r\nActive Slots: 0\r\n");
}
// The example file's first lines, up to and with the count line, and `slotLines` slot lines.
std::string exampleStart(unsigned slotLines) {
    const std::string text = readBytes(LUMASTRAND_TEST_DATA "/example.lsSeq");
    size_t end = 0;
    for (unsigned line = 0; line < 3 + slotLines; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}
void countLineOnlyFile(const std::string& folder) {
    writeFile(folder + "/short.lsSeq", exampleStart(0));
}
void twentySlotLinesFile(const std::string& folder) {
    writeFile(folder + "/short.lsSeq", exampleStart(20));
}
// Slot 9's line with a lower-case digit, as a hand edit might leave it.
void lowerCaseFile(const std::string& folder) {
    std::string text = readBytes(LUMASTRAND_TEST_DATA "/example.lsSeq");
    const size_t slot9 = text.find("slot 09 ");
    text[slot9 + 14 + 5] = 'a';
    writeFile(folder + "/lower.lsSeq", text);
}
void emptyFile(const std::string& folder) {
    writeFile(folder + "/empty.lsSeq", "");
}
void binaryFile(const std::string& folder) {
    writeFile(folder + "/binary.lsSeq", std::string("\x7F"
                                                    "ELF\x02\x01\x01\0\n\0\0",
                                                    11));
}
void existingBackup(const std::string& folder) {
    writeFile(folder + "/backup.lsSeq", "kept");
}
#ifndef _WIN32
// A file that the user may not replace: for root, another user's file in a sticky shared folder
// such as /tmp, which the kernel keeps even root from writing; for anyone else, a read-only one.
void notOurs(const std::string& folder) {
    const std::string shared = folder + "/shared";
    std::filesystem::create_directory(shared);
    writeFile(shared + "/theirs.lsSeq", "kept");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((shared + "/theirs.lsSeq").c_str(), 65533, 65533), 0);
    } else {
        ASSERT_EQ(::chmod((shared + "/theirs.lsSeq").c_str(), 0444), 0);
    }
}
#endif
void existingBackupVanishing(const std::string& folder) {
    existingBackup(folder);
    vanishAtSlot38(folder);
}

const std::string USB_HELP_START = "The USB LumaStrand was found but could not be opened";

// The rows marked "was:" are faults of the tool's first version, each of which these rows catch.
// clang-format off
const FailureCase failureCases[] = {
    {"noLight", {"play"}, noLight, 3, "no light found: plug it in, or see 'lumastrandctl list'", 0},
    {"noLightForStatus", {"status"}, noLight, 3,
     "no light found: plug it in, or see 'lumastrandctl list'", 0},
    {"noLightForList", {"list"}, noLight, 3, "no light found: plug it in", 0},
    {"noLightAtThatPath", {"stop", "--device", "vdev:7"}, nullptr, 3,
     "no light at vdev:7: see 'lumastrandctl list' for the lights found", 0},
    {"cannotBeOpened", {"status"}, unopenable, 4, USB_HELP_START + " (Permission denied).", 0},
    // was: the transport's raw lines came before the tool's own
    {"silentLight", {"play"}, silent, 1, "no reply to the play command", 1},
    {"silentLightStatus", {"status"}, silent, 1,
     "no reply to the read of the active slot count", 1},
    {"vanishesDuringUpload", {"upload", "--no-backup", LUMASTRAND_TEST_DATA "/example.lsSeq"},
     vanishAtSlot38, 1, "upload failed: the light went away during the write of slot 38; slots "
     "0..37 of " LUMASTRAND_TEST_DATA "/example.lsSeq written, the rest as before; stopped; active "
     "count unchanged", 39},
    {"vanishesDuringBackup", {"upload", LUMASTRAND_TEST_DATA "/example.lsSeq"}, vanishAtSlot38, 1,
     "the backup before the upload failed: the light went away during the read of slot 38", 39},
    {"vanishesDuringDownload", {"download", "{dir}/backup"}, vanishAtSlot38, 1,
     "download failed: the light went away during the read of slot 38", 39},
    {"vanishesDuringForcedDownload", {"download", "--force", "{dir}/backup.lsSeq"},
     existingBackupVanishing, 1,
     "download failed: the light went away during the read of slot 38", 39},
    // was: "no reply" for a light that went away
    {"vanishesAtThePlayAfterTheDownload", {"download", "--play", "-"}, vanishAtPlay, 1,
     "the play after the download failed: the light went away during the play command", 78},
    {"shortReplyToSlot", {"slot", "3"}, shortReplies, 1,
     "a short reply (8 of 32 bytes) to the read of slot 3", 1},
    {"shortRepliesToDownload", {"download", "-"}, shortReplies, 1,
     "download failed: a short reply (8 of 32 bytes) to the read of slot 0", 2},
    // was: no reason given, and exit 2 as for wrong usage
    {"missingFile", {"upload", "{dir}/missing.lsSeq"}, nullptr, 5,
     "{dir}/missing.lsSeq: cannot be read: No such file or directory", 0},
    {"fileIsAFolder", {"upload", "{dir}"}, nullptr, 5, "{dir}: cannot be read: Is a directory", 0},
    // was: read as the editor reads it, or refused for its count alone
    {"badActiveSlotCount", {"upload", "{dir}/bad.lsSeq"}, badCountFile, 5,
     "{dir}/bad.lsSeq: line 3: expected 'Active Slots: N' with N from 1 to 76, found "
     "'Active Slots: 0' (--lenient reads it as the editor does)", 0},
    {"countLineOnly", {"upload", "{dir}/short.lsSeq"}, countLineOnlyFile, 5,
     "{dir}/short.lsSeq: line 4: expected a slot line 'slot 00 H F - ' and 24 digits, found end "
     "of file (--lenient reads it as the editor does)", 0},
    {"twentySlotLines", {"upload", "{dir}/short.lsSeq"}, twentySlotLinesFile, 5,
     "{dir}/short.lsSeq: line 24: expected a slot line 'slot 20 H F - ' and 24 digits, found end "
     "of file (--lenient reads it as the editor does)", 0},
    {"lowerCaseDigit", {"upload", "{dir}/lower.lsSeq"}, lowerCaseFile, 5,
     "{dir}/lower.lsSeq: line 13: lower-case digit 'a' in the colours, which the editor reads as "
     "0 (--lenient reads it as the editor does)", 0},
    {"emptyFile", {"upload", "{dir}/empty.lsSeq"}, emptyFile, 5,
     "{dir}/empty.lsSeq: line 1: the file is empty (--lenient reads it as the editor does)", 0},
    {"binaryFile", {"upload", "{dir}/binary.lsSeq"}, binaryFile, 5,
     "{dir}/binary.lsSeq: line 1: expected 'LumaStrand Octet Sequence', found "
     "'\\x7FELF\\x02\\x01\\x01\\x00' (--lenient reads it as the editor does)", 0},
    {"downloadOverExistingFile", {"download", "{dir}/backup.lsSeq"}, existingBackup, 5,
     "{dir}/backup.lsSeq: already exists (--force replaces it)", 0},
    // was: the light was stopped and read before the file failed
    {"downloadIntoAMissingFolder", {"download", "{dir}/missing/backup"}, nullptr, 5,
     "{dir}/missing/backup: cannot be written: No such file or directory", 0},
    {"downloadBelowAFile", {"download", "{dir}/backup.lsSeq/x"}, existingBackup, 5,
#ifdef _WIN32
     "{dir}/backup.lsSeq/x: cannot be written: No such file or directory", 0},
#else
     "{dir}/backup.lsSeq/x: cannot be written: Not a directory", 0},
#endif
#ifndef _WIN32
    // was: the light stopped and read whole before the file was refused
    {"forcedDownloadOverAFileItMayNotReplace", {"download", "--force", "{dir}/shared/theirs.lsSeq"},
     notOurs, 5, "{dir}/shared/theirs.lsSeq: cannot be written: Permission denied", 0},
#endif
    {"downloadIntoAFolder", {"download", "--force", "{dir}/"}, nullptr, 5, "{dir}/: is a folder", 0},
    // was: wrote ./.lsSeq
    {"downloadToAnEmptyName", {"download", ""}, nullptr, 2, "download: the file name is empty", 0},
    {"uploadFromAnEmptyName", {"upload", ""}, nullptr, 2, "upload: the file name is empty", 0},
    {"statusCountAbove76", {"status"}, countOf200, 1,
     "the light answered an active slot count of 200, outside 1..76", 1},
    // The byte the light sent, not its value as a signed byte (-56).
    {"downloadCountAbove76", {"download", "{dir}/x.lsSeq"}, countOf200, 1,
     "download failed: the light holds an active slot count of 200, not 1..76", 78},
    {"statusCountOf0", {"status", "--json"}, countOf0, 1,
     "the light answered an active slot count of 0, outside 1..76", 1},
    {"waitNotANumber", {"play", "--wait", "soon"}, nullptr, 2,
     "--wait: 'soon' is not a number of seconds (0 to 86400, at most three decimals)", 0},
    {"waitNegative", {"play", "--wait=-1"}, nullptr, 2,
     "--wait: '-1' is not a number of seconds (0 to 86400, at most three decimals)", 0},
    {"waitFourDecimals", {"play", "--wait", "0.1234"}, nullptr, 2,
     "--wait: '0.1234' is not a number of seconds (0 to 86400, at most three decimals)", 0},
    {"allForDownload", {"download", "--device", "all", "-"}, nullptr, 2,
     "download: --device all goes with upload, play, stop and show only", 0},
    {"allForStatus", {"status", "--device", "all"}, nullptr, 2,
     "status: --device all goes with upload, play, stop and show only", 0},
    // was: the whole usage after every usage error
    {"unknownCommand", {"blink"}, nullptr, 2, "unknown command 'blink'", 0},
    {"mistypedCommand", {"dowload", "-"}, nullptr, 2,
     "unknown command 'dowload'; did you mean 'download'?", 0},
    {"noCommand", {"--quiet"}, nullptr, 2, "no command given", 0},
    {"unknownOption", {"play", "--loud"}, nullptr, 2, "unknown option '--loud'", 0},
    {"missingFileName", {"upload"}, nullptr, 2, "upload: missing file name", 0},
    {"extraArgument", {"play", "now"}, nullptr, 2, "play: unexpected argument 'now'", 0},
    {"jsonWhereNoneIsPrinted", {"--json", "play"}, nullptr, 2,
     "play: --json goes with list, status, slot, check, generators and shows only", 0},
    {"forceWhereNothingIsWritten", {"upload", "--force", "x"}, nullptr, 2,
     "upload: --force goes with download, render, generate and decode only", 0},
    {"deviceWithoutPath", {"play", "--device"}, nullptr, 2,
     "--device needs a value: --device PATH", 0},
    {"badColour", {"show", "GGG"}, nullptr, 2,
     "show: 'GGG' is not a colour (RGB hex digits, #RRGGBB or off)", 0},
    {"shortRgb24", {"show", "#FFF"}, nullptr, 2,
     "show: '#FFF' is not a colour (RGB hex digits, #RRGGBB or off)", 0},
    {"threeColours", {"show", "F00", "0F0", "00F"}, nullptr, 2,
     "show: give one colour for all 8 LEDs or 8 colours, not 3", 0},
    {"slot76", {"slot", "76"}, nullptr, 2, "slot: '76' is not a slot number (0..75)", 0},
    {"slotNegative", {"slot", "-1"}, nullptr, 2, "unknown option '-1'", 0},
    {"slotLineOfNoSlot", {"slot", "3", "slot 76 0 4 - 000000000000000000000000"}, nullptr,
     2, "slot: slot number 76 is no slot (00..75)", 0},
};
// clang-format on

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
    // The state folder, where backups go, is left out.
    const auto filesIn = [this] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != "state")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::filesystem::path> filesBefore = filesIn();

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(inFolder(argument, dir));
    const Run result = run(arguments);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "") << "nothing on standard output";
    ASSERT_FALSE(result.toolLines().empty()) << result.err;
    EXPECT_EQ(result.toolLines().front(), "lumastrandctl: " + inFolder(c.line, dir));
    EXPECT_EQ(result.toolLines().size(), 1u) << result.err;
    // Every usage error, and only those, ends with where to read the usage.
    EXPECT_EQ(result.err.find("Try 'lumastrandctl --help'.") != std::string::npos, c.status == 2)
        << result.err;
    // Only the tool's own lines: the transport's ("err 19: No such device") come with --verbose.
    std::istringstream errLines(result.err);
    for (std::string line; std::getline(errLines, line);)
        EXPECT_NE(line.rfind("err ", 0), 0u) << line;
    EXPECT_EQ(vdev::virtualDevice().received().size(), c.reportsSent);

    // No file is written, and one that was there keeps its bytes.
    EXPECT_EQ(filesIn(), filesBefore);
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

#ifndef _WIN32
// A light whose lock cannot be made anywhere is not driven: the tool says where it tried and why.
TEST_F(CtlTest, ALightWhoseLockCannotBeMadeIsRefused) {
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temporary = std::getenv("TMPDIR");
    const std::string keptTemporary = temporary ? temporary : "";
    const std::string privateFolder =
        (folder / ("lumastrand-" + std::to_string(::getuid()))).string();
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0755), 0);
    setenv("XDG_RUNTIME_DIR", (folder / "gone").c_str(), 1);
    setenv("TMPDIR", folder.c_str(), 1);
    const Run result = run({"play"});
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (temporary)
        setenv("TMPDIR", keptTemporary.c_str(), 1);
    else
        unsetenv("TMPDIR");

    EXPECT_EQ(result.status, 4);
    ASSERT_EQ(result.toolLines().size(), 1u) << result.err;
    EXPECT_NE(result.err.find((folder / "gone/lumastrand-light-vdev_0.lock").string() +
                              ": No such file or directory"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(privateFolder + ": has mode 0755"), std::string::npos) << result.err;
    EXPECT_TRUE(vdev::virtualDevice().received().empty());
}
#endif

} // namespace
