/*
 * Exercises the render and check commands, which read a sequence file and send nothing to a light.
 * The CtlShow fixture writes two small sequences into the test's folder: a blink file with red on
 * every LED of slot 0, and both slots held 1 with no fade, and a calm file left at a new table's
 * timing. The plain tests check the exit status, text and JSON of check and the GIF and PNG
 * headers that render writes. The parameterised suites feed bad arguments or unwritable targets
 * and require a reason on standard error with no file written or replaced.
 */
#include "CtlFixture.h"

#include "SequenceFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#ifdef __linux__
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// render and check, which read a file and need no light.
class CtlShow : public CtlTest {
protected:
    // White and black in turn, 0.1 s each on every LED: five flashes a second.
    std::string blinkFile() {
        // Only slot 0 is coloured; slot 1 keeps a new table's colours, and with hold 1 and fade 0
        // on both slots check reports a 200 ms round, the stretch 0:00.000–0:00.200.
        SequenceTable table;
        table.setActiveSlots(2);
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(0, led, 15, 0, 0);
        for (unsigned slot = 0; slot < 2; ++slot) {
            table.setHold(slot, 1);
            table.setFade(slot, 0);
        }
        const std::string path = pathOf("blink.lsSeq");
        EXPECT_TRUE(saveSequence(path, table));
        return path;
    }

    // Red fading in and out over 1 s each.
    std::string calmFile() {
        // No hold or fade is set, so both slots keep a new table's timing; check then reports a
        // 2000 ms round and no stretch.
        SequenceTable table;
        table.setActiveSlots(2);
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(0, led, 15, 0, 0);
        const std::string path = pathOf("calm.lsSeq");
        EXPECT_TRUE(saveSequence(path, table));
        return path;
    }

    // A file that cannot be opened reads as an empty string, which the refusal test relies on to
    // show that new.gif was never written.
    static std::string contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// Status 7 means at least one stretch may flash; both the general and the red stretch span the
// first 200 ms round over slots 0–1, and sent() stays empty because check drives no light.
TEST_F(CtlShow, CheckListsTheStretchesAndExitsSeven) {
    const Run result = run({"check", blinkFile()});
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.out, "0:00.000\u20130:00.200 slots 0\u20131, LEDs 0,1,2,3,4,5,6,7: may flash "
                          "more than three times a second\n"
                          "0:00.000\u20130:00.200 slots 0\u20131, LEDs 0,1,2,3,4,5,6,7: may flash "
                          "red more than three times a second\n");
    EXPECT_TRUE(sent().empty());

    const Run json = run({"check", "--json", blinkFile()});
    EXPECT_EQ(json.status, 7);
    const std::string first = "{\"schema\":1,\"round_ms\":200,\"stretches\":[{\"kind\":\"general\","
                              "\"begin_ms\":0,\"end_ms\":200,";
    // Only the JSON up to the first stretch's end is fixed; the red stretch and the LED list are
    // looked for anywhere after it.
    EXPECT_EQ(json.out.substr(0, first.size()), first);
    EXPECT_NE(json.out.find("{\"kind\":\"red\""), std::string::npos);
    EXPECT_NE(json.out.find("\"leds\":[0,1,2,3,4,5,6,7]"), std::string::npos);

    // A calm file exits 0 with empty standard output and one note on standard error; -q drops that
    // note and the JSON form keeps an empty stretches array.
    const Run calm = run({"check", calmFile()});
    EXPECT_EQ(calm.status, 0);
    EXPECT_EQ(calm.out, "");
    EXPECT_EQ(calm.toolLines(),
              std::vector<std::string>{"lumastrandctl: " + calmFile() +
                                       ": no stretch that may flash more than three times a second "
                                       "(an estimate from our model of the light)"});
    EXPECT_EQ(run({"check", "-q", calmFile()}).err, "");
    EXPECT_EQ(run({"check", "--json", calmFile()}).out,
              "{\"schema\":1,\"round_ms\":2000,\"stretches\":[]}\n");
}

