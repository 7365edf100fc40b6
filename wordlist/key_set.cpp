/*
 * Insert makes room through Reserve before it probes, and Reserve enlarges the table through
 * Rehash, which sets the mask and shift that later probes rely on.
 */
#include "wordlist/key_set.h"

#include <stdexcept>
#include <utility>

namespace halvane {
namespace {

constexpr unsigned kFirstBits = 10;

} // namespace

bool KeySet::Insert(Key key)
{
    if (key == 0) {
        throw std::invalid_argument("KeySet: 0 marks a free slot and cannot be a key");
    }
    // Comes before SlotOf, as a rehash changes the shift and so the key's slot.
    Reserve(m_count + 1);
    std::size_t slot = SlotOf(key);
    for (; m_slots[slot] != 0; slot = (slot + 1) & m_mask) {
        if (m_slots[slot] == key) {
            return false;
        }
    }
    m_slots[slot] = key;
    ++m_count;
    return true;
}

void KeySet::Reserve(std::size_t count)
{
    unsigned bits = m_slots.empty() ? kFirstBits : 64 - m_shift;
    // 1024 slots take 512 keys; a count of 513 raises bits to 11. The free half ends every probe.
    while (count > (std::size_t{1} << bits) / 2) {
        ++bits;
    }
    if (m_slots.empty() || bits > 64 - m_shift) {
        Rehash(bits);
    }
}

void KeySet::Rehash(unsigned bits)
{
    // The new table is allocated before m_slots changes, so a failure keeps the old set.
    const std::vector<Key> previous = std::exchange(m_slots, std::vector<Key>(std::size_t{1} << bits, 0));
    m_mask = m_slots.size() - 1;
    m_shift = 64 - bits;
    for (const Key key : previous) {
        if (key != 0) {
            std::size_t slot = SlotOf(key);
            while (m_slots[slot] != 0) {
                slot = (slot + 1) & m_mask;
            }
            m_slots[slot] = key;
        }
    }
}

void KeySet::Clear() noexcept
{
    m_slots = {};
    m_mask = 0;
    m_shift = 64;
    m_count = 0;
}

} // namespace halvane
