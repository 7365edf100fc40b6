#pragma once

#include <cstddef>

namespace halvane {

// One block of memory for a large table that can change size keeping what it holds. Where the
// system can remap memory, a resize moves no bytes and takes fresh memory only for the bytes
// it adds, which the system hands out zeroed: a table grows in place, and when it is done,
// another is built in its memory, so that far fewer fresh pages are asked for and zeroed.
class LargeBlock {
public:
    LargeBlock() noexcept = default;
    // A block of bytes, all zero. Throws std::bad_alloc when the memory cannot be had.
    explicit LargeBlock(std::size_t bytes);
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;
    ~LargeBlock();

    [[nodiscard]] void* Data() const noexcept { return m_data; }
    [[nodiscard]] std::size_t Bytes() const noexcept { return m_bytes; }

    // Makes the block `bytes` long, keeping its first bytes up to the smaller size; the bytes
    // added are zero. Throws std::bad_alloc, changing nothing, when the memory cannot be had.
    void Resize(std::size_t bytes);

private:
    void* m_data = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace halvane
