// The tool's parts that need no light: the command line and the colours.
#include "Arguments.h"
#include "BashCompletion.h"
#include "Colours.h"
#include "CommandTable.h"
#include "Json.h"
#include "TemporaryFolder.h"
#include "Usage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// Options may come before the command, between operands and after them; an empty error string
// marks a sound parse, so it is checked before the invocation is read.
TEST(CtlArguments, OptionsStandAnywhere) {
    const ParsedArguments parsed = parseArguments(
        {"--quiet", "download", "--device", "vdev:1", "--force", "-", "--", "--json"});
    // After "--" an option-like word is an operand; here one too many for download.
    EXPECT_EQ(parsed.error, "download: unexpected argument '--json'");
    // "-qv" bundles quiet and verbose into one word, "--device=vdev:1" carries its value in the
    // same word, and --force still counts after the operand; json stays false because it was never
    // given.
    const ParsedArguments sound =
        parseArguments({"-qv", "download", "--device=vdev:1", "-", "--force"});
    ASSERT_EQ(sound.error, "");
    EXPECT_EQ(sound.invocation.command, "download");
    EXPECT_EQ(sound.invocation.operands, std::vector<std::string>{"-"});
    EXPECT_EQ(sound.invocation.devicePath, "vdev:1");
    EXPECT_TRUE(sound.invocation.quiet);
    EXPECT_TRUE(sound.invocation.verbose);
    EXPECT_TRUE(sound.invocation.force);
    EXPECT_FALSE(sound.invocation.json);
}

// --wait reads seconds as flock -w, timeout and sleep do; -1 marks a value refused.
TEST(CtlArguments, WaitTakesDecimalSecondsUpToADay) {
    // Each row pairs a text with the milliseconds expected: "1.001" gives 1001, while "1.0001" has
    // a fourth decimal place and "86400.001" is one millisecond over a day, so both give -1.
    const std::pair<const char*, long long> cases[] = {
        {"0", 0},
        {"0.5", 500},
        {"007", 7000},
        {"086400", 86400000},
        {".25", 250},
        {"1.001", 1001},
        {"86400.0", 86400000},
        {"86400.001", -1},
        {"1.0001", -1},
        {"1e3", -1},
        {"+1", -1},
        {"-1", -1},
        {" 1", -1},
        {"1 ", -1},
        {"1.", -1},
        {".", -1},
        {"0x10", -1},
        {"100000", -1},
    };
    // On a failure the text is streamed out, which names the row that failed.
    for (const auto& [text, milliseconds] : cases)
        EXPECT_EQ(parseArguments({"play", "--wait", text}).invocation.waitMilliseconds,
                  milliseconds)
            << text;
}

// One refused command line and the whole message expected for it.
struct UsageErrorCase {
    std::vector<std::string> arguments;
    std::string error;
};

class CtlUsageError : public ::testing::TestWithParam<UsageErrorCase> {};

// The message must equal the expected text exactly, so a second line or any extra words fail the
// case.
TEST_P(CtlUsageError, IsOneLine) {
    EXPECT_EQ(parseArguments(GetParam().arguments).error, GetParam().error);
}

// A misspelt command or option close to a known one gets a suggestion, and "blink" gets none; with
// "-qx" the message names only the unknown letter, not the whole bundle.
INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlUsageError,
    ::testing::Values(
        UsageErrorCase{{"uplaod", "a.lsSeq"}, "unknown command 'uplaod'; did you mean 'upload'?"},
        UsageErrorCase{{"stats"}, "unknown command 'stats'; did you mean 'status'?"},
        UsageErrorCase{{"blink"}, "unknown command 'blink'"},
        UsageErrorCase{{"play", "--forse"}, "unknown option '--forse'; did you mean '--force'?"},
        UsageErrorCase{{"play", "-x"}, "unknown option '-x'"},
        UsageErrorCase{{"play", "-qx"}, "unknown option '-x'"},
        UsageErrorCase{{"download", "--force=yes", "a"}, "--force takes no value"},
        UsageErrorCase{{"play", "--device="}, "--device needs a value: --device PATH"},
        // Every option a command does not take is refused in the same words.
        UsageErrorCase{{"play", "--force"}, "play: --force goes with download and render only"},
        UsageErrorCase{{"list", "--device", "x"},
                       "list: --device goes with status, upload, download, play, stop, show "
                       "and slot only"},
        UsageErrorCase{{"upload", "--json", "a"},
                       "upload: --json goes with list, status, "
                       "slot and check only"},
        UsageErrorCase{{"show"}, "show: missing colour"},
        UsageErrorCase{{"slot", "1", "2", "3"}, "slot: unexpected argument '3'"}));

// The text with every run of spaces and line breaks made one space, as a reader takes it in.
std::string joinedWords(const std::string& text) {
    // Leading breaks are dropped because joined is still empty, and a run collapses to one space;
    // a trailing one stays. For example, "  a\n  b " gives "a b ". Tabs are kept as they are.
    std::string joined;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space)
            joined += c;
        else if (!joined.empty() && joined.back() != ' ')
            joined += ' ';
    }
    return joined;
}

