/*
 * Checks that saveSequence replaces a file either whole or not at all. Each test sets up files,
 * links or limits in the fixture's temporary folder, saves a table and then inspects the contents,
 * modes, owners, link targets and folder listing, so that no extra name can hide. Failures are
 * read back through the optional error-code argument. Part-way failures are forced with a lowered
 * RLIMIT_FSIZE, which FileSizeLimit ignores in-process and which kills a forked child. newBytes,
 * the formatted example table, is the content every successful save must leave.
 */
#include "FileIdentity.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits. It uses
// EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Files larger than `limit` bytes cannot be written while this lives, so a save fails part-way.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of terminating
    // the test process.
    explicit FileSizeLimit(rlim_t limit) {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit lowered = old;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the handler, so the default SIGXFSZ action is never in force
    // while the low limit still is.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit old{};
    void (*oldHandler)(int);
};

} // namespace

class SequenceAtomicSave : public TempFolderTest {
protected:
    const std::string newBytes = formatSequence(exampleTable());
};

TEST_F(SequenceAtomicSave, LeavesNoTemporaryFileBehind) {
    ASSERT_TRUE(saveSequence(pathOf("song.lsSeq"), exampleTable()));
    // The second save goes over the file the first one created, so both the create case and the
    // replace case must leave only the one name.
    ASSERT_TRUE(saveSequence(pathOf("song.lsSeq"), exampleTable()));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"song.lsSeq"});
}

TEST_F(SequenceAtomicSave, ReplacesFileBehindSymbolicLinkAndKeepsLink) {
    fs::create_directory(folder / "real");
    writeBytes(folder / "real" / "target.lsSeq", "old");
    fs::create_symlink("real/target.lsSeq", folder / "link.lsSeq");

    ASSERT_TRUE(saveSequence(pathOf("link.lsSeq"), exampleTable()));

    EXPECT_TRUE(fs::is_symlink(folder / "link.lsSeq"));
    EXPECT_EQ(fs::read_symlink(folder / "link.lsSeq"), "real/target.lsSeq");
    EXPECT_EQ(readBytes(folder / "real" / "target.lsSeq"), newBytes);
    // The link's destination folder must also hold nothing but the target.
    EXPECT_EQ(namesIn(folder / "real"), std::set<std::string>{"target.lsSeq"});
}

TEST_F(SequenceAtomicSave, FollowsChainOfLinksAndCreatesFileOfDanglingLink) {
    fs::create_directory(folder / "real");
    // The inner link is absolute and points at a file that does not exist yet, and the outer one
    // is relative. The save must resolve both kinds and create the file at the end of the chain.
    fs::create_symlink(folder / "real" / "new.lsSeq", folder / "second.lsSeq");
    fs::create_symlink("second.lsSeq", folder / "first.lsSeq");

    ASSERT_TRUE(saveSequence(pathOf("first.lsSeq"), exampleTable()));

    EXPECT_TRUE(fs::is_symlink(folder / "first.lsSeq"));
    EXPECT_TRUE(fs::is_symlink(folder / "second.lsSeq"));
    EXPECT_EQ(readBytes(folder / "real" / "new.lsSeq"), newBytes);
}

TEST_F(SequenceAtomicSave, KeepsPermissionsOfExistingFile) {
    for (mode_t mode : {0600, 0640, 0755, 0604}) {
        const fs::path path = folder / "song.lsSeq";
        writeBytes(path, "old");
        // chmod sets the mode regardless of the umask, so each round starts from exactly this
        // mode.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);

        ASSERT_TRUE(saveSequence(path.string(), exampleTable())) << std::oct << mode;

        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(readBytes(path), newBytes);
    }
}

TEST_F(SequenceAtomicSave, NewFileGetsModeAllowedByUmask) {
    // The expected 0640 is what mask 027 leaves of a read-write request, for example 0666 & ~027 =
    // 0640. The mask is put back before any assertion, so a failure cannot leave it changed for
    // later tests.
    const mode_t oldMask = ::umask(027);
    const bool saved = saveSequence(pathOf("new.lsSeq"), exampleTable());
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(modeOf(folder / "new.lsSeq"), mode_t(0640));
}

TEST_F(SequenceAtomicSave, KeepsOwnerOfExistingFile) {
    const fs::path path = folder / "song.lsSeq";
    writeBytes(path, "old");
    // Only root can hand a file to uid and gid 4321, so elsewhere the test is skipped rather than
    // failed.
    if (::geteuid() != 0 || ::chown(path.c_str(), 4321, 4321) != 0)
        GTEST_SKIP() << "giving a file to another user needs root";

    ASSERT_TRUE(saveSequence(path.string(), exampleTable()));

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4321u);
}

TEST_F(SequenceAtomicSave, FailsIntoMissingFolder) {
    std::error_code why;
    // The third argument receives the reason, and an empty folder afterwards shows that nothing is
    // left behind.
    EXPECT_FALSE(saveSequence(pathOf("missing/song.lsSeq"), exampleTable(), &why));
    EXPECT_EQ(why, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST_F(SequenceAtomicSave, FailsOnFolderAndLeavesIt) {
    fs::create_directory(folder / "song.lsSeq");
    writeBytes(folder / "song.lsSeq" / "inside", "kept");

    std::error_code why;
    // A directory at the target name must be refused with is_a_directory rather than replaced, and
    // its content is checked as well.
    EXPECT_FALSE(saveSequence(pathOf("song.lsSeq"), exampleTable(), &why));
    EXPECT_EQ(why, std::errc::is_a_directory);

    EXPECT_TRUE(fs::is_directory(folder / "song.lsSeq"));
    EXPECT_EQ(readBytes(folder / "song.lsSeq" / "inside"), "kept");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"song.lsSeq"});
}

