#pragma once

#include "wordlist/word_key.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace halvane {

// Longest word a list or a list run keeps; the makers' longest has 63 characters.
inline constexpr std::size_t kLongestWord = 0xFFFF;

// Whether word is one a list keeps: one to kLongestWord ASCII letters and hyphens.
[[nodiscard]] inline bool IsWord(std::string_view word) noexcept
{
    return !word.empty() && word.size() <= kLongestWord && std::all_of(word.begin(), word.end(), [](char c) {
        return detail::kWordCharCodes[static_cast<unsigned char>(c)] != 0;
    });
}

// What a list says of a word that is not one.
[[noreturn]] inline void RefuseWord()
{
    throw std::invalid_argument("a word holds one to 65535 letters and hyphens");
}

} // namespace halvane
