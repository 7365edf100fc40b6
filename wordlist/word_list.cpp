#include "wordlist/word_list.h"

#include "wordlist/prefetch.h"
#include "wordlist/word_file_writer.h"
#include "wordlist/word_order.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace halvane {
namespace {

constexpr std::size_t kKeyChars = 12;
constexpr unsigned kLengthBits = 16;

// The five-bit code of a character in list order, or 0 for one that no list word holds.
constexpr std::uint64_t CodeOf(char c) noexcept
{
    if (c == '-') {
        return 1;
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint64_t>(c - 'a') + 2;
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint64_t>(c - 'A') + 2;
    }
    return 0;
}

std::size_t LengthOf(std::uint64_t where) noexcept
{
    return static_cast<std::size_t>(where & ((std::uint64_t{1} << kLengthBits) - 1));
}

// The first of the sorted run [first, last) whose key is not below `key`. Each half is chosen
// without a branch: with random words, a branch would go wrong every other step.
template <typename Iterator, typename KeyOf>
Iterator LowerBoundByKey(Iterator first, Iterator last, std::uint64_t key, KeyOf keyOf) noexcept
{
    auto count = last - first;
    if (count == 0) {
        return first;
    }
    while (count > 1) {
        const auto half = count / 2;
        first = keyOf(first[half]) < key ? first + half : first;
        count -= half;
    }
    return keyOf(*first) < key ? first + 1 : first;
}

} // namespace

struct WordList::Block {
    static constexpr std::size_t kCapacity = 256;
    static constexpr std::size_t kStride = 16;

    std::size_t size = 0;
    std::array<Key, kCapacity / kStride> fences{}; // fences[j] is the key of entries[j * kStride]
    std::array<Entry, kCapacity> entries{};

    [[nodiscard]] static std::size_t FenceCount(std::size_t entries) noexcept
    {
        return (entries + kStride - 1) / kStride;
    }

    // Copies the keys at the fence positions from entry `from` on.
    void RefreshFences(std::size_t from) noexcept
    {
        for (std::size_t j = (from + kStride - 1) / kStride; j < FenceCount(size); ++j) {
            fences[j] = entries[j * kStride].key;
        }
    }
};

WordList::WordList(std::size_t capacity)
    : m_capacity(capacity)
{
}

WordList::~WordList() = default;
WordList::WordList(WordList&&) noexcept = default;
WordList& WordList::operator=(WordList&&) noexcept = default;

WordList::Probe WordList::ProbeFor(std::string_view word)
{
    Probe probe{word};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::uint64_t code = CodeOf(word[i]);
        if (code == 0) {
            probe.valid = false;
        }
        if (i < kKeyChars) {
            probe.key |= code << (5U * (kKeyChars - 1 - i));
        }
    }
    return probe;
}

KeySet::Key WordList::KnownKeyOf(const Probe& probe) noexcept
{
    // The key's twelve five-bit codes leave the top bits free.
    constexpr KeySet::Key kLonger = KeySet::Key{1} << (5U * kKeyChars);
    return probe.key | (WhollyInKey(probe) ? 0 : kLonger);
}

bool WordList::WhollyInKey(const Probe& probe) noexcept
{
    return probe.text.size() <= kKeyChars;
}

std::string_view WordList::TextOf(const Entry& entry) const noexcept
{
    return m_text.View(entry.where >> kLengthBits, LengthOf(entry.where));
}

int WordList::Compare(const Entry& entry, const Probe& probe) const noexcept
{
    // Unequal keys order the words as their text would. Equal keys of two words of at most
    // twelve characters leave only the length.
    if (entry.key != probe.key) {
        return entry.key < probe.key ? -1 : 1;
    }
    const std::size_t length = LengthOf(entry.where);
    if (length <= kKeyChars && probe.text.size() <= kKeyChars) {
        return length == probe.text.size() ? 0 : (length < probe.text.size() ? -1 : 1);
    }
    return CompareWords(TextOf(entry), probe.text);
}

