// What upload keeps of the light before it writes, the read-back after, the one-slot write, and
// what the tool says about files read leniently and output that cannot be written.
#include "Backups.h"
#include "CtlFixture.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "SlotRecord.h"
#include "TableCheck.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CtlBackup : public CtlTest {
protected:
    // A sequence file that differs from every other one `number` gives.
    std::string sequenceFile(int number) {
        const std::string path = pathOf("seq" + std::to_string(number) + ".lsSeq");
        SequenceTable table = distinctSlotsTable(1 + number % 76);
        table.setColor(0, 0, uint8_t(number % 16), uint8_t(number / 16 % 16), 0);
        EXPECT_TRUE(saveSequence(path, table));
        return path;
    }

    std::string lightText() { return run({"download", "-"}).out; }
};

TEST_F(CtlBackup, KeepsWhatTheLightHeldAndRestoresItByteForByte) {
    ASSERT_EQ(run({"upload", sequenceFile(1)}).status, 0);
    const std::string before = lightText();
    const Run upload = run({"upload", sequenceFile(2)});
    ASSERT_EQ(upload.status, 0) << upload.err;
    EXPECT_EQ(upload.err, "");

    const std::vector<fs::path> backups = listBackups(backupsFolder());
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(readBytes(backups[0]), before) << "the newest is what the light held";
    EXPECT_EQ(backups[0].filename().string().substr(0, 7), "000002-");
    EXPECT_EQ(backups[0].filename().string().substr(27), "-vdev_0.lsSeq");

    ASSERT_EQ(run({"upload", backups[0].string()}).status, 0);
    EXPECT_EQ(lightText(), before);
}

TEST_F(CtlBackup, KeepsTheNewestTwentyAndNoneEqualToTheNewest) {
    for (int number = 0; number < 24; ++number)
        ASSERT_EQ(run({"upload", "--no-verify", sequenceFile(number)}).status, 0);
    std::vector<fs::path> backups = listBackups(backupsFolder());
    ASSERT_EQ(backups.size(), 20u);
    EXPECT_EQ(readBytes(backups[0]), readBytes(sequenceFile(22)));
    EXPECT_EQ(readBytes(backups[19]), readBytes(sequenceFile(3)));

    // A timer that uploads the same file again and again keeps the older backups.
    for (int again = 0; again < 3; ++again)
        ASSERT_EQ(run({"upload", sequenceFile(23)}).status, 0);
    backups = listBackups(backupsFolder());
    ASSERT_EQ(backups.size(), 20u);
    EXPECT_EQ(readBytes(backups[0]), readBytes(sequenceFile(23)));
    EXPECT_EQ(readBytes(backups[1]), readBytes(sequenceFile(22)));

    const Run listed = run({"backups"});
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')),
              backups[0].string() + "\t" + std::to_string(1 + 23 % 76) + " active slots");
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 20);

    EXPECT_EQ(run({"upload", "--no-backup", sequenceFile(30)}).status, 0);
    EXPECT_EQ(listBackups(backupsFolder()).size(), 20u);
}

// Backups are ordered by their numbers, not by the clock in their names; a name the tool does
// not make is no backup, and one from before numbers is older than any numbered one.
TEST_F(CtlBackup, TheNewestIsTheLastMadeWhateverTheClockSaid) {
    fs::create_directories(backupsFolder());
    const fs::path future = backupsFolder() / "29991231T235959.999Z-vdev_0.lsSeq";
    const fs::path stray = backupsFolder() / "zz-notes.lsSeq";
    writeBytes(future, readBytes(sequenceFile(40)));
    writeBytes(stray, readBytes(sequenceFile(41)));
    writeBytes(backupsFolder() / ".000009-20261217T140503.123Z-vdev_0.lsSeq.part-1-0", "");

    ASSERT_EQ(run({"upload", sequenceFile(1)}).status, 0);
    const std::string before = lightText();
    ASSERT_EQ(run({"upload", sequenceFile(2)}).status, 0);
    std::vector<fs::path> backups = listBackups(backupsFolder());
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(readBytes(backups[0]), before);
    EXPECT_EQ(backups[2], future);

    const Run latest = run({"backups", "--latest"});
    EXPECT_EQ(latest.status, 0);
    EXPECT_EQ(latest.out, backups[0].string() + "\n");
    EXPECT_EQ(run({"backups"}).out.find("zz-notes"), std::string::npos);

    for (int number = 3; number < 25; ++number)
        ASSERT_EQ(run({"upload", "--no-verify", sequenceFile(number)}).status, 0);
    backups = listBackups(backupsFolder());
    EXPECT_EQ(backups.size(), 20u);
    EXPECT_FALSE(fs::exists(future)) << "pruned as the oldest";
    EXPECT_TRUE(fs::exists(stray)) << "not the tool's to remove";
}

