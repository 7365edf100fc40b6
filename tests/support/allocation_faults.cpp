/*
 * Replaces the global operator new and delete with malloc-backed ones that can fail at a chosen
 * allocation. Constructing an AllocationFault restarts the count and arms it, CountAllocation then
 * runs before memory is requested, and destruction disarms it. Since this state is global, two
 * such objects must not overlap.
 */
#include "tests/support/allocation_faults.h"

#include <cstdlib>
#include <new>

namespace {

// One test thread arms it at a time; gtest's own threads allocate nothing meanwhile.
bool g_armed = false;
long g_failAt = 0;
long g_allocations = 0;

} // namespace

namespace halvane::testing {

AllocationFault::AllocationFault(long failAt)
{
    g_failAt = failAt;
    g_allocations = 0;
    g_armed = true;
}

AllocationFault::~AllocationFault()
{
    g_armed = false;
}

// Includes refused allocations, since the count rises before the throw.
long AllocationFault::Allocations() const
{
    return g_allocations;
}

} // namespace halvane::testing

namespace {

void CountAllocation()
{
    if (g_armed) {
        ++g_allocations;
        // With failAt 3, two allocations succeed and all later ones throw; zero or less only
        // counts.
        if (g_failAt > 0 && g_allocations >= g_failAt) {
            throw std::bad_alloc();
        }
    }
}

} // namespace

void* operator new(std::size_t size)
{
    CountAllocation();
    // malloc(0) may return null, which would look like exhaustion.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// Large tables are aligned to the system's large pages.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    CountAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment: 100 at 64 becomes 128.
    if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block, std::align_val_t /*alignment*/) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    std::free(block);
}

void* operator new[](std::size_t size)
{
    // Delegating counts an array once.
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept
{
    std::free(block);
}
