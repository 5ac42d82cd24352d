// A file reserved before its content exists: nothing is left behind unless it is published, and
// publishing without replace never replaces a file that appeared meanwhile.
#include "ReservedFile.h"
#include "TempFolder.h"

#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class ReservedFileTest : public TempFolderTest {
protected:
    size_t entries() const {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

TEST_F(ReservedFileTest, LeavesNothingUntilPublished) {
    std::error_code error;
    auto reserved = reserveFile(pathOf("new.lsSeq"), 4096, error);
    ASSERT_TRUE(reserved) << error.message();
    EXPECT_FALSE(fs::exists(folder / "new.lsSeq"));
    reserved.reset();
    EXPECT_EQ(entries(), 0u);

    reserved = reserveFile(pathOf("new.lsSeq"), 4096, error);
    ASSERT_FALSE(reserved->publish("bytes", false));
    EXPECT_EQ(readBytes(folder / "new.lsSeq"), "bytes");
    EXPECT_EQ(entries(), 1u) << "the temporary file is gone";
}

TEST_F(ReservedFileTest, NeverReplacesAFileThatAppearedUnlessAsked) {
    std::error_code error;
    auto reserved = reserveFile(pathOf("target"), 4096, error);
    ASSERT_TRUE(reserved);
    writeBytes(folder / "target", "appeared");
    EXPECT_EQ(reserved->publish("new", false), std::errc::file_exists);
    EXPECT_EQ(readBytes(folder / "target"), "appeared");
    reserved.reset();
    EXPECT_EQ(entries(), 1u);

    reserved = reserveFile(pathOf("target"), 4096, error);
    EXPECT_FALSE(reserved->publish("new", true));
    EXPECT_EQ(readBytes(folder / "target"), "new");
    EXPECT_EQ(entries(), 1u);
}

// Content made piece by piece, longer than the reservation or shorter, as a new file or over
// an existing one (which then keeps what it is, as Save keeps it).
TEST_F(ReservedFileTest, PublishesWhatWasAppendedPieceByPiece) {
    const std::string piece(5000, 'x');
    for (const size_t reservation : {size_t(0), size_t(4096), size_t(1 << 20)}) {
        for (const bool existing : {false, true}) {
            if (existing)
                writeBytes(folder / "target", "old");
            std::error_code error;
            auto reserved = reserveFile(pathOf("target"), reservation, error);
            ASSERT_TRUE(reserved) << error.message();
            for (const char end : {'a', 'b', 'c'})
                ASSERT_FALSE(reserved->append(piece + end));
            EXPECT_FALSE(reserved->publishAppended(true));
            EXPECT_EQ(readBytes(folder / "target"), piece + 'a' + piece + 'b' + piece + 'c')
                << reservation << (existing ? " over a file" : "");
            EXPECT_EQ(entries(), 1u);
            fs::remove(folder / "target");
        }
    }
}

#ifndef _WIN32
// A process killed before it publishes gets no chance to clean up.
TEST_F(ReservedFileTest, AProcessThatEndsWithoutPublishingLeavesNothing) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::error_code error;
        auto reserved = reserveFile(pathOf("new.lsSeq"), 4096, error);
        ::_exit(reserved ? 0 : 1); // as a kill would, without destructors
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    std::error_code error;
    EXPECT_TRUE(reserveFile(pathOf("other.lsSeq"), 4096, error)) << error.message();
    EXPECT_EQ(entries(), 0u);
}

TEST_F(ReservedFileTest, ARefusedReplacementSaysWhy) {
    fs::create_directory(folder / "target");
    std::error_code error;
    auto reserved = reserveFile(pathOf("target"), 4096, error);
    ASSERT_TRUE(reserved) << error.message();
    EXPECT_EQ(reserved->publish("new", true), std::errc::is_a_directory);
}
#endif

TEST_F(ReservedFileTest, SaysWhyTheFolderCannotTakeIt) {
    std::error_code error;
    EXPECT_FALSE(reserveFile(pathOf("missing/target"), 4096, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
}

} // namespace
