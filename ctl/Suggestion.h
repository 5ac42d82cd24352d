#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The candidate closest to a mistyped word, for "did you mean": within two edits (a letter
// added, dropped, changed or two swapped), and only when no other candidate is as close.
std::optional<std::string> closestName(std::string_view word,
                                       std::span<const std::string_view> candidates);