TEST_F(SequenceAtomicSave, FailsOnLinkLoop) {
    fs::create_symlink("b.lsSeq", folder / "a.lsSeq");
    fs::create_symlink("a.lsSeq", folder / "b.lsSeq");

    std::error_code why;
    // Two links pointing at each other must end in too_many_symbolic_link_levels, with both links
    // still in place.
    EXPECT_FALSE(saveSequence(pathOf("a.lsSeq"), exampleTable(), &why));
    EXPECT_EQ(why, std::errc::too_many_symbolic_link_levels);

    EXPECT_EQ(fs::read_symlink(folder / "a.lsSeq"), "b.lsSeq");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"a.lsSeq", "b.lsSeq"}));
}

// The disk "fills up" after 1000 bytes: the save fails part-way through the new content, and
// the old file must come out exactly as it was, permissions included.
TEST_F(SequenceAtomicSave, FailedWriteLeavesOldFileAsItWas) {
    const fs::path path = folder / "song.lsSeq";
    const std::string oldBytes = formatSequence(patternedTable());
    writeBytes(path, oldBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    bool saved;
    {
        // The limit lives only in this block, so the reads and checks below run with the normal
        // limit.
        FileSizeLimit limit(1000);
        saved = saveSequence(path.string(), exampleTable());
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_EQ(modeOf(path), mode_t(0640));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"song.lsSeq"});
}

// The save is killed by the file size limit half-way through the new content.
TEST_F(SequenceAtomicSave, KilledSaveLeavesNothingBehind) {
    const fs::path path = folder / "song.lsSeq";
    writeBytes(path, "old");

    const pid_t child = ::fork();
    if (child == 0) {
        // The limits are set in the child only: no core file from the signal, and both the soft
        // and the hard limit are 1000 bytes.
        const rlimit noCore{0, 0}, small{1000, 1000};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        // With the default action, crossing the limit kills the child rather than failing the
        // write.
        std::signal(SIGXFSZ, SIG_DFL);
        // Should the save return, the child leaves through _exit, which skips the atexit handlers
        // and static destructors inherited from the parent.
        saveSequence(path.string(), exampleTable());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // Only a death by SIGXFSZ proves the save was cut off mid-write. The old file and a one-name
    // folder must survive it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"song.lsSeq"});
}

// The whole path is one byte short of the system's limit and ends in a short name, shorter than
// any temporary name next to it would be.
TEST_F(SequenceAtomicSave, SavesUnderLongestPath) {
    const std::string name = "song.lsSeq";
    // Leaves room for one separator and the name, so the whole path is PATH_MAX - 1. With PATH_MAX
    // 4096, for example, the folder is 4096 - 2 - 10 = 4084 characters and the path 4084 + 1 + 10
    // = 4095.
    const size_t folderLength = PATH_MAX - 1 - 1 - name.size();
    fs::path deep = folder;
    // The path grows in 200-character components, each adding 201 characters with its separator,
    // so no single name exceeds the common 255-byte limit.
    while (folderLength - deep.string().size() - 1 > 250)
        deep /= std::string(200, 'd');
    // The last component takes exactly the remaining length, minus one for its separator, and
    // after the loop that is at most 250.
    deep /= std::string(folderLength - deep.string().size() - 1, 'd');
    fs::create_directories(deep);
    const fs::path path = deep / name;
    ASSERT_EQ(path.string().size(), size_t(PATH_MAX - 1));

    ASSERT_TRUE(saveSequence(path.string(), exampleTable()));
    // The second save must replace an existing file at this length, not just create one.
    ASSERT_TRUE(saveSequence(path.string(), exampleTable()));

    EXPECT_EQ(readBytes(path), newBytes);
    EXPECT_EQ(namesIn(deep), std::set<std::string>{name});
}

// A chain that opening the path follows is followed by the save, and one link more is not.
TEST_F(SequenceAtomicSave, FollowsAsManyLinksAsTheSystem) {
    // Each count gets its own names, so the two chains never share a link.
    for (int links : {40, 41}) {
        SCOPED_TRACE(links);
        const fs::path file = folder / ("end-" + std::to_string(links) + ".lsSeq");
        writeBytes(file, "old");
        fs::path head = file;
        for (int i = 0; i < links; ++i) {
            const fs::path link =
                folder / ("link-" + std::to_string(links) + "-" + std::to_string(i) + ".lsSeq");
            // Each link names the previous one by bare filename, relative to the same folder.
            fs::create_symlink(head.filename(), link);
            head = link;
        }
        const int fd = ::open(head.c_str(), O_RDONLY | O_CLOEXEC);
        const bool systemFollows = fd >= 0;
        if (fd >= 0)
            ::close(fd);
        // The system is expected to follow a chain of 40 links and refuse one of 41.
        EXPECT_EQ(systemFollows, links == 40);

        // The save must succeed exactly where open did, so its link limit matches the system's.
        EXPECT_EQ(saveSequence(head.string(), exampleTable()), systemFollows);

        EXPECT_EQ(readBytes(file), systemFollows ? newBytes : "old");
        EXPECT_TRUE(fs::is_symlink(head));
    }
}
