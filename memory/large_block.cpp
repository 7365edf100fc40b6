#include "memory/large_block.h"

#include "memory/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace halvane {
namespace {

#ifdef __linux__
std::size_t PageSize() noexcept
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t RoundUp(std::size_t bytes, std::size_t to) noexcept
{
    return (bytes + to - 1) / to * to;
}

// Fresh zeroed memory; a block of a large page or more starts on one and is advised to use
// them, since the system hands out large pages only at aligned addresses. Only advice: where
// large pages are off, the block works the same in small ones. nullptr when it cannot be had.
void* MapFresh(std::size_t bytes) noexcept
{
    constexpr int kProtection = PROT_READ | PROT_WRITE;
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (bytes < kLargePage) {
        void* const mapped = mmap(nullptr, bytes, kProtection, kFlags, -1, 0);
        return mapped == MAP_FAILED ? nullptr : mapped;
    }
    // Mapped a large page longer, then trimmed to the aligned part.
    if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePage) {
        return nullptr;
    }
    const std::size_t used = RoundUp(bytes, PageSize());
    void* const mapped = mmap(nullptr, used + kLargePage, kProtection, kFlags, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    char* const raw = static_cast<char*>(mapped);
    char* const aligned
        = raw + (kLargePage - reinterpret_cast<std::uintptr_t>(raw) % kLargePage) % kLargePage;
    if (aligned != raw) {
        munmap(raw, static_cast<std::size_t>(aligned - raw));
    }
    if (const std::size_t after = static_cast<std::size_t>(raw + used + kLargePage - (aligned + used));
        after > 0) {
        munmap(aligned + used, after);
    }
    madvise(aligned, used, MADV_HUGEPAGE);
    return aligned;
}
#endif

// Resizes block (nullptr when empty) from `from` to `to` bytes, both above zero for a block
// already there; returns the block, or nullptr when the memory cannot be had.
void* Remap(void* block, std::size_t from, std::size_t to) noexcept
{
#ifdef __linux__
    if (block == nullptr) {
        return MapFresh(to);
    }
    if (to < from) {
        void* const kept = mremap(block, from, to, 0);
        return kept == MAP_FAILED ? nullptr : kept;
    }
    // Grown into fresh memory of the new size, the old pages moved over its start rather than
    // copied: the move keeps their large pages, as both blocks start on one.
    void* const grown = MapFresh(to);
    if (grown == nullptr) {
        return nullptr;
    }
    if (mremap(block, from, from, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
        munmap(grown, to);
        return nullptr;
    }
    // The last page's bytes past the old size came along with it: only whole pages are fresh.
    const std::size_t pageEnd = RoundUp(from, PageSize());
    std::memset(static_cast<char*>(grown) + from, 0, std::min(to, pageEnd) - from);
    return grown;
#else
    void* const resized = std::realloc(block, to);
    if (resized != nullptr && to > from) {
        std::memset(static_cast<char*>(resized) + from, 0, to - from);
    }
    return resized;
#endif
}

void Unmap(void* block, [[maybe_unused]] std::size_t bytes) noexcept
{
    if (block == nullptr) {
        return;
    }
#ifdef __linux__
    munmap(block, bytes);
#else
    std::free(block);
#endif
}

} // namespace

LargeBlock::LargeBlock(std::size_t bytes)
{
    Resize(bytes);
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        Unmap(m_data, m_bytes);
        m_data = std::exchange(other.m_data, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

LargeBlock::~LargeBlock()
{
    Unmap(m_data, m_bytes);
}

void LargeBlock::Resize(std::size_t bytes)
{
    if (bytes == m_bytes) {
        return;
    }
    if (bytes == 0) {
        Unmap(std::exchange(m_data, nullptr), std::exchange(m_bytes, 0));
        return;
    }
    void* const resized = Remap(m_data, m_bytes, bytes);
    if (resized == nullptr) {
        throw std::bad_alloc();
    }
    m_data = resized;
    m_bytes = bytes;
}

} // namespace halvane
