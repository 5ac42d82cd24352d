// The display check's tries: as many as it takes, at most three, a pause apart.
#include "Retry.h"

#include <gtest/gtest.h>

namespace {

TEST(SucceedsWithinAttempts, TriesUntilOneSucceedsAndAtMostThreeTimes) {
    const struct {
        int succeedsAt; // 0: never
        bool result;
        int calls;
    } cases[] = {{1, true, 1}, {3, true, 3}, {4, false, 3}, {0, false, 3}};
    for (const auto& c : cases) {
        int calls = 0;
        const auto attempt = [&] { return ++calls == c.succeedsAt; };
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(succeedsWithinAttempts(attempt, 3, std::chrono::milliseconds(5)), c.result);
        EXPECT_EQ(calls, c.calls) << "succeeds at " << c.succeedsAt;
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(5 * (c.calls - 1)));
    }
}

} // namespace
