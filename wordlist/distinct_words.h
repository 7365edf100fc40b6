#pragma once

#include "wordlist/text_arena.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// The distinct words among many, letter case ignored, each in the spelling seen first: what a
// word list would hold after the same words, without keeping them sorted on the way. Memory
// grows with the words kept, not with the words seen. Words hold only ASCII letters and hyphens.
class DistinctWords {
public:
    // Adds each word unless an earlier one equals it with letter case ignored. Throws
    // std::invalid_argument for a word that is empty, longer than TextArena::kMaxSize or holds
    // another character, std::length_error past 2^32 - 1 distinct words, and std::bad_alloc;
    // the words before the failing one stay.
    void Add(std::span<const std::string> words);

    [[nodiscard]] std::size_t Count() const noexcept { return m_words.size(); }

    // Sorts the words into list order (CompareWords) and hands each to visit in that order.
    // Leaves the set empty.
    void TakeInListOrder(const std::function<void(std::string_view)>& visit);

private:
    using Hash = std::uint64_t;

    static Hash HashOf(std::string_view word) noexcept;
    [[nodiscard]] std::size_t SlotOf(Hash hash) const noexcept
    {
        return static_cast<std::size_t>(hash >> m_shift);
    }
    void AddOne(std::string_view word, Hash hash);
    void Grow();

    TextArena m_text;
    std::vector<TextArena::Ref> m_words; // in the order first seen
    std::vector<std::uint32_t> m_slots;  // 1 + an index into m_words; 0 marks a free slot
    unsigned m_shift = 64;
};

} // namespace halvane