const WordList::Entry* WordList::FirstNotBefore(
    const Entry* first, const Entry* last, const Probe& probe) const noexcept
{
    const Entry* const lowerKey
        = LowerBoundByKey(first, last, probe.key, [](const Entry& entry) { return entry.key; });
    if (lowerKey == last || lowerKey->key != probe.key) {
        return lowerKey;
    }
    // Words whose first twelve letters are the probe's are ordered by the rest of their text.
    return std::partition_point(lowerKey, last,
        [&](const Entry& entry) { return entry.key == probe.key && Compare(entry, probe) < 0; });
}

std::size_t WordList::BlockFor(const Probe& probe) const
{
    // The first block whose last word is not before the probe holds it or its place; past the
    // last block, it goes at the end of the last one. The blocks' last keys alone, packed
    // tight, settle nearly every search; their whole entries settle the rest.
    const Key* const lastKeys = m_lastKeys.data();
    const Key* const lastKeysEnd = lastKeys + m_lastKeys.size();
    auto index = static_cast<std::size_t>(
        LowerBoundByKey(lastKeys, lastKeysEnd, probe.key, [](Key key) { return key; }) - lastKeys);
    if (index < m_lastKeys.size() && m_lastKeys[index] == probe.key) {
        const Entry* const lastEntries = m_lastEntry.data();
        index = static_cast<std::size_t>(
            FirstNotBefore(lastEntries + index, lastEntries + m_lastEntry.size(), probe) - lastEntries);
    }
    return index;
}

WordList::Place WordList::FindIn(std::size_t index, const Probe& probe) const
{
    if (index == m_blocks.size()) {
        return m_blocks.empty() ? Place{0, 0} : Place{index - 1, m_blocks.back()->size};
    }

    // Fences with a smaller key lie before the place, fences with a larger one after it; only
    // the entries between need reading. Counting them reads the few fences without branches.
    const Block& block = *m_blocks[index];
    const std::size_t size = BlockSize(index);
    // The whole block at once, in one trip to memory: the fences, the stretch, and the entries
    // an insert moves.
    Prefetch(&block, offsetof(Block, entries) + size * sizeof(Entry));
    const std::size_t fenceCount = Block::FenceCount(size);
    std::size_t below = 0;
    std::size_t notAbove = 0;
    for (std::size_t j = 0; j < fenceCount; ++j) {
        below += block.fences[j] < probe.key ? 1U : 0U;
        notAbove += block.fences[j] <= probe.key ? 1U : 0U;
    }
    const std::size_t from = below > 0 ? (below - 1) * Block::kStride + 1 : 0;
    const std::size_t to = notAbove < fenceCount ? notAbove * Block::kStride : size;
    const Entry* const entries = block.entries.data();
    return {index, static_cast<std::size_t>(FirstNotBefore(entries + from, entries + to, probe) - entries)};
}

bool WordList::Holds(const Place& place, const Probe& probe) const
{
    return place.block < m_blocks.size() && place.offset < m_blocks[place.block]->size
        && Compare(m_blocks[place.block]->entries[place.offset], probe) == 0;
}

bool WordList::Contains(std::string_view word) const
{
    const Probe probe = ProbeFor(word);
    if (!probe.valid || !m_keys.Contains(KnownKeyOf(probe))) {
        return false;
    }
    return WhollyInKey(probe) || Holds(FindIn(BlockFor(probe), probe), probe);
}

