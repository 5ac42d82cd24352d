/*
 * Exercises UnsavedSequences on a folder inside the fixture's temporary folder. keep writes a
 * table with its file name and returns a nonzero number, and list returns the kept entries newest
 * first. The cases cover odd file names, pruning to UNSAVED_KEPT, rewriting a kept entry by
 * number, a repeat that is not stored twice, and a store with no folder.
 */
#include "UnsavedSequences.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

class UnsavedSequencesTest : public TempFolderTest {
protected:
    std::filesystem::path unsavedFolder() const { return folder / "state" / "unsaved"; }
    // Gives a table that differs from a new one only in its active slot count, so different counts
    // give different entries.
    static SequenceTable withCount(int count) {
        SequenceTable table;
        table.setActiveSlots(count);
        return table;
    }
};

TEST_F(UnsavedSequencesTest, KeepsEachSequenceWholeWithItsFileName) {
    UnsavedSequences store(unsavedFolder());
    // Any byte may be in a file name, line ends and blanks too.
    const std::string oddName = "/home/a b/line\nend\t.lsSeq";
    const uint64_t first = store.keep(exampleTable(), oddName);
    const uint64_t second = store.keep(withCount(5), "");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    const std::vector<UnsavedSequence> kept = store.list();
    ASSERT_EQ(kept.size(), 2u);
    // list is newest first, so the second keep comes before the first.
    EXPECT_EQ(kept[0].number, second);
    EXPECT_EQ(kept[0].fileName, "");
    EXPECT_EQ(kept[1].number, first);
    EXPECT_EQ(kept[1].fileName, oddName);
    EXPECT_EQ(readBytes(kept[1].path), formatSequence(exampleTable()));
}

TEST_F(UnsavedSequencesTest, KeepsTheNewestTenInTheOrderWritten) {
    UnsavedSequences store(unsavedFolder());
    std::vector<uint64_t> numbers;
    for (int count = 1; count <= 12; ++count)
        numbers.push_back(store.keep(withCount(count), "f" + std::to_string(count)));
    // Writing a kept one again makes it the newest, in its own place.
    EXPECT_EQ(store.keep(withCount(40), "again", numbers[3]), numbers[3]);

    const std::vector<UnsavedSequence> kept = store.list();
    // If UNSAVED_KEPT is ten, as the test name has it, the list is numbers[3], then numbers[11]
    // down to numbers[4], then numbers[2]. numbers[0] and numbers[1] are pruned.
    ASSERT_EQ(kept.size(), UNSAVED_KEPT);
    EXPECT_EQ(kept[0].number, numbers[3]);
    EXPECT_EQ(kept[0].fileName, "again");
    EXPECT_EQ(kept[1].number, numbers[11]);
    EXPECT_EQ(kept.back().number, numbers[2]) << "the oldest kept";
    // Only the pruned files are gone.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(unsavedFolder()))
        files += entry.path().extension() == ".lsSeq";
    EXPECT_EQ(files, UNSAVED_KEPT);
}

TEST_F(UnsavedSequencesTest, TheSameSequenceTwiceInARowIsKeptOnce) {
    UnsavedSequences store(unsavedFolder());
    const uint64_t number = store.keep(exampleTable(), "a");
    EXPECT_EQ(store.keep(exampleTable(), "a"), number);
    // A different file name makes the same table a new entry.
    EXPECT_NE(store.keep(exampleTable(), "b"), number);
    EXPECT_EQ(store.list().size(), 2u);
}

TEST_F(UnsavedSequencesTest, NothingIsKeptWithoutAFolder) {
    EXPECT_EQ(UnsavedSequences({}).keep(exampleTable(), "a"), 0u);
    EXPECT_TRUE(UnsavedSequences({}).list().empty());
}

} // namespace
