/*
 * Checks that the memory file parser fills a virtual device's count and slots, and that one bad
 * line rejects the whole file, leaves the device unchanged and reports the line number, its start
 * and what was expected.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "MemoryFile.h"

namespace {

class MemoryFile : public ::testing::Test {
protected:
    void SetUp() override { vdev::setDeviceCount(1); }
    vdev::VirtualDevice& device = vdev::virtualDevice();
};

TEST_F(MemoryFile, LoadsCountAndSlots) {
    // Comments, blank lines and CRLF endings are skipped, and hex digits may be either case.
    std::istringstream in("# a comment\r\n"
                          "\n"
                          "count 12\r\n"
                          "slot 75 123456789abcdef012345678 9 4\n"
                          "slot 0 F00F00F00F00F00F00F00F00 0 f\n");
    std::string error;
    ASSERT_TRUE(vdev::loadMemory(in, device, error)) << error;
    EXPECT_EQ(device.slotCount(), 12);
    // The file gives eight colors as red-green-blue digit triples, while a slot holds all reds,
    // then greens, then blues: digits 1, 2, 3 land at entries 0, 8 and 16. The trailing fields
    // become entries 24 and 25.
    const std::array<uint8_t, 26> slot75 = {1, 4, 7, 10, 13, 0, 3,  6,  2, 5, 8, 11, 14,
                                            1, 4, 7, 3,  6,  9, 12, 15, 2, 5, 8, 9,  4};
    EXPECT_EQ(device.slot(75), slot75);
    const std::array<uint8_t, 26> red = {15, 15, 15, 15, 15, 15, 15, 15, 0, 0, 0, 0, 0,
                                         0,  0,  0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 15};
    EXPECT_EQ(device.slot(0), red);
}

TEST_F(MemoryFile, RejectsABadLineAndChangesNothing) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"count", "line 2 \"count\": expected \"count <0..255>\""},
        {"count 256", "line 2 \"count 256\": expected \"count <0..255>\""},
        {"count 5 6", "line 2 \"count 5 6\": expected \"count <0..255>\""},
        {"slot 76 000000000000000000000000 0 0", "line 2 \"slot 76 0000000000000000000000"},
        {"slot -1 000000000000000000000000 0 0", "line 2 \"slot -1 0000000000000000000000"},
        {"slot 1 00000000000000000000000 0 0", "line 2 \"slot 1 00000000000000000000000 0 0\": "
                                               "expected \"slot"},
        {"slot 1 00000000000000000000000g 0 0", "line 2 \"slot 1 00000000000000000000000g 0 0\""},
        {"slot 1 000000000000000000000000 10 0", "line 2 \"slot 1 000000000000000000000000 10 "},
        {"slot 1 000000000000000000000000 0", "line 2 \"slot 1 000000000000000000000000 0\""},
        {"colour 1", "line 2 \"colour 1\": unknown keyword"},
        // A bad line is quoted by its start only, with what cannot be shown replaced.
        {"colour\t\x1b[2J 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
         "line 2 \"colour??[2J 1 2 3 4 5 6 7 8 9 10 11 12 1...\": unknown keyword"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string("slot 3 FFFFFFFFFFFFFFFFFFFFFFFF F F\n") + c.line);
        std::string error;
        EXPECT_FALSE(vdev::loadMemory(in, device, error));
        // rfind at 0 checks that the error starts with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(device.slot(3)[0], 0);
        EXPECT_EQ(device.slotCount(), 1);
    }
}

} // namespace
