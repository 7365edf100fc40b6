#pragma once

#include "listengine/padded_words.h"
#include "memory/large_block.h"
#include "wordgen/random_source.h"
#include "wordgen/word_lines.h"
#include "wordlist/word_check.h"
#include "wordlist/word_key.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace halvane {

// The distinct words among many, letter case ignored, each in the spelling seen first: what a
// word list would hold after the same words, without keeping them sorted on the way. Words
// hold only ASCII letters and hyphens.
//
// Made words repeat almost only when short, so words of up to twelve characters are told
// apart at once by their keys, which hold them whole, in a table small enough to stay in the
// cache. Longer words are kept as they come, and their rare repeats are left out when the
// words are sorted. Memory grows with the words kept and the long words seen.
class DistinctWords {
public:
    static constexpr std::size_t kMaxSize = kLongestWord;
    static_assert(kMaxSize <= PaddedWords::kMaxSize);

    // Words gathered and checked, to be added together: the part of adding that needs no set,
    // so that one thread can gather a batch while another adds the one before. Each word is
    // laid out as the set's store keeps it, so that adding copies whole units.
    class Batch {
    public:
        // Forgets the words; keeps the memory for the next ones.
        void Clear() noexcept;
        // Checks the word and keeps a copy. Throws std::invalid_argument for a word that is
        // empty, longer than kMaxSize or holds another character, and std::bad_alloc; either
        // way the word is left out.
        void Append(std::string_view word);
        // Makes count words with write (a style's units writer) from source and keeps them.
        // Made words are words by their makers' making, so none is checked. Throws what making
        // throws and std::bad_alloc; the words taken before stay.
        void AppendMade(UnitsWriter write, RandomSource& source, std::size_t count);
        [[nodiscard]] std::size_t Count() const noexcept { return m_count; }

    private:
        friend class DistinctWords;
        using Unit = PaddedWords::Unit;

        [[nodiscard]] Unit* Units() const noexcept { return static_cast<Unit*>(m_units.Data()); }
        [[nodiscard]] std::size_t UnitRoom() const noexcept { return m_units.Bytes() / sizeof(Unit); }
        // Room for this many units after the units used.
        void ReserveUnits(std::size_t units);

        // The words as stored, one after another, then room; a block of its own, so that its
        // memory goes back to the system with the batch.
        LargeBlock m_units;
        std::size_t m_used = 0; // units taken
        std::size_t m_count = 0;
    };

    // Adds each word unless an earlier one equals it with letter case ignored. Throws
    // std::invalid_argument for a word that is empty, longer than kMaxSize or holds another
    // character, std::length_error when the words kept fill 32 GB, and std::bad_alloc; the
    // words before the failing one stay.
    void Add(std::span<const std::string> words);
    // The same for a batch, whose words are all words.
    void Add(const Batch& batch);

    // Sorts the words into list order (CompareWords) and hands each to visit in that order.
    // Leaves the set empty. Large sets are sorted on two threads.
    void TakeInListOrder(const std::function<void(std::string_view)>& visit);

private:
    using Unit = PaddedWords::Unit;

    // Adds a short word whose key is `key`, unless the table holds it.
    void AddShort(const Unit* units, WordKey key);
    void Grow();
    // A key's first slot: the top bits of its product with an odd number, which depend on
    // every bit of the key.
    [[nodiscard]] static std::size_t SlotIn(WordKey key, unsigned shift) noexcept
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> shift);
    }
    [[nodiscard]] std::size_t SlotOf(WordKey key) const noexcept { return SlotIn(key, m_shift); }
    [[nodiscard]] WordKey* Slots() const noexcept { return static_cast<WordKey*>(m_table.Data()); }
    [[nodiscard]] std::size_t SlotCount() const noexcept { return m_table.Bytes() / sizeof(WordKey); }

    PaddedWords m_words;
    std::size_t m_stored = 0; // words in m_words
    std::size_t m_short = 0;  // keys in the table
    Batch m_outside;          // words given from outside, on their way in
    LargeBlock m_table;       // the short words' keys; 0 marks a free slot
    unsigned m_shift = 64;
};

} // namespace halvane
