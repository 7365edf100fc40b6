#pragma once

#include "memory/large_chunks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane {

// Append-only storage for many short texts, in large chunks: storing one costs no allocation
// of its own, and a stored text never moves until Clear(). A moved-from arena is empty and
// takes new texts.
class TextArena {
public:
    // Where a stored text lies, its offset and length in one integer.
    using Ref = std::uint64_t;

    static constexpr std::size_t kChunkSize = LargeChunks<char>::kChunkElements;
    static constexpr std::size_t kMaxSize = 0xFFFF;

    // Copies text in and returns where it lies. Throws std::length_error past kMaxSize, and
    // std::bad_alloc, storing nothing, when a new chunk cannot be had.
    Ref Store(std::string_view text);

    // The text stored at ref, valid until Clear().
    [[nodiscard]] std::string_view View(Ref ref) const noexcept
    {
        const std::size_t size = ref & kMaxSize;
        if (size == 0) {
            return {}; // an empty text may lie where no chunk is
        }
        return {m_chunks.At(static_cast<std::size_t>(ref >> kSizeBits)), size};
    }

    // Frees every chunk; allocates nothing.
    void Clear() noexcept { m_chunks.Clear(); }

private:
    static constexpr unsigned kSizeBits = 16;

    LargeChunks<char> m_chunks;
};

} // namespace halvane
