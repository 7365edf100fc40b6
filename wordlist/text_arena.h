#pragma once

#include "wordlist/large_pages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace halvane {

// Append-only storage for many short texts, in large chunks: storing one costs no allocation
// of its own, and a stored text never moves until Clear().
class TextArena {
public:
    // Where a stored text lies, its offset and length in one integer.
    using Ref = std::uint64_t;

    static constexpr std::size_t kChunkSize = kLargePage;
    static constexpr std::size_t kMaxSize = 0xFFFF;

    TextArena() = default;
    // A moved-from arena is empty and takes new texts.
    TextArena(TextArena&& other) noexcept;
    TextArena& operator=(TextArena&& other) noexcept;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena() = default;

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
        const std::uint64_t offset = ref >> kSizeBits;
        return {m_chunks[static_cast<std::size_t>(offset / kChunkSize)].get() + offset % kChunkSize, size};
    }

    // Frees every chunk; allocates nothing.
    void Clear() noexcept;

private:
    static constexpr unsigned kSizeBits = 16;

    struct FreeChunk {
        void operator()(char* chunk) const noexcept { FreeLarge(chunk, kChunkSize); }
    };
    using Chunk = std::unique_ptr<char[], FreeChunk>;

    std::vector<Chunk> m_chunks;
    std::size_t m_usedInLast = kChunkSize; // no chunk yet: the first Store() makes one
};

} // namespace halvane
