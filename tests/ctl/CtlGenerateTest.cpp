/*
 * Checks the generate and generators commands through the tool in-process. Golden SHA-256 digests
 * pin the bytes each generator writes to standard output, and a table of refusals pins the exit
 * status and the one line of each bad call. Single tests compare written files with tables built
 * directly through the generate library and saved with the editor's writer. The table-driven tests
 * give their arguments as one string split on whitespace and append the output path, or '-', as
 * the last word. The manual test ties packaging/lumastrandctl.1 to the section the generator
 * declarations produce.
 */
#include "CtlFixture.h"

#include "Generate.h"
#include "GeneratorHelp.h"
#include "Options.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "Sha256.h"
#include "TableCheck.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

// Splits on whitespace, so no argument in a case string can contain a space; "solid --slots 5-9"
// gives three words.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Reads the whole file as bytes, in binary mode so CRLF line endings pass through unchanged; a
// missing file reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SHA-256 of the file that "generate ARGUMENTS -" writes: the same bytes on every system.
struct GoldenCase {
    // The words after "generate", without the final "-" that sends the output to standard output.
    std::string arguments;
    std::string sha256;
};

class CtlGenerateGolden : public CtlTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(CtlGenerateGolden, WritesTheSameBytesEverywhere) {
    std::vector<std::string> arguments = words("generate " + GetParam().arguments);
    arguments.push_back("-");
    // The local Run named run hides the fixture's run, so the call has to go through this->.
    const Run run = this->run(arguments);
    ASSERT_EQ(run.status, EXIT_DONE) << run.err;
    // On a mismatch the output itself is printed, so the failure shows what changed and not just
    // that the digest differs.
    EXPECT_EQ(sha256Hex(run.out), GetParam().sha256) << run.out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ctl, CtlGenerateGolden, ::testing::Values(
    GoldenCase{"solid", "850fa4a709c08f541089569100ee34f42373c4e16ff8f0c3c84b9068ce736174"},
    GoldenCase{"solid --colours #ff8000 --slots 5-9 --leds 0,2,4", "ed6f28093e99931d4a8e465bb62f4e1effd97a81fcbfe7da52718e95601615f5"},
    GoldenCase{"gradient", "1c39615b08d5685fd6167f77d7dbfa7985189162aaac983a641f1541b3811b4b"},
    GoldenCase{"gradient --across leds --colours F00,0F0,00F", "875479bf234285ec806ff011e1a010e2f068031d8378417ee8c209aab4f06c7d"},
    GoldenCase{"rainbow", "1bb969036db6dc3d8a7a4a277249abc3caa2c381431b7ed02d50a3f7d37c9d67"},
    GoldenCase{"rainbow --turns 3 --spread 50 --brightness 9 --slots 10-39", "0476ecebeca1f5ee9cce0d80789f4de2a16f74bcf34385fb88b96a0e6a57fd73"},
    GoldenCase{"chase", "c2ffc9dec19cf6ad1d4c31b61ffed8ff24435d1460f8b556521b2e7e1e075983"},
    GoldenCase{"chase --direction bounce --width 3 --colours 0F0,001", "b006d145478df4ebf06274b4077ee638f69730596e8288f5e0f67f99ec9cbcef"},
    GoldenCase{"comet", "c1dd9015338d8c704bd6d1bc2a4afae896ce0743fe1efb20047e6bcb707c7091"},
    GoldenCase{"comet --direction backward --tail 5 --colours F80", "472145952991dcf359dd721b8890e5938072323758765790bccbe12de7e5012c"},
    GoldenCase{"scanner", "4b6fe51ef6bf1a4896d8359b99ec7eefba7ee10b093a41dfce894a597cbecbd5"},
    GoldenCase{"scanner --glow 4 --colours F00 --leds 1-6", "877cf00e98ee18cef8e230b6d877fe51015f445eb0b2d79c23a7dcd462b741eb"},
    GoldenCase{"breathe", "9265b5ff4e7a1dcb6a8ab2c8050a380f6a36e02c5390458b67ccf677ff3bb955"},
    GoldenCase{"breathe --colours 08F,001 --fade 6 --hold 2", "72006ea6059ee1a9c162a39f863c0d060d9d2dd53781a97f1aa03830aabb8fd2"},
    GoldenCase{"twinkle", "717d37db18b7678ea63d8b66b4f907935da94a45113d575e6e42191f6b661d8c"},
    GoldenCase{"twinkle --seed 42 --density 60", "7db274c4e749995200eaead955d1c0cb694472640c275a1726582774fa7f0635"},
    GoldenCase{"twinkle --seed 7 --colours FF0,002 --slots 0-75", "731ad1337efcdada4176d898f8eadfd12210672cd36d7673ccab6f20d38eb591"},
    GoldenCase{"fire", "e1f5be11f0f23fb8c00febbbe1f991ff7cc18711b959146163408310526fdb64"},
    GoldenCase{"fire --seed 42 --flicker 90", "d21bf9accf17435a6b41df9ad25df3d78dffa596dd29648102735888b2380374"},
    GoldenCase{"fire --seed 123456789 --slots 20-59", "cb25afbe643b09e5dd64a4a7e609dc4411aa89d2f12ad1aeaf72faefa7596f84"},
    GoldenCase{"alternate", "d3aee4916eee91ff50b96e4514add4cda13fc03aec8633874935f30597b8ac64"},
    GoldenCase{"alternate --group 2 --colours F00,00F", "b192b60f7639412a80f64a21d0a5d3ee932fb50fa791e8d5b7dda86f9cc6c6d7"},
    GoldenCase{"blink", "aa5efd385e2c8c4e0e57a7f6db7196e6eb4eabb4df51c6dfbac70e2447a30610"},
    GoldenCase{"blink --count 5 --pause A --colours F00", "06f6f97da609979c1459b4ad2a6c09ebb7da00c9e86d825710d64e867aea0497"},
    GoldenCase{"cycle", "2817d3ad6e5aec85264b19cb33deba20abc8098f6326462f38a1f46ef8afba59"},
    GoldenCase{"cycle --colours F00,FF0,0F0,0FF,00F,F0F --fade 5", "dd959047a5ce112512323613082e4fb319c4f39cfc7ace88cfc0f088adced78b"}));
