#pragma once

#include <cstddef>

namespace halvane {

// Asks for the cache lines of [begin, begin + bytes) at once, so that their misses overlap
// instead of coming one after another as the reads reach them. Only a hint: it changes no
// result, and does nothing where the compiler has no way to give it.
inline void Prefetch([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t bytes = 1) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::size_t kLine = 64;
    const auto* const first = static_cast<const char*>(begin);
    for (std::size_t offset = 0; offset < bytes; offset += kLine) {
        __builtin_prefetch(first + offset);
    }
#endif
}

} // namespace halvane
