#include "memory/large_pages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace halvane {
namespace {

// The system hands out a large page only where the addresses are aligned to one.
constexpr std::align_val_t kLargePageAlignment{kLargePage};

} // namespace

void* AllocateLargePage()
{
    // From operator new, so that the tests that make allocation fail reach it too.
    void* const block = ::operator new(kLargePage, kLargePageAlignment);
#ifdef __linux__
    // Only advice: where large pages are off, the block works the same in small ones.
    madvise(block, kLargePage, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLargePage(void* block) noexcept
{
    ::operator delete(block, kLargePageAlignment);
}

} // namespace halvane
