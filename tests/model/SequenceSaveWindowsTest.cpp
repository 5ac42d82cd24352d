#include "SequenceFile.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

std::vector<fs::path> namesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// The Windows writer: what it refuses and what it replaces, with the file names the editor gives
// it (UTF-8, and relative ones from the command line).
class SequenceWindowsSave : public TempFolderTest {
protected:
    void TearDown() override {
        // A read-only file would stay behind.
        for (const fs::path& name : namesIn(folder))
            ::SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
        TempFolderTest::TearDown();
    }
};

TEST_F(SequenceWindowsSave, ReadOnlyFileIsRefusedAndLeftAsItWas) {
    const fs::path file = folder / "song.lsSeq";
    writeBytes(file, "old contents");
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_FALSE(saveSequence(file.string(), patternedTable()));
    EXPECT_EQ(readBytes(file), "old contents");
    EXPECT_EQ(namesIn(folder), std::vector<fs::path>{"song.lsSeq"});
}

// Longer old contents show that nothing of them is left at the end.
TEST_F(SequenceWindowsSave, ExistingFileIsReplacedWholeByAbsoluteOrRelativeName) {
    const fs::path file = folder / "song.lsSeq";
    const std::string expected = formatSequence(patternedTable());
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    for (const std::string& name : {file.string(), std::string("song.lsSeq")}) {
        SCOPED_TRACE(name);
        writeBytes(file, std::string(expected.size() * 2, 'x'));
        EXPECT_TRUE(saveSequence(name, patternedTable()));
        EXPECT_EQ(readBytes(file), expected);
        EXPECT_EQ(namesIn(folder), std::vector<fs::path>{"song.lsSeq"});
    }
    fs::current_path(before);
}

// The name is UTF-8, whatever the ANSI code page: it is saved under that name and read back.
TEST_F(SequenceWindowsSave, NameOutsideTheAnsiCodePageSavesAndLoads) {
    const std::u8string name = u8"Grüße-光.lsSeq";
    const std::string path = utf8((folder / name).u8string());
    ASSERT_TRUE(saveSequence(path, patternedTable()));
    EXPECT_EQ(namesIn(folder), std::vector<fs::path>{fs::path(name)});

    SequenceTable table;
    EXPECT_EQ(loadSequence(path, table), LoadResult::ok);
    EXPECT_EQ(formatSequence(table), formatSequence(patternedTable()));
}

} // namespace
