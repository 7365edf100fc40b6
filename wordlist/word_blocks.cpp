#include "wordlist/word_blocks.h"

#include "memory/room_for_one_more.h"
#include "wordlist/word_order.h"

#include <algorithm>
#include <utility>

namespace halvane::detail {

WordBlocks::WordBlocks(WordBlocks&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, {}))
    , m_text(std::move(other.m_text))
    , m_rowsBefore(std::exchange(other.m_rowsBefore, {}))
    , m_rowsStale(std::exchange(other.m_rowsStale, false))
    , m_count(std::exchange(other.m_count, 0))
{
}

WordBlocks& WordBlocks::operator=(WordBlocks&& other) noexcept
{
    m_blocks = std::exchange(other.m_blocks, {});
    m_text = std::move(other.m_text);
    m_rowsBefore = std::exchange(other.m_rowsBefore, {});
    m_rowsStale = std::exchange(other.m_rowsStale, false);
    m_count = std::exchange(other.m_count, 0);
    return *this;
}

int WordBlocks::Compare(const Entry& entry, const Probe& probe) const noexcept
{
    // Unequal keys order the words as their text would. Equal keys of two words of at most
    // twelve characters leave only the length.
    if (entry.key != probe.key) {
        return entry.key < probe.key ? -1 : 1;
    }
    const std::string_view text = m_text.View(entry.text);
    if (text.size() <= kWordKeyChars && probe.text.size() <= kWordKeyChars) {
        return text.size() == probe.text.size() ? 0 : (text.size() < probe.text.size() ? -1 : 1);
    }
    return CompareWords(text, probe.text);
}

WordBlocks::Found WordBlocks::Find(const Probe& probe) const noexcept
{
    if (m_blocks.empty()) {
        return {};
    }
    // The first block whose last word is not before the probe holds it or its place; past the
    // last block, it goes at the end of the last one.
    const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(), [&](const Block& b) {
        return b.lastKey < probe.key || (b.lastKey == probe.key && Compare(b.entries[b.size - 1], probe) < 0);
    });
    if (block == m_blocks.end()) {
        return {{m_blocks.size() - 1, m_blocks.back().size}, false};
    }
    const Entry* const first = block->entries.get();
    const Entry* const at = std::partition_point(
        first, first + block->size, [&](const Entry& entry) { return Compare(entry, probe) < 0; });
    // The block's last word is not before the probe, so `at` is within the block.
    return {{static_cast<std::size_t>(block - m_blocks.begin()), static_cast<std::size_t>(at - first)},
        Compare(*at, probe) == 0};
}

WordBlocks::Place WordBlocks::MakeRoom(Place place)
{
    if (!m_blocks.empty() && m_blocks[place.block].size < kBlockCapacity) {
        return place;
    }
    // Everything that can fail comes first.
    auto entries = std::make_unique<Entry[]>(kBlockCapacity);
    ReserveOneMore(m_blocks);
    m_rowsBefore.Reserve(m_blocks.capacity());
    m_rowsStale = true;
    if (m_blocks.empty()) {
        m_blocks.push_back({std::move(entries), 0, 0});
        return {0, 0};
    }
    // The upper half of the full block moves to a new block after it.
    Block& lower = m_blocks[place.block];
    const std::size_t upperSize = lower.size / 2;
    lower.size -= upperSize;
    std::copy_n(lower.entries.get() + lower.size, upperSize, entries.get());
    Block upper{std::move(entries), upperSize, lower.lastKey};
    lower.lastKey = lower.entries[lower.size - 1].key;
    const auto after = m_blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1;
    m_blocks.insert(after, std::move(upper));
    if (place.offset > m_blocks[place.block].size) {
        return {place.block + 1, place.offset - m_blocks[place.block].size};
    }
    return place;
}

void WordBlocks::Insert(Place place, const Probe& probe, InsertObserver* observer)
{
    // Text and room first, so that nothing can fail once the observer hears of the word. The
    // text goes first: a block made for it and left empty would break the blocks, while a
    // text that no entry names is merely unused.
    const TextArena::Ref text = m_text.Store(probe.text);
    place = MakeRoom(place);
    const std::size_t row = observer != nullptr ? RowOf(place) : 0;
    if (observer != nullptr) {
        observer->BeforeInsert(row);
    }
    Block& block = m_blocks[place.block];
    Entry* const at = block.entries.get() + place.offset;
    std::copy_backward(at, block.entries.get() + block.size, block.entries.get() + block.size + 1);
    *at = {probe.key, text};
    ++block.size;
    block.lastKey = block.entries[block.size - 1].key;
    if (!m_rowsStale) {
        m_rowsBefore.Increment(place.block);
    }
    ++m_count;
    if (observer != nullptr) {
        observer->AfterInsert(row);
    }
}

void WordBlocks::RecountRowsIfStale() const noexcept
{
    // Blocks split once in a hundred inserts or more, so the totals are rebuilt whole, and
    // only when a row is wanted. Room for them was made with the block, so this allocates nothing.
    if (m_rowsStale) {
        m_rowsBefore.Assign(m_blocks.size(), [this](std::size_t i) { return m_blocks[i].size; });
        m_rowsStale = false;
    }
}

std::size_t WordBlocks::RowOf(Place place) const noexcept
{
    RecountRowsIfStale();
    return m_rowsBefore.SumBefore(place.block) + place.offset;
}

std::string_view WordBlocks::At(std::size_t row) const noexcept
{
    RecountRowsIfStale();
    const PrefixSums::Location location = m_rowsBefore.Locate(row);
    return m_text.View(m_blocks[location.index].entries[location.offset].text);
}

void WordBlocks::Clear() noexcept
{
    m_blocks.clear();
    m_text.Clear();
    m_rowsBefore.Clear();
    m_rowsStale = false;
    m_count = 0;
}

WordBlocks::const_iterator WordBlocks::begin() const noexcept
{
    return {this, 0};
}

WordBlocks::const_iterator WordBlocks::end() const noexcept
{
    return {this, m_blocks.size()};
}

} // namespace halvane::detail
