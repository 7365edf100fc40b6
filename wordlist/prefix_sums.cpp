#include "wordlist/prefix_sums.h"

namespace halvane {

void PrefixSums::Increment(std::size_t index) noexcept
{
    for (std::size_t i = index + 1; i < m_tree.size(); i += i & (0 - i)) {
        ++m_tree[i];
    }
}

std::size_t PrefixSums::SumBefore(std::size_t index) const noexcept
{
    std::size_t sum = 0;
    for (std::size_t i = index; i > 0; i -= i & (0 - i)) {
        sum += m_tree[i];
    }
    return sum;
}

PrefixSums::Location PrefixSums::Locate(std::size_t n) const noexcept
{
    // Walk down from the highest power of two, taking every step whose total stays at or below n.
    std::size_t position = 0;
    std::size_t remaining = n;
    for (std::size_t step = m_highBit; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next < m_tree.size() && m_tree[next] <= remaining) {
            position = next;
            remaining -= m_tree[next];
        }
    }
    return {position, remaining};
}

} // namespace halvane
