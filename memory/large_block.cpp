#include "memory/large_block.h"

#include "memory/large_pages.h"

#include <algorithm>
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
// Only advice: where large pages are off, the block works the same in small ones.
void AdviseLargePages(void* block, std::size_t bytes) noexcept
{
    if (bytes >= kLargePage) {
        madvise(block, bytes, MADV_HUGEPAGE);
    }
}
#endif

// Resizes block (nullptr when empty) from `from` to `to` bytes, both above zero for a block
// already there; returns the block, or nullptr when the memory cannot be had.
void* Remap(void* block, std::size_t from, std::size_t to) noexcept
{
#ifdef __linux__
    // Anonymous pages come zeroed; remapping keeps the pages there and adds fresh ones.
    void* const mapped = block == nullptr
        ? mmap(nullptr, to, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
        : mremap(block, from, to, MREMAP_MAYMOVE);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    // The last page's bytes past a smaller size are still there: only whole pages come fresh.
    if (block != nullptr && to > from) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t pageEnd = (from + page - 1) / page * page;
        std::memset(static_cast<char*>(mapped) + from, 0, std::min(to, pageEnd) - from);
    }
    AdviseLargePages(mapped, to);
    return mapped;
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