// clang-format on

// What goes wrong says so in one line and writes nothing.
struct RefusalCase {
    std::string arguments;
    int status;
    std::string line;
};

class CtlGenerateRefuses : public CtlTest, public ::testing::WithParamInterface<RefusalCase> {};

// The output path is appended as the last word, so any case that went through would create
// out.lsSeq; the file must be absent afterwards and standard output empty.
TEST_P(CtlGenerateRefuses, SaysWhyAndWritesNothing) {
    const std::string out = pathOf("out.lsSeq");
    std::vector<std::string> arguments = words(GetParam().arguments);
    arguments.push_back(out);
    const Run run = this->run(arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    ASSERT_FALSE(run.toolLines().empty()) << run.err;
    EXPECT_EQ(run.toolLines().front(), "lumastrandctl: " + GetParam().line);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(run.out, "");
}

// Mistakes in the command line exit EXIT_USAGE. A generator's option given to another command is
// just an unknown option. The blink case is refused with EXIT_FLASHES, and the same arguments plus
// --allow-flashing are accepted further down.
INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlGenerateRefuses,
    ::testing::Values(
        RefusalCase{"generate blnk", EXIT_USAGE, "unknown generator 'blnk'; did you mean 'blink'?"},
        RefusalCase{"generate chase --widht 3", EXIT_USAGE,
                    "chase takes no option '--widht'; did you mean '--width'?"},
        RefusalCase{"generate rainbow --colours F00", EXIT_USAGE,
                    "rainbow takes no option '--colours'"},
        RefusalCase{"generate chase --width 0", EXIT_USAGE, "--width: chase takes 1..8, not '0'"},
        RefusalCase{"generate chase --width=", EXIT_USAGE, "--width needs a value"},
        RefusalCase{"generate solid --slots 70-80", EXIT_USAGE,
                    "--slots: '70-80' is not FIRST-LAST of slots 0..75"},
        RefusalCase{"generate solid --leds 9", EXIT_USAGE,
                    "--leds: '9' is not FIRST-LAST or a comma list of LEDs 0..7"},
        RefusalCase{"generate solid --colours red", EXIT_USAGE,
                    "--colours: 'red' is not a comma list of colours (RGB, #RRGGBB or off)"},
        RefusalCase{"generate solid --speed 2", EXIT_USAGE,
                    "generate: --speed goes with render only"},
        RefusalCase{"play --width 2", EXIT_USAGE, "unknown option '--width'"},
        RefusalCase{"generate blink --hold 1 --count 5", EXIT_FLASHES,
                    "blink: the show may flash more than three times a second in slots 0–9; "
                    "nothing written (--allow-flashing writes it all the same)"}));

