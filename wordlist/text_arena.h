#pragma once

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
    static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

    // Copies text in and returns where it lies. Throws std::length_error past kChunkSize.
    std::uint64_t Store(std::string_view text);

    [[nodiscard]] std::string_view View(std::uint64_t offset, std::size_t size) const noexcept
    {
        return {m_chunks[offset / kChunkSize].get() + offset % kChunkSize, size};
    }

    void Clear() noexcept;

private:
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_usedInLast = kChunkSize; // no chunk yet: the first Store() makes one
};

} // namespace halvane
