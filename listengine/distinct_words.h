#pragma once

#include "listengine/padded_words.h"
#include "memory/large_block.h"
#include "wordgen/random_source.h"
#include "wordgen/word_lines.h"
#include "wordlist/word_check.h"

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
    static constexpr std::size_t kMaxSize = kLongestWord;
    static_assert(kMaxSize <= PaddedWords::kMaxSize);

    // Words gathered, checked and hashed, to be added together: the part of adding that needs
    // no set, so that one thread can gather a batch while another adds the one before. Each
    // word is kept as the set's store keeps it, so that adding compares and copies whole units,
    // with its hash beside it.
    class Batch {
    public:
        // Forgets the words; keeps the memory for the next ones.
        void Clear() noexcept;
        // Checks the word, hashes it and keeps a copy. Throws std::invalid_argument for a word
        // that is empty, longer than kMaxSize or holds another character, and std::bad_alloc;
        // either way the word is left out.
        void Append(std::string_view word);
        // Makes count words with write (a style's units writer) from source and keeps them,
        // hashed. Made words are words by their makers' making, so none is checked. Throws what
        // making throws and std::bad_alloc; the words taken before stay.
        void AppendMade(UnitsWriter write, RandomSource& source, std::size_t count);
        [[nodiscard]] std::size_t Count() const noexcept { return m_count; }

    private:
        friend class DistinctWords;
        using Unit = PaddedWords::Unit;

        [[nodiscard]] Unit* Units() const noexcept { return static_cast<Unit*>(m_units.Data()); }
        [[nodiscard]] std::size_t UnitRoom() const noexcept { return m_units.Bytes() / sizeof(Unit); }
        // Room for this many units after the units used.
        void ReserveUnits(std::size_t units);
        // Room for this many words after the words taken.
        void ReserveWords(std::size_t words);
        // Takes the made words written after the units used, `words` of them, up to end.
        void TakeMade(std::size_t words, const Unit* end);

        // The words as stored, one after another, then room; a block of its own, so that its
        // memory goes back to the system with the batch.
        LargeBlock m_units;
        std::size_t m_used = 0; // units taken
        struct Word {
            std::size_t start; // the unit it starts at
            std::uint64_t hash;
        };
        std::vector<Word> m_words; // the first m_count taken, the rest room
        std::size_t m_count = 0;
    };

    // Adds each word unless an earlier one equals it with letter case ignored. Throws
    // std::invalid_argument for a word that is empty, longer than kMaxSize or holds another
    // character, std::length_error when the words kept fill 32 GB, and std::bad_alloc; the
    // words before the failing one stay.
    void Add(std::span<const std::string> words);
    // The same for a batch, whose words are all words.
    void Add(const Batch& batch);

    [[nodiscard]] std::size_t Count() const noexcept { return m_count; }

    // Sorts the words into list order (CompareWords) and hands each to visit in that order.
    // Leaves the set empty. Large sets are sorted on two threads.
    void TakeInListOrder(const std::function<void(std::string_view)>& visit);

private:
    using Hash = std::uint64_t;
    using Place = PaddedWords::Place;
    static constexpr std::uint32_t kFirstPlaceMask = 0xFFFF;

    [[nodiscard]] std::size_t SlotOf(Hash hash) const noexcept
    {
        return static_cast<std::size_t>(hash >> m_shift);
    }
    // Adds count words already checked and hashed, the i-th being word(i) (see distinct_words.cpp).
    template <class WordAt> void AddChecked(std::size_t count, const WordAt& word);
    template <class Word> void AddOne(const Word& word);
    void Grow();
    // A slot holds 1 + a word's place in its low bits, as many as the places need, and bits of
    // the word's hash above them, so that a probe seldom reads a word that is another.
    [[nodiscard]] std::uint32_t SlotValue(Hash hash, Place place) const noexcept
    {
        return (static_cast<std::uint32_t>(hash) & ~m_placeMask) | (place + 1);
    }
    [[nodiscard]] bool MayHold(std::uint32_t slot, Hash hash) const noexcept
    {
        return ((slot ^ static_cast<std::uint32_t>(hash)) & ~m_placeMask) == 0;
    }
    [[nodiscard]] Place PlaceIn(std::uint32_t slot) const noexcept { return (slot & m_placeMask) - 1; }
    // Gives places more of each slot's bits, so that 1 + place fits.
    void WidenPlaces(std::uint64_t place);
    [[nodiscard]] std::uint32_t* Slots() const noexcept
    {
        return static_cast<std::uint32_t*>(m_table.Data());
    }
    [[nodiscard]] std::size_t SlotCount() const noexcept { return m_table.Bytes() / sizeof(std::uint32_t); }

    PaddedWords m_words;
    std::size_t m_count = 0;
    Batch m_outside;    // words given from outside, on their way in
    LargeBlock m_table; // the slots: 1 + a word's place; 0 marks a free slot
    unsigned m_shift = 64;
    std::uint32_t m_placeMask = kFirstPlaceMask;
};

} // namespace halvane
