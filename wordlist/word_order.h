#pragma once

#include <string_view>

namespace halvane {

// The word list's order: byte by byte, with ASCII letters folded to lower case. The hyphen
// sorts before every letter, and the result is the same on every machine and locale.
// Returns a negative number, zero or a positive number, as a is before, equal to or after b.
[[nodiscard]] int CompareWords(std::string_view a, std::string_view b) noexcept;

// True when a and b are the same word with letter case ignored ("Sa" and "sa").
[[nodiscard]] inline bool SameWord(std::string_view a, std::string_view b) noexcept
{
    // Most repeats have the same spelling, which one memcmp settles.
    return a.size() == b.size() && (a == b || CompareWords(a, b) == 0);
}

} // namespace halvane