bool WordList::Add(std::string_view word, InsertObserver* observer)
{
    const Probe probe = ProbeFor(word);
    if (!probe.valid || word.empty() || word.size() > kMaxWordLength) {
        throw std::invalid_argument("WordList: a word holds one or more letters and hyphens");
    }
    // The key's slot is asked for first, so that its miss overlaps the search for the block.
    const KeySet::Key knownKey = KnownKeyOf(probe);
    m_keys.Prefetch(knownKey);
    const std::size_t blockIndex = BlockFor(probe);
    const bool known = m_keys.Contains(knownKey);
    if (known && WhollyInKey(probe)) {
        return false;
    }
    Place place = FindIn(blockIndex, probe);
    if (known && Holds(place, probe)) {
        return false;
    }
    if (m_count >= m_capacity) {
        throw ListFullError();
    }
    // Room first, so that the key goes in without fail once the word is in.
    m_keys.Reserve(m_keys.Count() + 1);
    if (m_blocks.empty()) {
        m_blocks.push_back(std::make_unique<Block>());
        m_lastEntry.emplace_back();
        m_lastKeys.emplace_back();
        m_blockSizes.push_back(0);
        RecountRows();
    } else if (m_blocks[place.block]->size == Block::kCapacity) {
        Split(place.block);
        const std::size_t lowerSize = m_blocks[place.block]->size;
        if (place.offset > lowerSize) {
            place = {place.block + 1, place.offset - lowerSize};
        }
    }
    const Entry entry{probe.key, m_text.Store(word) << kLengthBits | word.size()};
    const std::size_t row = observer != nullptr ? m_rowsBefore.SumBefore(place.block) + place.offset : 0;
    if (observer != nullptr) {
        observer->BeforeInsert(row);
    }
    Block& block = *m_blocks[place.block];
    Entry* const at = block.entries.data() + place.offset;
    std::copy_backward(at, block.entries.data() + block.size, block.entries.data() + block.size + 1);
    *at = entry;
    ++block.size;
    block.RefreshFences(place.offset);
    SetLast(place.block);
    ++m_blockSizes[place.block];
    m_rowsBefore.Increment(place.block);
    ++m_count;
    m_keys.Insert(knownKey);
    if (observer != nullptr) {
        observer->AfterInsert(row);
    }
    return true;
}

void WordList::Split(std::size_t index)
{
    Block& lower = *m_blocks[index];
    auto upper = std::make_unique<Block>();
    upper->size = lower.size / 2;
    lower.size -= upper->size;
    std::copy_n(
        lower.entries.begin() + static_cast<std::ptrdiff_t>(lower.size), upper->size, upper->entries.begin());
    lower.RefreshFences(0);
    upper->RefreshFences(0);

    const auto after = static_cast<std::ptrdiff_t>(index) + 1;
    m_lastEntry.insert(m_lastEntry.begin() + after, Entry{});
    m_lastKeys.insert(m_lastKeys.begin() + after, Key{});
    m_blockSizes[index] = lower.size;
    m_blockSizes.insert(m_blockSizes.begin() + after, upper->size);
    m_blocks.insert(m_blocks.begin() + after, std::move(upper));
    SetLast(index);
    SetLast(index + 1);
    RecountRows();
}

void WordList::SetLast(std::size_t index) noexcept
{
    const Block& block = *m_blocks[index];
    m_lastEntry[index] = block.entries[block.size - 1];
    m_lastKeys[index] = m_lastEntry[index].key;
}

void WordList::RecountRows()
{
    // Blocks split once in a hundred inserts or more, so the totals are simply rebuilt.
    m_rowsBefore.Assign(m_blockSizes);
}

void WordList::Clear() noexcept
{
    m_blocks.clear();
    m_lastEntry.clear();
    m_lastKeys.clear();
    m_blockSizes.clear();
    m_rowsBefore.Assign({});
    m_keys.Clear();
    m_text.Clear();
    m_count = 0;
}

std::size_t WordList::AddBatch(WordMaker maker, RandomSource& source, InsertObserver* observer)
{
    return AddBatch([maker, &source] { return maker(source); }, observer);
}

std::size_t WordList::AddBatch(const std::function<Word()>& makeWord, InsertObserver* observer)
{
    std::size_t added = 0;
    for (int attempt = 0; attempt < kBatchAttempts; ++attempt) {
        if (Add(makeWord(), observer)) {
            ++added;
        }
    }
    return added;
}

std::string_view WordList::At(std::size_t row) const
{
    if (row >= m_count) {
        throw std::out_of_range("WordList::At: row past the end of the list");
    }
    const PrefixSums::Location location = m_rowsBefore.Locate(row);
    return TextOf(m_blocks[location.index]->entries[location.offset]);
}

void WordList::SaveToFile(const std::filesystem::path& path) const
{
    WordFileWriter writer(path);
    for (const std::string_view word : *this) {
        writer.Append(word);
    }
    writer.Commit();
}

WordList::const_iterator WordList::begin() const noexcept
{
    return {this, 0};
}

WordList::const_iterator WordList::end() const noexcept
{
    return {this, m_blocks.size()};
}

WordList::const_iterator::reference WordList::const_iterator::operator*() const
{
    return m_list->TextOf(m_list->m_blocks[m_block]->entries[m_offset]);
}

} // namespace halvane
