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

} // namespace halvane
