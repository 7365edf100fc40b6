/*
 * Orders words by their first differing byte after folding A-Z, without consulting the locale.
 */
#include "wordlist/word_order.h"

#include <algorithm>

namespace halvane {
namespace {

constexpr unsigned char Fold(char c) noexcept
{
    // Where char is signed, bytes from 0x80 up would otherwise compare as negative.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

} // namespace

int CompareWords(std::string_view a, std::string_view b) noexcept
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // No difference in the shared part: the shorter word comes first, "sa" before "sab".
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace halvane