class CtlGenerate : public CtlTest {};

// A new sequence is the editor's New around the pattern, and plays up to its end.
TEST_F(CtlGenerate, WritesANewSequenceEndingWithThePattern) {
    const Run run = this->run({"generate", "chase", "--slots", "10-17", pathOf("new.lsSeq")});
    ASSERT_EQ(run.status, EXIT_DONE) << run.err;
    SequenceTable table;
    ASSERT_EQ(loadSequence(pathOf("new.lsSeq"), table), LoadResult::ok);
    // Slots 10-17 end at slot 17, so the new sequence's active count is 18.
    EXPECT_EQ(table.getActiveSlots(), 18);
    SequenceTable expected;
    const generate::GeneratorDeclaration& chase = *generate::findGenerator("chase");
    generate::Settings settings = generate::defaultSettings(chase);
    // The same slots built directly: the range starts at slot 10 and is eight slots long.
    settings.range = {10, 8, 0xFF};
    generate::generateInto(expected, chase, settings, true);
    EXPECT_TRUE(sameTable(table, expected));
    // The editor's writer, byte for byte.
    EXPECT_EQ(fileText(pathOf("new.lsSeq")), formatSequence(expected));
}

// With --from the pattern replaces its range in a copy; the count stays unless --set-last.
TEST_F(CtlGenerate, WritesIntoACopyOfAnotherSequence) {
    SequenceTable original = patternedTable();
    original.setActiveSlots(40);
    ASSERT_TRUE(saveSequence(pathOf("from.lsSeq"), original));
    // The loop runs twice, and the second pass needs --force because the first one already wrote
    // out.lsSeq.
    for (const bool setLast : {false, true}) {
        std::vector<std::string> arguments{
            "generate",           "solid",   "--slots",          "50-52", "--leds", "1,3", "--from",
            pathOf("from.lsSeq"), "--force", pathOf("out.lsSeq")};
        if (setLast)
            arguments.push_back("--set-last");
        const Run run = this->run(arguments);
        ASSERT_EQ(run.status, EXIT_DONE) << run.err;
        SequenceTable expected = original;
        // Solid with its defaults sets LEDs 1 and 3 of slots 50..52 to 15,15,15, with hold 0 and
        // fade 4; every other LED and slot keeps its value from the original.
        for (unsigned slot = 50; slot <= 52; ++slot) {
            expected.setColor(slot, 1, 15, 15, 15);
            expected.setColor(slot, 3, 15, 15, 15);
            expected.setHold(slot, 0);
            expected.setFade(slot, 4);
        }
        // Without --set-last the count stays at 40. With it the count becomes 53, one past the
        // last generated slot 52.
        expected.setActiveSlots(setLast ? 53 : 40);
        expected.clearSelection();
        SequenceTable written;
        ASSERT_EQ(loadSequence(pathOf("out.lsSeq"), written), LoadResult::ok);
        EXPECT_TRUE(sameTable(written, expected)) << "--set-last " << setLast;
    }
    // The copy's source is unchanged.
    SequenceTable source;
    // The file given to --from still has its count of 40 after both runs.
    ASSERT_EQ(loadSequence(pathOf("from.lsSeq"), source), LoadResult::ok);
    EXPECT_EQ(source.getActiveSlots(), 40);
}

