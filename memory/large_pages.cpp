#include "memory/large_pages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace halvane {
namespace {

// The system hands out a large page only where the addresses are aligned to one, hence a block
// aligned to a large page.
constexpr std::align_val_t kLargePageAlignment{kLargePage};

} // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargePage) {
        return ::operator new(bytes);
    }
    void* const block = ::operator new(bytes, kLargePageAlignment);
#ifdef __linux__
    // Only advice: where large pages are off, the block works the same in small ones.
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLarge(void* block, std::size_t bytes) noexcept
{
    if (bytes < kLargePage) {
        ::operator delete(block);
    } else {
        ::operator delete(block, kLargePageAlignment);
    }
}

} // namespace halvane