TEST_F(CtlBackup, NoBackupsIsSaidAndLatestFails) {
    const Run listed = run({"backups"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err, "lumastrandctl: no backups yet\n");
    const Run latest = run({"backups", "--latest"});
    EXPECT_EQ(latest.status, 5);
    EXPECT_EQ(latest.out, "");
    EXPECT_EQ(latest.err, "lumastrandctl: no backups yet\n");
}

// The light's slots are kept whatever its count, so that the upload can go ahead and undo it.
TEST_F(CtlBackup, ACountOutOfRangeIsKeptInRange) {
    struct Case {
        uint8_t held;
        int kept;
    };
    for (const Case c : {Case{0, 1}, Case{77, 76}, Case{255, 76}}) {
        SCOPED_TRACE(int(c.held));
        SequenceTable held = distinctSlotsTable(76);
        held.setColor(0, 0, uint8_t(c.held % 16), uint8_t(c.held / 16), 0);
        for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
            vdev::virtualDevice().setSlot(slot, slotRecordOf(held, slot));
        vdev::virtualDevice().setSlotCount(c.held);
        const Run result = run({"upload", sequenceFile(c.held)});
        ASSERT_EQ(result.status, 0) << result.err;
        const fs::path newest = listBackups(backupsFolder()).front();
        EXPECT_EQ(
            result.toolLines(),
            std::vector<std::string>{"lumastrandctl: the light held an active slot count of " +
                                     std::to_string(c.held) + "; the backup " + newest.string() +
                                     " keeps its slots with a count of " + std::to_string(c.kept)});
        SequenceTable expected = held;
        expected.setActiveSlots(c.kept);
        EXPECT_EQ(readBytes(newest), formatSequence(expected));
    }
}

// A failed upload says what the light holds now and the command that puts its backup back.
TEST_F(CtlBackup, AFailedUploadSaysHowToRestoreTheBackup) {
    ASSERT_EQ(run({"upload", sequenceFile(1)}).status, 0);
    const std::string before = lightText();
    // The backup's stop, 76 reads and count read, then the upload's stop and slots 0..37.
    vdev::virtualDevice().setFault(vdev::FaultMode::vanish, 78 + 1 + 38);
    const std::string file = sequenceFile(2);
    const Run failed = run({"upload", file});
    EXPECT_EQ(failed.status, 1);
    const std::string backup = listBackups(backupsFolder()).front().string();
#ifdef _WIN32
    const std::string pasted = "'" + backup + "'"; // a path with backslashes is quoted
#else
    const std::string pasted = backup;
#endif
    const std::string restore = "lumastrandctl upload --device vdev:0 " + pasted;
    EXPECT_EQ(failed.toolLines(),
              std::vector<std::string>{"lumastrandctl: upload failed: the light went away during "
                                       "the write of slot 38; slots 0..37 of " +
                                       file +
                                       " written, the rest as before; stopped; active count "
                                       "unchanged; " +
                                       restore + " restores what it held"});

    vdev::setDeviceCount(1); // plugged in again, blank
    ASSERT_EQ(run({"upload", "--device", "vdev:0", backup}).status, 0);
    EXPECT_EQ(lightText(), before);
}

// The backup's folder is checked before the light is read or written.
TEST_F(CtlBackup, ABackupThatCannotBeWrittenFailsBeforeTheLightChanges) {
    fs::create_directories(backupsFolder().parent_path());
    writeBytes(backupsFolder(), "a file where the folder belongs");
    const Run result = run({"upload", sequenceFile(1)});
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("--no-backup uploads without one"), std::string::npos) << result.err;
    EXPECT_TRUE(sent().empty());
}

#ifndef _WIN32
// The folder's own reason, not that of a later step that could not work without it.
TEST_F(CtlBackup, AStateFolderThatCannotBeMadeGivesItsReason) {
    writeBytes(folder / "plain", "a file where a folder belongs");
    setenv("XDG_STATE_HOME", (folder / "plain" / "state").c_str(), 1);
    const Run result = run({"upload", sequenceFile(1)});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.toolLines(),
              std::vector<std::string>{"lumastrandctl: the backup " +
                                       (folder / "plain/state/lumastrand/backups").string() +
                                       " cannot be written: Not a directory; --no-backup uploads "
                                       "without one"});
    EXPECT_TRUE(sent().empty());
}
#endif

