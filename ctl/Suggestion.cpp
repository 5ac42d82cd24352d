/*
 * Picks the one candidate name that is closest to a mistyped word, for "did you mean" hints.
 * Closeness is the optimal string alignment distance, a candidate must be within the edit limit,
 * and a tie gives nothing.
 */
#include "Suggestion.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t MAX_EDITS = 2;

// Optimal string alignment distance: insertions, deletions, changes and adjacent swaps.
size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`; row 0
    // and column 0 count pure insertions or deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of two adjacent letters counts as one edit, so "sohw" is 1 from "show" rather
            // than 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::optional<std::string> closestName(std::string_view word,
                                       std::span<const std::string_view> candidates) {
    // A short word is within two edits of every short name; ask for one edit there.
    const size_t limit = word.size() <= 3 ? 1 : MAX_EDITS;
    std::optional<std::string> best;
    // Starting above the limit means only candidates within the limit are ever taken.
    size_t bestDistance = limit + 1;
    bool tie = false;
    for (const std::string_view candidate : candidates) {
        const size_t distance = editDistance(word, candidate);
        if (distance < bestDistance) {
            best = std::string(candidate);
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance) {
            tie = true;
        }
    }
    return tie ? std::nullopt : best;
}
