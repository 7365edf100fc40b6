#pragma once

#include <cstddef>
#include <new>

namespace halvane {

// Memory for large tables that are read all over: a block of kLargePage bytes or more is asked of
// the system in large pages where it has them, so that reading it at random costs far fewer
// address-translation misses, and touching it first far fewer page faults. Smaller blocks come
// from operator new.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Throws std::bad_alloc when the memory cannot be had. The bytes are uninitialised.
[[nodiscard]] void* AllocateLarge(std::size_t bytes);
// Frees what AllocateLarge(bytes) returned, given the same bytes.
void FreeLarge(void* block, std::size_t bytes) noexcept;

// An allocator for containers of such tables.
template <class T> struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U> explicit LargePageAllocator(const LargePageAllocator<U>& /*other*/) noexcept { }

    [[nodiscard]] T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateLarge(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreeLarge(block, count * sizeof(T)); }

    template <class U> bool operator==(const LargePageAllocator<U>& /*other*/) const noexcept { return true; }
};

} // namespace halvane
