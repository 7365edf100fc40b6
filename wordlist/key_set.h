#pragma once

#include "wordlist/prefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvane {

// A set of non-zero 64-bit keys in one flat table (open addressing, linear probing), so that
// asking for a key reads one or two neighbouring slots: a single cache miss, however large the
// set. The table doubles when it is half full.
class KeySet {
public:
    using Key = std::uint64_t;

    [[nodiscard]] std::size_t Count() const noexcept { return m_count; }

    [[nodiscard]] bool Contains(Key key) const noexcept
    {
        if (key == 0 || m_slots.empty()) {
            return false;
        }
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & m_mask) {
            if (m_slots[slot] == key) {
                return true;
            }
            if (m_slots[slot] == 0) {
                return false;
            }
        }
    }

    // Adds key (which must not be 0); returns false when it was there already. Allocates only
    // when the set holds more keys than Reserve() made room for.
    bool Insert(Key key);

    // Makes room for count keys at once, so that inserting up to that many cannot throw.
    void Reserve(std::size_t count);

    // Asks for the key's slot ahead of Contains() or Insert(), so that its miss overlaps other work.
    void Prefetch(Key key) const noexcept
    {
        if (!m_slots.empty()) {
            halvane::Prefetch(m_slots.data() + SlotOf(key));
        }
    }

    void Clear() noexcept;

private:
    [[nodiscard]] std::size_t SlotOf(Key key) const noexcept
    {
        // Fibonacci hashing: the multiply spreads keys that differ only in their low bits.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> m_shift);
    }
    void Rehash(unsigned bits);

    std::vector<Key> m_slots; // 0 marks a free slot
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};

} // namespace halvane
