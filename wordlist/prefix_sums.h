#pragma once

#include <cstddef>
#include <vector>

namespace halvane {

// Running totals over a row of counts (a Fenwick tree): changing one count, the total before a
// position, and finding the position that holds the n-th unit all take O(log n).
class PrefixSums {
public:
    struct Location {
        std::size_t index;  // the position holding unit n
        std::size_t offset; // n minus the total before that position
    };

    // Starts over with these counts.
    void Assign(const std::vector<std::size_t>& counts);
    void Increment(std::size_t index);
    // The total of the counts before index.
    [[nodiscard]] std::size_t SumBefore(std::size_t index) const;
    // Where unit n (0-based) lies; n must be below the total.
    [[nodiscard]] Location Locate(std::size_t n) const;

private:
    std::vector<std::size_t> m_tree; // 1-based: m_tree[i] sums counts (i - lowbit(i), i]
    std::size_t m_highBit = 0;       // the highest power of two not above the size
};

} // namespace halvane
