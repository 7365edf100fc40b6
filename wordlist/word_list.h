#pragma once

#include "wordlist/key_set.h"
#include "wordlist/prefix_sums.h"
#include "wordlist/text_arena.h"
#include "wordgen/random_source.h"
#include "wordgen/word.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// Thrown when the list is at its capacity and a new word arrives.
class ListFullError : public std::runtime_error {
public:
    ListFullError()
        : std::runtime_error("Unable to insert a line")
    {
    }
};

// Told about every word a batch inserts, so that a view can follow the list row by row.
class InsertObserver {
public:
    virtual ~InsertObserver() = default;
    virtual void BeforeInsert(std::size_t row) = 0;
    virtual void AfterInsert(std::size_t row) = 0;

protected:
    InsertObserver() = default;
    InsertObserver(const InsertObserver&) = default;
    InsertObserver& operator=(const InsertObserver&) = default;
};

// The words made so far: sorted in the order of CompareWords and free of repeats with letter
// case ignored ("Sa" and "sa" are the same word; whichever came first stays). A word holds
// only ASCII letters and hyphens.
//
// Words live in sorted blocks of at most 256 entries, so an insert moves a few thousand bytes
// rather than half the list, and reading a row by index walks a tree of the blocks' sizes. An
// entry holds the word's first twelve letters packed into an integer, which settles nearly
// every comparison without reading the text; every sixteenth key of a block is copied into a
// small fence at its head, so that a search reads the fence and one stretch of sixteen entries
// instead of bisecting the whole block through cold memory. A set of the keys beside the
// blocks answers most repeats with one read: a word of up to twelve characters is wholly in its
// key, and a key the set lacks is a new word.
class WordList {
public:
    // Rows a list view can index: its row numbers are int.
    static constexpr std::size_t kDefaultCapacity = std::numeric_limits<int>::max();
    // Words one batch makes; repeats are dropped and not made up for.
    static constexpr int kBatchAttempts = 100;
    // Longest word the list takes; the makers' longest has 63 characters.
    static constexpr std::size_t kMaxWordLength = 0xFFFF;

    class const_iterator;

    explicit WordList(std::size_t capacity = kDefaultCapacity);
    ~WordList();
    WordList(WordList&&) noexcept;
    WordList& operator=(WordList&&) noexcept;
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    [[nodiscard]] std::size_t Count() const noexcept { return m_count; }
    [[nodiscard]] bool Empty() const noexcept { return m_count == 0; }

    // Most words the list takes; past it, Add() throws ListFullError.
    [[nodiscard]] std::size_t Capacity() const noexcept { return m_capacity; }
    void SetCapacity(std::size_t capacity) noexcept { m_capacity = capacity; }

    // True when an entry equals word with letter case ignored (whole words, not prefixes).
    // A word with characters other than letters and hyphens is never contained.
    [[nodiscard]] bool Contains(std::string_view word) const;

    // Inserts word at its sorted place and returns true; returns false, changing nothing, when
    // the list already contains it. Throws ListFullError when the list is at its capacity, and
    // std::invalid_argument for an empty word, a character other than a letter or a hyphen, or
    // a word longer than kMaxWordLength.
    bool Add(std::string_view word, InsertObserver* observer = nullptr);

    void Clear() noexcept;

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

    [[nodiscard]] const_iterator begin() const noexcept;
    [[nodiscard]] const_iterator end() const noexcept;

private:
    // A word's first twelve characters, five bits each in list order (end 0, "-" 1, letters
    // 2-27), so that integer order is word order for them.
    using Key = std::uint64_t;

    struct Entry {
        Key key;
        std::uint64_t where; // arena offset << 16 | length
    };

    struct Block;

    struct Place {
        std::size_t block;
        std::size_t offset;
    };

    // A word to look for, with its key worked out once; valid is false for a word with
    // characters no list word has.
    struct Probe {
        std::string_view text;
        Key key = 0;
        bool valid = true;
    };
    static Probe ProbeFor(std::string_view word);
    // The probe's key in m_keys: a word longer than twelve characters is told apart from its
    // first twelve, so a short word's key names that word alone.
    [[nodiscard]] static KeySet::Key KnownKeyOf(const Probe& probe) noexcept;
    [[nodiscard]] static bool WhollyInKey(const Probe& probe) noexcept;

    [[nodiscard]] std::string_view TextOf(const Entry& entry) const noexcept;
    [[nodiscard]] int Compare(const Entry& entry, const Probe& probe) const noexcept;
    // The first entry of the sorted run [first, last) that is not before the probe.
    [[nodiscard]] const Entry* FirstNotBefore(
        const Entry* first, const Entry* last, const Probe& probe) const noexcept;
    // The index of the block that holds the word or its place; the number of blocks when it
    // goes past the last one.
    [[nodiscard]] std::size_t BlockFor(const Probe& probe) const;
    // Where in block `index` the word is, or where it would go.
    [[nodiscard]] Place FindIn(std::size_t index, const Probe& probe) const;
    [[nodiscard]] bool Holds(const Place& place, const Probe& probe) const;
    [[nodiscard]] std::size_t BlockSize(std::size_t block) const noexcept { return m_blockSizes[block]; }
    void Split(std::size_t index);
    // Copies the block's last entry and key into m_lastEntry and m_lastKeys.
    void SetLast(std::size_t index) noexcept;
    void RecountRows();

    std::vector<std::unique_ptr<Block>> m_blocks; // each sorted and non-empty, in list order
    std::vector<Entry> m_lastEntry;               // each block's last entry, to pick the block
    std::vector<Key> m_lastKeys;                  // their keys alone: half the bytes to bisect
    std::vector<std::size_t> m_blockSizes;        // kept beside the blocks, to recount quickly
    PrefixSums m_rowsBefore;                      // running totals of m_blockSizes
    KeySet m_keys;                                // KnownKeyOf every word in the list
    TextArena m_text;
    std::size_t m_count = 0;
    std::size_t m_capacity;
};

class WordList::const_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;

    reference operator*() const;
    const_iterator& operator++()
    {
        if (++m_offset == m_list->BlockSize(m_block)) {
            ++m_block;
            m_offset = 0;
        }
        return *this;
    }
    const_iterator operator++(int)
    {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b)
    {
        return a.m_block == b.m_block && a.m_offset == b.m_offset;
    }

private:
    friend class WordList;
    const_iterator(const WordList* list, std::size_t block)
        : m_list(list)
        , m_block(block)
    {
    }

    const WordList* m_list = nullptr;
    std::size_t m_block = 0;
    std::size_t m_offset = 0;
};

} // namespace halvane
