#pragma once

// Makes this test program's operator new fail on purpose, to see what a class leaves behind
// when memory runs out at each allocation in turn, and counts allocations meanwhile.

namespace halvane::testing {

// While it lives, allocation number failAt (1-based, from its start) and every later one throw
// std::bad_alloc; with failAt 0 none fails. Allocations are counted either way.
class AllocationFault {
public:
    explicit AllocationFault(long failAt = 0);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // Allocations asked for since it was made, failed ones included.
    [[nodiscard]] long Allocations() const;
};

} // namespace halvane::testing
