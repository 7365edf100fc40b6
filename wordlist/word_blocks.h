#pragma once

#include "wordlist/insert_observer.h"
#include "wordlist/prefix_sums.h"
#include "wordlist/text_arena.h"
#include "wordlist/word_key.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace halvane::detail {

// The machinery behind WordList: distinct words in list order, held in sorted blocks of at most
// kBlockCapacity entries so that an insert moves a few thousand bytes rather than half the list.
class WordBlocks {
public:
    static constexpr std::size_t kBlockCapacity = 256;

    // A word to look for, with its key worked out once.
    struct Probe {
        std::string_view text;
        WordKey key = 0;
    };

    struct Place {
        std::size_t block = 0;
        std::size_t offset = 0;
    };

    // Where a word is in the blocks, or where it would go.
    struct Found {
        Place place;
        bool present = false;
    };

    class const_iterator;

    WordBlocks() = default;
    // A moved-from WordBlocks is empty.
    WordBlocks(WordBlocks&& other) noexcept;
    WordBlocks& operator=(WordBlocks&& other) noexcept;
    WordBlocks(const WordBlocks&) = delete;
    WordBlocks& operator=(const WordBlocks&) = delete;
    ~WordBlocks() = default;

    [[nodiscard]] std::size_t Count() const noexcept { return m_count; }

    [[nodiscard]] Found Find(const Probe& probe) const noexcept;

    // Inserts the word at place, which Find() gave as absent with no change since, and tells the
    // observer, if any. Throws std::bad_alloc before the observer hears anything, leaving the
    // words as they were.
    void Insert(Place place, const Probe& probe, InsertObserver* observer);

    // The word at row, which must be below Count().
    [[nodiscard]] std::string_view At(std::size_t row) const noexcept;

    // Removes every word; allocates nothing.
    void Clear() noexcept;

    [[nodiscard]] const_iterator begin() const noexcept;
    [[nodiscard]] const_iterator end() const noexcept;

private:
    struct Entry {
        WordKey key;
        TextArena::Ref text;
    };

    struct Block {
        std::unique_ptr<Entry[]> entries; // kBlockCapacity of them, the first `size` in use
        std::size_t size = 0;
        WordKey lastKey = 0; // of entries[size - 1], packed with the others for the first search
    };

    [[nodiscard]] int Compare(const Entry& entry, const Probe& probe) const noexcept;
    // Makes room for one more word at place, splitting a full block or making the first one,
    // and returns where the word now goes. Throws std::bad_alloc, changing nothing.
    Place MakeRoom(Place place);
    [[nodiscard]] std::size_t RowOf(Place place) const noexcept;
    void RecountRowsIfStale() const noexcept;

    std::vector<Block> m_blocks; // each non-empty, in list order
    TextArena m_text;
    // Rows before each block, rebuilt when a row is next wanted after a split. Only the list's
    // one thread reads it, so the lazy rebuild from a const member needs no lock.
    mutable PrefixSums m_rowsBefore;
    mutable bool m_rowsStale = false;
    std::size_t m_count = 0;
};

class WordBlocks::const_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;

    reference operator*() const noexcept
    {
        return m_owner->m_text.View(m_owner->m_blocks[m_place.block].entries[m_place.offset].text);
    }
    const_iterator& operator++() noexcept
    {
        if (++m_place.offset == m_owner->m_blocks[m_place.block].size) {
            ++m_place.block;
            m_place.offset = 0;
        }
        return *this;
    }
    const_iterator operator++(int) noexcept
    {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept
    {
        return a.m_place.block == b.m_place.block && a.m_place.offset == b.m_place.offset;
    }

private:
    friend class WordBlocks;
    const_iterator(const WordBlocks* owner, std::size_t block) noexcept
        : m_owner(owner)
        , m_place{block, 0}
    {
    }

    const WordBlocks* m_owner = nullptr;
    Place m_place;
};

} // namespace halvane::detail