// Command names must start a line indented by two spaces, while help texts are searched in the
// joined words, so a help text wrapped over lines still matches.
TEST(CtlUsage, ListsEveryCommandOptionAndExitStatus) {
    const std::string text = usageText();
    const std::string words = joinedWords(text);
    for (const CommandRow& command : commandTable()) {
        EXPECT_NE(text.find("\n  " + std::string(command.name)), std::string::npos) << command.name;
        EXPECT_NE(words.find(std::string(command.help)), std::string::npos) << command.name;
    }
    for (const OptionRow& option : optionTable())
        EXPECT_NE(words.find(std::string(option.help)), std::string::npos) << option.longName;
    EXPECT_NE(text.find("  -V, --version"), std::string::npos) << text;
    // For the --json row, the spacing and the wording are checked as they stand.
    EXPECT_NE(text.find("--json          print one JSON object (list, status, slot, check)\n"),
              std::string::npos)
        << text;
    // A help text too long for one line goes on below itself, not below the option.
    EXPECT_NE(text.find("  --device PATH   the light at PATH that list prints, or all (all but "
                        "list,\n                      backups"),
              std::string::npos)
        << text;
    // The exit status table is checked through its row for status 7.
    EXPECT_NE(text.find("  7  the show flashes too fast\n"), std::string::npos) << text;
}

// A console window opens 80 columns wide and breaks a line that fills it.
TEST(CtlUsage, FitsAConsoleWindow) {
    const std::string text = usageText();
    size_t lineStart = 0;
    for (size_t end; (end = text.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
        EXPECT_LT(end - lineStart, 80u) << text.substr(lineStart, end - lineStart);
    EXPECT_EQ(lineStart, text.size()) << "the text ends with a line break";
}

// Windows has no signals to speak of: a console program there is ended by Ctrl+C.
TEST(CtlUsage, SaysWhatEndsTheTool) {
    // The search runs on joined words, so the sentence may be wrapped anywhere.
    const std::string words = joinedWords(usageText());
#ifdef _WIN32
    EXPECT_NE(words.find("Ctrl+C or Ctrl+Break ends the tool"), std::string::npos) << words;
    EXPECT_EQ(words.find("signal"), std::string::npos) << words;
#else
    EXPECT_NE(words.find("A signal ends the tool by that signal."), std::string::npos) << words;
#endif
}

#ifdef __linux__
// The generated script, sourced by bash with stand-ins for bash-completion's helpers, offers
// what the table says. The script goes into a folder of the test's own.
std::string complete(const std::string& line) {
    // The folder lives until the function returns, after the shell has run and read the script.
    const TemporaryFolder folder;
    const std::string script = (folder.path() / "lumastrandctl.bash-completion").string();
    std::ofstream(script) << bashCompletionScript();
    // _init_completion splits $LINE into words. A trailing space adds an empty word, so the cursor
    // sits on a new word. For example, "lumastrandctl --device vdev:0 upload " gives five words,
    // cword 4, an empty cur and prev "upload". _filedir answers FILES: followed by its argument,
    // so the reply shows which extension was asked for.
    const std::string command =
        "bash -c '_init_completion() { words=($LINE); cword=${#words[@]}; "
        "[[ $LINE == *\" \" ]] && { words+=(\"\"); cword=${#words[@]}; }; "
        "cword=$((cword - 1)); cur=${words[cword]}; prev=${words[cword-1]}; }; "
        "_filedir() { COMPREPLY=(FILES:$1); }; source " +
        script + "; _lumastrandctl; echo \"${COMPREPLY[*]}\"'";
    // The line reaches bash through the environment, which popen's shell inherits, so it never has
    // to be quoted inside the single-quoted script.
    setenv("LINE", line.c_str(), 1);
    std::string output;
    // If popen fails, the output stays empty. Otherwise it ends with the line break that echo
    // writes, hence the "\n" in every expected reply.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

TEST(CtlBashCompletion, OffersWhatTheTableSays) {
    EXPECT_EQ(complete("lumastrandctl up"), "upload\n");
    EXPECT_EQ(complete("lumastrandctl s"), "status stop show slot\n");
    EXPECT_EQ(complete("lumastrandctl play --"),
              "--device --wait --quiet --verbose --help --version\n");
    EXPECT_EQ(complete("lumastrandctl --device vdev:0 upload "), "FILES:lsSeq\n");
    EXPECT_EQ(complete("lumastrandctl slot 7"), "7 70 71 72 73 74 75\n");
    EXPECT_EQ(complete("lumastrandctl show o"), "off\n");
}
#endif

// levels is nullopt for a text that is refused.
struct ColourCase {
    const char* text;
    std::optional<Levels> levels;
};

class CtlColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CtlColour, ReadsLevels) {
    EXPECT_EQ(parseColour(GetParam().text), GetParam().levels);
}

// Six-digit channels are divided by 17 and rounded. For example, in "#7F8000", 0x7F is 127, and
// 127/17 is about 7.47, giving 7; 0x80 is 128, about 7.53, giving 8. In "#ff0811", 0x08 is 8,
// nearer 0 than 17.
INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlColour,
    ::testing::Values(ColourCase{"000", Levels{0, 0, 0}}, ColourCase{"Fa9", Levels{15, 10, 9}},
                      ColourCase{"off", Levels{0, 0, 0}},
                      // Each channel to the nearest of the levels 0, 17, 34 ... 255.
                      ColourCase{"#ff0811", Levels{15, 0, 1}},
                      ColourCase{"#090819", Levels{1, 0, 1}},
                      ColourCase{"#7F8000", Levels{7, 8, 0}}, ColourCase{"GGG", std::nullopt},
                      ColourCase{"0F", std::nullopt}, ColourCase{"0F00", std::nullopt},
                      ColourCase{"FF0000", std::nullopt}, ColourCase{"#FF00GG", std::nullopt},
                      ColourCase{"OFF", Levels{0, 0, 0}}, ColourCase{"", std::nullopt}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'. The index prefix keeps names distinct and never empty: "#ff0811" becomes
        // c3__ff0811 and "" becomes c12_. The cast is there because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char c : std::string(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return "c" + std::to_string(info.index) + "_" + name;
    });

TEST(CtlJson, EscapesWhatAStringMayNotHold) {
    EXPECT_EQ(jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

} // namespace
