#pragma once

#include "wordgen/random_source.h"
#include "wordgen/word.h"
#include "wordlist/insert_observer.h"
#include "wordlist/word_blocks.h"
#include "wordlist/word_check.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace halvane {

// Thrown when the list is at its capacity and a new word arrives.
class ListFullError : public std::runtime_error {
public:
    ListFullError()
        : std::runtime_error("Unable to insert a line")
    {
    }
};

// The words made so far: sorted in the order of CompareWords and free of repeats with letter
// case ignored ("Sa" and "sa" are the same word; whichever came first stays). A word holds
// only ASCII letters and hyphens. A moved-from list is empty.
class WordList {
public:
    // No limit of the list's own; a window sets the rows its view can show.
    static constexpr std::size_t kDefaultCapacity = std::numeric_limits<std::size_t>::max();
    // Words one batch makes; repeats are dropped and not made up for.
    static constexpr int kBatchAttempts = 100;
    // Longest word the list takes; the makers' longest has 63 characters.
    static constexpr std::size_t kMaxWordLength = kLongestWord;
    static_assert(kMaxWordLength <= TextArena::kMaxSize);

    using const_iterator = detail::WordBlocks::const_iterator;

    explicit WordList(std::size_t capacity = kDefaultCapacity)
        : m_capacity(capacity)
    {
    }

    [[nodiscard]] std::size_t Count() const noexcept { return m_words.Count(); }
    [[nodiscard]] bool Empty() const noexcept { return Count() == 0; }

    // Most words the list takes; past it, Add() throws ListFullError.
    [[nodiscard]] std::size_t Capacity() const noexcept { return m_capacity; }
    void SetCapacity(std::size_t capacity) noexcept { m_capacity = capacity; }

    // True when an entry equals word with letter case ignored (whole words, not prefixes).
    // A word with characters other than letters and hyphens is never contained.
    [[nodiscard]] bool Contains(std::string_view word) const;

    // Inserts word at its sorted place and returns true; returns false, changing nothing, when
    // the list already contains it. Throws ListFullError when the list is at its capacity, and
    // std::invalid_argument for an empty word, a character other than a letter or a hyphen, or
    // a word longer than kMaxWordLength. Throws std::bad_alloc before the observer hears
    // anything, leaving the list as it was.
    bool Add(std::string_view word, InsertObserver* observer = nullptr);

    // Removes every word; allocates nothing.
    void Clear() noexcept { m_words.Clear(); }

    // Makes exactly kBatchAttempts words and adds those not yet contained. Returns how many were
    // added. When the list fills up, ListFullError leaves the batch at that attempt, and the
    // words added before it stay.
    std::size_t AddBatch(WordMaker maker, RandomSource& source, InsertObserver* observer = nullptr);
    std::size_t AddBatch(const std::function<Word()>& makeWord, InsertObserver* observer = nullptr);

    // The word at row (0 … Count()-1) in list order, valid until Clear().
    // Throws std::out_of_range past the end.
    [[nodiscard]] std::string_view At(std::size_t row) const;

    // Writes the list, one word per line ended by CR LF, replacing the file atomically.
    // Throws SaveError ("Cannot create file <path>" or "Stream write error"); on failure an
    // existing file keeps its old content.
    void SaveToFile(const std::filesystem::path& path) const;

    [[nodiscard]] const_iterator begin() const noexcept { return m_words.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return m_words.end(); }

private:
    detail::WordBlocks m_words;
    std::size_t m_capacity;
};

} // namespace halvane
