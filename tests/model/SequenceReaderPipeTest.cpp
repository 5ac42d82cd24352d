#include "SequenceFile.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class SequenceReaderPipes : public TempFolderTest {};

// A named pipe with no writer would block the open for ever.
TEST_F(SequenceReaderPipes, PipeFailsToOpenAndLeavesTable) {
    ASSERT_EQ(::mkfifo(pathOf("pipe.lsSeq").c_str(), 0600), 0);
    const SequenceTable before = patternedTable();
    SequenceTable table = before;
    std::error_code why;
    EXPECT_EQ(loadSequence(pathOf("pipe.lsSeq"), table, &why), LoadResult::openFailed);
    EXPECT_EQ(why.message(), "not a regular file");
    EXPECT_TRUE(sameTable(table, before));
}

// Another thread swaps the name between a sequence file and a named pipe as fast as it can: no
// load may end up waiting for a writer to the pipe.
TEST_F(SequenceReaderPipes, NameSwappedForPipeNeverHoldsLoad) {
    using namespace std::chrono_literals;
    const std::string song = pathOf("song.lsSeq"), other = pathOf("other");
    writeBytes(song, readBytes(dataFile("example.lsSeq")));
    ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, song.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });

    const auto end = std::chrono::steady_clock::now() + 3s;
    int loads = 0;
    bool held = false;
    std::future<LoadResult> load;
    while (!held && loads < 2000 && std::chrono::steady_clock::now() < end) {
        load = std::async(std::launch::async, [&] {
            SequenceTable table;
            return loadSequence(song, table);
        });
        held = load.wait_for(1s) == std::future_status::timeout;
        if (!held) {
            const LoadResult result = load.get();
            EXPECT_TRUE(result == LoadResult::ok || result == LoadResult::openFailed);
            ++loads;
        }
    }
    stop = true;
    swapper.join();
    if (held) {
        // A writer that comes and goes lets the held load end, so that the test can.
        for (const std::string& name : {song, other}) {
            const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        load.wait();
    }
    EXPECT_FALSE(held) << "load " << loads + 1 << " waited for the pipe";
}

} // namespace
