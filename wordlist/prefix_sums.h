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

    // Makes room for totals over `size` counts, so that Assign() of up to that many allocates
    // nothing.
    void Reserve(std::size_t size) { m_tree.reserve(size + 1); }

    // Starts over with the counts countAt(0) … countAt(size - 1).
    template <class CountAt> void Assign(std::size_t size, CountAt countAt)
    {
        m_tree.assign(size + 1, 0);
        for (std::size_t i = 1; i <= size; ++i) {
            m_tree[i] += countAt(i - 1);
            const std::size_t parent = i + (i & (0 - i));
            if (parent <= size) {
                m_tree[parent] += m_tree[i];
            }
        }
        m_highBit = 1;
        while (m_highBit * 2 <= size) {
            m_highBit *= 2;
        }
    }

    // Starts over with no counts; allocates nothing.
    void Clear() noexcept
    {
        m_tree.clear();
        m_highBit = 0;
    }

    void Increment(std::size_t index) noexcept;
    // The total of the counts before index.
    [[nodiscard]] std::size_t SumBefore(std::size_t index) const noexcept;
    // Where unit n (0-based) lies; n must be below the total.
    [[nodiscard]] Location Locate(std::size_t n) const noexcept;

private:
    std::vector<std::size_t> m_tree; // 1-based: m_tree[i] sums counts (i - lowbit(i), i]
    std::size_t m_highBit = 0;       // the highest power of two not above the size
};

} // namespace halvane
