#pragma once

#include <cstddef>
#include <cstring>

namespace halvane {

// Copies size bytes between places that do not overlap, in pieces of fixed sizes that compile
// to plain loads and stores: for words, a few dozen bytes at most, far cheaper than a call to
// memcpy with a size known only when it runs.
inline void CopyShort(char* to, const char* from, std::size_t size) noexcept
{
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(to + at, from + at, 8);
        }
        std::memcpy(to + size - 8, from + size - 8, 8); // the last eight, overlapping the others
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

} // namespace halvane
