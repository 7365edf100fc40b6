#include "wordlist/prefix_sums.h"

namespace halvane {

void PrefixSums::Assign(const std::vector<std::size_t>& counts)
{
    m_tree.assign(counts.size() + 1, 0);
    for (std::size_t i = 1; i <= counts.size(); ++i) {
        m_tree[i] += counts[i - 1];
        const std::size_t parent = i + (i & (0 - i));
        if (parent <= counts.size()) {
            m_tree[parent] += m_tree[i];
        }
    }
    m_highBit = 1;
    while (m_highBit * 2 <= counts.size()) {
        m_highBit *= 2;
    }
}

void PrefixSums::Increment(std::size_t index)
{
    for (std::size_t i = index + 1; i < m_tree.size(); i += i & (0 - i)) {
        ++m_tree[i];
    }
}

std::size_t PrefixSums::SumBefore(std::size_t index) const
{
    std::size_t sum = 0;
    for (std::size_t i = index; i > 0; i -= i & (0 - i)) {
        sum += m_tree[i];
    }
    return sum;
}

PrefixSums::Location PrefixSums::Locate(std::size_t n) const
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
