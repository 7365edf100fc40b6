#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace halvane {

// A word's first twelve characters, five bits each in list order (end 0, "-" 1, letters 2-27),
// so that comparing two keys compares those characters as CompareWords would. Equal keys of
// words longer than twelve characters leave the rest to their text.
using WordKey = std::uint64_t;
inline constexpr std::size_t kWordKeyChars = 12;

namespace detail {
// Each character's five-bit code in list order, 0 for one that no word holds.
inline constexpr auto kWordCharCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    codes['-'] = 1;
    for (std::size_t letter = 0; letter < 26; ++letter) {
        codes['a' + letter] = static_cast<std::uint8_t>(letter + 2);
        codes['A' + letter] = static_cast<std::uint8_t>(letter + 2);
    }
    return codes;
}();
} // namespace detail

// A character's five-bit code in list order, 0 for one that no word holds, as keys hold it.
[[nodiscard]] constexpr WordKey WordCharCode(char c) noexcept
{
    return detail::kWordCharCodes[static_cast<unsigned char>(c)];
}

// The key of word, or nothing when it holds a character other than an ASCII letter or a hyphen.
[[nodiscard]] constexpr std::optional<WordKey> KeyOf(std::string_view word) noexcept
{
    WordKey key = 0;
    bool valid = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const WordKey code = WordCharCode(word[i]);
        valid = valid && code != 0;
        if (i < kWordKeyChars) {
            key |= code << (5U * (kWordKeyChars - 1 - i));
        }
    }
    return valid ? std::optional<WordKey>(key) : std::nullopt;
}

} // namespace halvane