TEST_F(CtlShow, RenderWritesAnAnimationOrAPictureAndWarnsOfFlashes) {
    const Run gif = run({"render", blinkFile(), pathOf("show.gif")});
    EXPECT_EQ(gif.status, 0);
    // Every GIF begins with the six bytes GIF89a; the blink file gives a single warning line
    // naming the slots that may flash, and nothing on standard output.
    EXPECT_EQ(contents(pathOf("show.gif")).substr(0, 6), "GIF89a");
    ASSERT_EQ(gif.toolLines().size(), 1u);
    EXPECT_NE(gif.toolLines()[0].find("may flash more than three times a second in slots 0\u20131"),
              std::string::npos);
    EXPECT_EQ(gif.out, "");

    // --speed is accepted in the --speed=10 form as well, and an upper-case .GIF extension still
    // selects a GIF.
    const Run scaled = run({"render", "--scale", "2", "--speed=10", calmFile(), pathOf("big.GIF")});
    EXPECT_EQ(scaled.status, 0);
    EXPECT_TRUE(scaled.toolLines().empty());
    const std::string big = contents(pathOf("big.GIF"));
    ASSERT_GE(big.size(), 10u);
    // Bytes 6 and 7 of a GIF hold the screen width, low byte first: 0x48 | 0x01 << 8 = 328, twice
    // 164.
    EXPECT_EQ(uint8_t(big[6]) | uint8_t(big[7]) << 8, 328); // the width, 164 pixels at scale 1

    // On a terminal it says what it wrote and how large it is.
    const Run toldGif = run({"render", calmFile(), pathOf("told.gif")}, true);
    EXPECT_EQ(toldGif.status, 0);
    ASSERT_EQ(toldGif.toolLines().size(), 1u) << toldGif.err;
    // The message gives the size as bytes over 1000 to one decimal, so 12345 bytes reads "12.3
    // kB"; the expected text is built the same way from the file on disk.
    const double kilobytes = double(std::filesystem::file_size(pathOf("told.gif"))) / 1000;
    char size[32];
    std::snprintf(size, sizeof size, "%.1f kB", kilobytes);
    // "wrote PATH (SIZE, N frames)"; the path is taken as it is, Windows' backslashes included.
    const std::string line = toldGif.toolLines()[0];
    const std::string before = "lumastrandctl: wrote " + pathOf("told.gif") + " (" + size + ", ";
    const std::string after = " frames)";
    // rfind at position 0 is a starts-with test; the frame count is then cut out between before
    // and after and must be digits only.
    ASSERT_EQ(line.rfind(before, 0), 0u) << line;
    ASSERT_GT(line.size(), before.size() + after.size()) << line;
    ASSERT_EQ(line.substr(line.size() - after.size()), after) << line;
    const std::string frames =
        line.substr(before.size(), line.size() - before.size() - after.size());
    ASSERT_EQ(frames.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_GT(std::stoi(frames), 10); // two 1-second fades

    const Run told = run({"render", calmFile(), pathOf("show.png")}, true);
    EXPECT_EQ(told.status, 0);
    ASSERT_EQ(told.toolLines().size(), 1u) << told.err;
    EXPECT_EQ(told.toolLines()[0].rfind("lumastrandctl: wrote " + pathOf("show.png") + " (", 0), 0u)
        << told.err;
    // The eight-byte PNG signature.
    EXPECT_EQ(contents(pathOf("show.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// One way render or check must refuse, with the exit status expected for it.
struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments; // "IN" is the calm file, "OUT/" the test's folder
    int status;
};

class CtlShowRefuses : public CtlShow, public ::testing::WithParamInterface<RefusedCase> {};

// taken.gif gets known content first so that a refusal that overwrote it would show; new.gif must
// not exist afterwards, which contents reports as empty.
TEST_P(CtlShowRefuses, SaysWhyAndWritesNothing) {
    std::ofstream(pathOf("taken.gif")) << "mine";
    std::vector<std::string> arguments;
    // The placeholders are swapped for real paths because the calm file and the test folder are
    // known only at run time.
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument == "IN"                 ? calmFile()
                            : argument.rfind("OUT/", 0) == 0 ? pathOf(argument.substr(4))
                                                             : argument);
    const Run result = run(arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_FALSE(result.toolLines().empty());
    EXPECT_EQ(contents(pathOf("taken.gif")), "mine");
    EXPECT_TRUE(contents(pathOf("new.gif")).empty());
}

// Status 2 marks bad usage (an unknown picture kind, scale 0, a speed that is no number, --json on
// render); status 5 marks a file problem (an existing target without --force, a missing input).
INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlShowRefuses,
    ::testing::Values(RefusedCase{"OtherKind", {"render", "IN", "OUT/new.jpg"}, 2},
                      RefusedCase{"ScaleZero", {"render", "--scale", "0", "IN", "OUT/new.gif"}, 2},
                      RefusedCase{"SpeedWord", {"render", "--speed", "x", "IN", "OUT/new.gif"}, 2},
                      RefusedCase{"NoJson", {"render", "--json", "IN", "OUT/new.gif"}, 2},
                      RefusedCase{"Existing", {"render", "IN", "OUT/taken.gif"}, 5},
                      RefusedCase{"NoSuchFile", {"render", "OUT/none.lsSeq", "OUT/new.gif"}, 5},
                      RefusedCase{"CheckNoSuchFile", {"check", "OUT/none.lsSeq"}, 5}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

#ifdef __linux__
// Where the picture cannot be written, the system's reason and no file left: a file size limit
// stands for a full disk, cutting the animation off before its end or part-way through its
// frames; and a folder the user may not write, tried as an ordinary user where the test runs as
// root.
struct UnwritableCase {
    const char* name;
    std::vector<std::string> options;
    // The file size limit in bytes set in the child; RLIM_INFINITY where size is not the cause.
    rlim_t fileLimit;
    // Aims the picture into locked, a folder of mode 0555.
    bool lockedFolder;
    // The system's error text expected after "cannot be written: ".
    const char* reason;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class CtlShowUnwritable : public CtlShow, public ::testing::WithParamInterface<UnwritableCase> {};

// setrlimit, signal and setresuid change the whole process, so the render runs in a forked child
// and sends back "status stderr" through a pipe.
TEST_P(CtlShowUnwritable, GivesTheSystemsReasonAndLeavesNothing) {
    const UnwritableCase& c = GetParam();
    const std::string file = calmFile();
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::string out = c.lockedFolder ? pathOf("locked/new.gif") : pathOf("new.gif");
    // locked is made in every case, so the last check that it is empty holds in all of them.
    ASSERT_TRUE(std::filesystem::create_directory(pathOf("locked")));
    std::filesystem::permissions(pathOf("locked"), std::filesystem::perms(0555));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limit alike; with SIGXFSZ ignored, a write past the limit fails with
        // EFBIG, "File too large", instead of killing the child.
        const rlimit limit{c.fileLimit, c.fileLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        // As root, the folder and calm file are opened to others and the child drops to uid and
        // gid 65534 with no supplementary groups, so mode 0555 really stops it; a failed step
        // exits 2 with nothing written, which fails the comparison.
        if (c.lockedFolder && ::geteuid() == 0) {
            const uid_t nobody = 65534;
            if (::chmod(folder.c_str(), 0755) != 0 || ::chmod(file.c_str(), 0644) != 0 ||
                ::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
        }
        std::vector<std::string> arguments{"render"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {file, out});
        const Run result = run(arguments);
        const std::string said = std::to_string(result.status) + " " + result.err;
        (void)!::write(pipeEnds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    // The parent closed its write end first, so read returns 0 once the child exits and its end
    // closes.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    // The reason must be the system's text, and out must not be left behind, even partly written.
    EXPECT_EQ(said, "5 lumastrandctl: " + out + ": cannot be written: " + c.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::is_empty(pathOf("locked")));
}

// 100 bytes is hit before the animation ends; scale 16 with 200000 bytes makes larger frames that
// overrun part-way through them.
INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlShowUnwritable,
    ::testing::Values(
        UnwritableCase{"FullBeforeTheEnd", {}, 100, false, "File too large"},
        UnwritableCase{"FullPartWay", {"--scale", "16"}, 200000, false, "File too large"},
        UnwritableCase{"FolderNotWritable", {}, RLIM_INFINITY, true, "Permission denied"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) {
        return std::string(info.param.name);
    });
#endif

// --force lets render replace taken.gif, which without it is refused with status 5.
TEST_F(CtlShow, ForceReplacesAnExistingPicture) {
    std::ofstream(pathOf("taken.gif")) << "mine";
    EXPECT_EQ(run({"render", "--force", calmFile(), pathOf("taken.gif")}).status, 0);
    EXPECT_EQ(contents(pathOf("taken.gif")).substr(0, 6), "GIF89a");
}

} // namespace
