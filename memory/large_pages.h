#pragma once

#include <cstddef>
#include <new>

namespace halvane {

// Memory for stores that are read all over comes in chunks of one large page, asked of the
// system as such where it has them, so that reading it at random costs far fewer
// address-translation misses, and touching it first far fewer page faults.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// One large page's bytes, uninitialised. Throws std::bad_alloc when the memory cannot be had.
[[nodiscard]] void* AllocateLargePage();
// Frees what AllocateLargePage returned.
void FreeLargePage(void* block) noexcept;

} // namespace halvane