TEST_F(CtlGenerate, ReplacesAFileOnlyWithForce) {
    const std::string out = pathOf("show.lsSeq");
    // Four bytes that are no sequence, so keeping them is easy to check.
    std::ofstream(out) << "mine";
    Run run = this->run({"generate", "rainbow", out});
    // Without --force an existing file is a file error and keeps its bytes.
    EXPECT_EQ(run.status, EXIT_FILE_ERROR);
    EXPECT_EQ(fileText(out), "mine");
    run = this->run({"generate", "rainbow", "--force", out});
    EXPECT_EQ(run.status, EXIT_DONE) << run.err;
    // With --force it is replaced by a sequence, whose text begins with "LumaStrand".
    EXPECT_EQ(fileText(out).rfind("LumaStrand", 0), 0u);
}

// A flashing show is written only when asked for, with a warning.
TEST_F(CtlGenerate, WritesAFlashingShowWithAllowFlashing) {
    // These are the refused blink arguments plus --allow-flashing. The run succeeds, a count of 5
    // gives 10 active slots, and a warning naming standard output goes to stderr.
    const Run run =
        this->run({"generate", "blink", "--hold", "1", "--count", "5", "--allow-flashing", "-"});
    EXPECT_EQ(run.status, EXIT_DONE);
    EXPECT_NE(run.out.find("Active Slots: 10"), std::string::npos);
    EXPECT_NE(run.err.find("warning: standard output may flash"), std::string::npos) << run.err;
}

// generate rainbow - | lumastrandctl upload -
TEST_F(CtlGenerate, PipesIntoUpload) {
    const Run generated = run({"generate", "rainbow", "-"});
    ASSERT_EQ(generated.status, EXIT_DONE) << generated.err;
    // upload reads the generated text from standard input through "-". --no-backup comes after the
    // operand, so options may follow it.
    const Run upload = run({"upload", "-", "--no-backup"}, false, generated.out);
    ASSERT_EQ(upload.status, EXIT_DONE) << upload.err;
    const Run download = run({"download", "-"});
    ASSERT_EQ(download.status, EXIT_DONE) << download.err;
    // Downloading gives back the generated bytes unchanged, so the sequence survives the trip
    // through the light.
    EXPECT_EQ(download.out, generated.out);
}

TEST_F(CtlGenerate, ListsEveryGeneratorAndParameter) {
    const Run text = run({"generators"});
    const Run json = run({"generators", "--json"});
    ASSERT_EQ(text.status, EXIT_DONE);
    ASSERT_EQ(json.status, EXIT_DONE);
    // Each declared generator must appear in the text as "name: " at the start of a line, and in
    // the JSON as an object with its name; each of its parameters must have its own JSON object
    // too.
    for (const generate::GeneratorDeclaration& generator : generate::generatorTable()) {
        EXPECT_NE(text.out.find("\n" + std::string(generator.name) + ": "), std::string::npos);
        EXPECT_NE(json.out.find("{\"name\":\"" + std::string(generator.name) + "\""),
                  std::string::npos);
        for (const generate::ParameterDeclaration& parameter : generator.parameters) {
            EXPECT_NE(json.out.find("{\"name\":\"" + std::string(parameter.name) + "\""),
                      std::string::npos);
            // A parameter is an option of generate: it may not take the name of one of the tool's.
            for (const OptionRow& option : optionTable())
                EXPECT_NE(option.longName, parameter.name) << generator.name;
        }
    }
    // One parameter is checked in full: direction's kind, help text, choices in order, and
    // default.
    EXPECT_NE(json.out.find("{\"name\":\"direction\",\"kind\":\"choice\",\"help\":\"round and "
                            "round either way, or back and forth\",\"choices\":[\"forward\","
                            "\"backward\",\"bounce\"],\"default\":\"forward\"}"),
              std::string::npos)
        << json.out;
}

// The manual page carries the section the declarations make.
TEST(CtlGenerateManual, DocumentsEveryGenerator) {
    // The manual page is found by going up from the test data folder to packaging.
    const std::string manual = fileText(LUMASTRAND_TEST_DATA "/../../packaging/lumastrandctl.1");
    // The section generatorsManual() builds must appear verbatim in the page; on failure the
    // section to paste in is printed.
    EXPECT_NE(manual.find(generatorsManual()), std::string::npos)
        << "packaging/lumastrandctl.1 needs this section:\n"
        << generatorsManual();
}

} // namespace