TEST_F(CtlTest, AReadBackThatDiffersFailsAndLeavesTheLightStopped) {
    const SequenceTable held = distinctSlotsTable(5);
    vdev::virtualDevice().setSlot(17, slotRecordOf(held, 17));
    vdev::virtualDevice().setFault(vdev::FaultMode::forgetSlot, 17);
    const Run result = run({"upload", "--no-backup", dataFile("example.lsSeq")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.toolLines(),
              std::vector<std::string>{"lumastrandctl: upload failed: slot 17 reads back as '" +
                                       formatSlotLine(held, 17) +
                                       "', not 'slot 17 0 4 - 000000000000000000000000'; the "
                                       "light is left stopped"});
    EXPECT_FALSE(vdev::virtualDevice().playing());
    EXPECT_NE(sent().back(), vdev::Report{CMD_PLAY});
}

TEST_F(CtlTest, SlotWritesOneSlotFromALineOfTheFile) {
    const std::string line = "slot 07 9 3 - 123456789ABCDEF012345678";
    const Run result = run({"slot", "7", line});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(run({"slot", "7"}).out, line + "\n");

    // A line printed for one slot copies it into another.
    const Run copied = run({"slot", "5", run({"slot", "7"}).out.substr(0, line.size())});
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_EQ(run({"slot", "5"}).out, "slot 05 9 3 - 123456789ABCDEF012345678\n");
}

TEST_F(CtlTest, LenientUploadSaysWhatItReadAsTheEditorDoes) {
    std::string text = readBytes(dataFile("example.lsSeq"));
    text[text.find("slot 09 ") + 8] = 'b';
    text.resize(text.find("slot 20 "));
    writeBytes(pathOf("hand.lsSeq"), text);
    const Run result = run({"upload", "--lenient", "--no-backup", pathOf("hand.lsSeq")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = result.toolLines();
    ASSERT_EQ(lines.size(), 1u + 56u) << result.err;
    EXPECT_EQ(lines[0], "lumastrandctl: " + pathOf("hand.lsSeq") +
                            ": line 13: lower-case digit 'b' in the hold, which the editor reads "
                            "as 0");
    EXPECT_EQ(lines[1], "lumastrandctl: " + pathOf("hand.lsSeq") +
                            ": line 24: no slot line: slot 20 filled in as black, hold 0, fade 4");
}

// Output that cannot be written makes a command that did its work fail, with the reason.
TEST_F(CtlTest, OutputThatCannotBeWrittenIsAFileError) {
    std::ostream broken(nullptr);
    std::ostringstream err;
    Console console{broken, err, false, false, [] { return "No space left on device"; }};
    EXPECT_EQ(runTool({"slot", "3"}, console), 5);
    EXPECT_EQ(err.str(),
              "lumastrandctl: standard output: cannot be written: No space left on device\n");
}

// The download stopped the light; the message says so and how to start it.
TEST_F(CtlTest, ADownloadWhoseOutputFailsSaysTheLightIsLeftStopped) {
    std::ostream broken(nullptr);
    std::ostringstream err;
    Console console{broken, err, false, false, [] { return "No space left on device"; }};
    EXPECT_EQ(runTool({"download", "-"}, console), 5);
    EXPECT_EQ(err.str(), "lumastrandctl: standard output: cannot be written: No space left on "
                         "device; the light is left stopped ('lumastrandctl play --device vdev:0' "
                         "starts it)\n");
    EXPECT_FALSE(vdev::virtualDevice().playing());
}

TEST_F(CtlTest, DownloadToAClosedStandardOutputSendsNothing) {
    std::ostringstream out, err;
    Console console{out, err, false, true, [] { return "standard output was closed"; }};
    EXPECT_EQ(runTool({"download", "-"}, console), 5);
    EXPECT_TRUE(sent().empty());
}

// Standard output carries the tool's data: the transport's line of the system's error is never
// printed there, by the tool or below it, and --verbose puts it on standard error.
TEST_F(CtlTest, VerboseShowsTheTransportsOwnLines) {
    const std::string line = "err " + std::to_string(ENODEV) + ": No such device\n";
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        vdev::setDeviceCount(1);
        vdev::virtualDevice().setFault(vdev::FaultMode::vanish, 0);
        std::vector<std::string> arguments = {"play"};
        if (verbose)
            arguments.insert(arguments.begin(), "-v");
        ::testing::internal::CaptureStdout();
        const Run played = run(arguments);
        const std::string processOut = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(played.status, 1);
        EXPECT_EQ(played.out, "");
        EXPECT_EQ(processOut, "");
        EXPECT_EQ(played.err.find(line) != std::string::npos, verbose) << played.err;
        EXPECT_EQ(played.toolLines().size(), 1u) << played.err;
    }
}

} // namespace
