#include "listengine/distinct_words.h"

#include "memory/prefetch.h"
#include "memory/room_for_one_more.h"
#include "memory/threads.h"
#include "wordgen/word_builder.h"
#include "wordlist/word_check.h"
#include "wordlist/word_key.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace halvane {
namespace {

using Unit = PaddedWords::Unit;
using Place = PaddedWords::Place;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15U;
// Setting bit 5 of every byte folds letter case and leaves "-" and the zero padding alike in
// both words, so for words of letters and hyphens of one length, folded units are equal exactly
// when the words are the same word.
constexpr Unit kCaseFoldBits = 0x2020202020202020U;

// Eight characters of word from `at` on, fewer at its end with the rest zero: a unit as the
// store keeps it. A short end is read in two overlapping loads of fixed size and put together
// in a register: a copy of the size left would be a call, and bytes stored one by one then read
// as a unit would stall the read.
Unit UnitAt(std::string_view word, std::size_t at) noexcept
{
    const char* const from = word.data() + at;
    const std::size_t left = word.size() - at;
    Unit unit = 0;
    if (left >= sizeof unit) {
        std::memcpy(&unit, from, sizeof unit);
        return unit;
    }
    if constexpr (std::endian::native == std::endian::little) {
        // The overlapping bytes are the same bytes in the same places in both loads.
        if (left >= 4) {
            std::uint32_t first = 0;
            std::uint32_t last = 0;
            std::memcpy(&first, from, 4);
            std::memcpy(&last, from + left - 4, 4);
            return first | (Unit{last} << (8 * (left - 4)));
        }
        if (left >= 2) {
            std::uint16_t first = 0;
            std::uint16_t last = 0;
            std::memcpy(&first, from, 2);
            std::memcpy(&last, from + left - 2, 2);
            return first | (Unit{last} << (8 * (left - 2)));
        }
        return left == 1 ? Unit{static_cast<unsigned char>(from[0])} : 0;
    } else {
        std::array<char, sizeof unit> bytes{};
        std::memcpy(bytes.data(), from, left);
        std::memcpy(&unit, bytes.data(), sizeof unit);
        return unit;
    }
}

// A word's hash, taken a case-folded unit at a time and its length last, so that a word read up
// to its end is hashed on the way. Its top 48 bits go into the word's header, which is all that
// moving the word to a larger table needs.
class WordHash {
public:
    void Add(Unit folded) noexcept
    {
        m_hash = (m_hash ^ folded) * kMultiplier;
        m_hash ^= m_hash >> 29;
    }
    [[nodiscard]] std::uint64_t Finish(std::size_t size) const noexcept
    {
        // The slot is taken from the top bits, so they must depend on every input bit.
        std::uint64_t hash = (m_hash ^ size) * kMultiplier;
        hash ^= hash >> 32;
        return hash * kMultiplier;
    }

private:
    std::uint64_t m_hash = 0;
};

// The header of a word of size characters with that hash.
Unit HeaderOf(std::uint64_t hash, std::size_t size) noexcept
{
    return (hash & ~PaddedWords::kSizeMask) | size;
}

// A word already laid out as the store keeps it, header first.
struct PaddedWord {
    const Unit* units;

    [[nodiscard]] Unit Header() const noexcept { return units[0]; }
    // Whether the stored word is this word with letter case ignored, given headers already equal.
    [[nodiscard]] bool IsStored(const Unit* stored) const noexcept
    {
        const std::size_t count
            = PaddedWords::UnitsFor(static_cast<std::size_t>(units[0] & PaddedWords::kSizeMask));
        for (std::size_t i = 1; i < count; ++i) {
            if ((stored[i] | kCaseFoldBits) != (units[i] | kCaseFoldBits)) {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] Place StoreIn(PaddedWords& store) const { return store.StoreUnits(units); }
};

// A word given from outside, as characters, with its header.
struct OutsideWord {
    std::string_view word;
    Unit header;

    [[nodiscard]] Unit Header() const noexcept { return header; }
    [[nodiscard]] bool IsStored(const Unit* stored) const noexcept
    {
        for (std::size_t at = 0; at < word.size(); at += 8) {
            if ((stored[1 + at / 8] | kCaseFoldBits) != (UnitAt(word, at) | kCaseFoldBits)) {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] Place StoreIn(PaddedWords& store) const { return store.Store(word, header); }
};

Unit OutsideHeaderOf(std::string_view word) noexcept
{
    WordHash hash;
    for (std::size_t at = 0; at < word.size(); at += 8) {
        hash.Add(UnitAt(word, at) | kCaseFoldBits);
    }
    return HeaderOf(hash.Finish(word.size()), word.size());
}

// A word's place with its characters from some point on, as keys: the next twelve, then the
// six after those, so that words alike in their first twelve characters rarely need their text
// read again. Both keys fit in what would otherwise be padding.
struct KeyedWord {
    WordKey key;
    std::uint32_t next;
    Place place;
};
static_assert(sizeof(KeyedWord) == 16);

constexpr std::size_t kNextChars = 6;
constexpr std::size_t kKeyedChars = kWordKeyChars + kNextChars;

// The keys of a word known to be valid, from character `from` on.
void SetKeys(KeyedWord& keyed, std::string_view word, std::size_t from) noexcept
{
    const std::string_view rest = word.substr(std::min(from, word.size()));
    keyed.key = *KeyOf(rest.substr(0, std::min(rest.size(), kWordKeyChars)));
    const std::string_view after = rest.substr(std::min(kWordKeyChars, rest.size()));
    // Six characters' codes lie in the top 30 bits of a twelve-character key.
    keyed.next
        = static_cast<std::uint32_t>(*KeyOf(after.substr(0, std::min(after.size(), kNextChars))) >> 30);
}

// A function object rather than a function, so that the sort inlines every comparison.
constexpr auto kKeysBefore = [](const KeyedWord& a, const KeyedWord& b) noexcept {
    return a.key != b.key ? a.key < b.key : a.next < b.next;
};

bool SameKeys(const KeyedWord& a, const KeyedWord& b) noexcept
{
    return a.key == b.key && a.next == b.next;
}

// Sorts keyed words into list order; one to a thread, each with scratch room of its own.
class Sorter {
public:
    explicit Sorter(const PaddedWords& store)
        : m_store(store)
        , m_scratch(kScratchWords)
    {
    }

    // Sorts words whose keys from character `from` on are already in place.
    void SortByKeys(std::span<KeyedWord> words, std::size_t from)
    {
        SortByCodes(words, 0);
        // Distinct words with equal keys go on past the characters the keys hold: a key holds
        // where a word ends.
        for (auto run = words.begin(); run != words.end();) {
            const auto runEnd = std::find_if(
                run, words.end(), [&](const KeyedWord& word) { return !SameKeys(word, *run); });
            if (runEnd - run > 1) {
                SortFrom({run, runEnd}, from + kKeyedChars);
            }
            run = runEnd;
        }
    }

private:
    // Runs up to this long are moved through the scratch room, longer ones within themselves.
    static constexpr std::size_t kScratchWords = 8192;
    // Runs this short are sorted by comparison: too few to pay for a pass.
    static constexpr std::size_t kShortRun = 16;
    // Runs this long take two characters a pass: fewer passes for more counts.
    static constexpr std::size_t kLongRun = 4096;
    static constexpr std::size_t kMostCodes = 1024;

    // Sorts words that agree on their first `from` characters into list order, by the keys of
    // the characters from there on, then each run of equal keys by the characters after. No
    // comparison reads a text.
    void SortFrom(std::span<KeyedWord> words, std::size_t from)
    {
        // The words of a run lie anywhere in the store: each is asked for some words ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i + kAhead < words.size()) {
                Prefetch(m_store.At(words[i + kAhead].place));
            }
            SetKeys(words[i], m_store.Word(words[i].place), from);
        }
        SortByKeys(words, from);
    }

    // Sorts words by their keys from character `digit` on, the first characters first: each
    // pass moves the words into place by the counts of their next one or two characters, with
    // no comparison to mispredict.
    void SortByCodes(std::span<KeyedWord> words, std::size_t digit)
    {
        // Filled as far as a pass uses them: clearing all would cost more than a short run's pass.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
        std::array<std::size_t, kMostCodes> counts;
        std::size_t chars = 1;
        std::size_t shift = 0;
        std::size_t codes = 0;
        // The code of a word's `chars` characters from `digit` on, read across both keys.
        const auto codeOf = [&](const KeyedWord& word) {
            const std::uint64_t both
                = shift >= 30 ? word.key >> (shift - 30) : (word.key << (30 - shift)) | (word.next >> shift);
            return static_cast<std::size_t>(both) & (codes - 1);
        };
        for (;;) {
            if (words.size() <= kShortRun || digit == kKeyedChars) {
                InsertionSort(words);
                return;
            }
            chars = words.size() >= kLongRun && digit + 1 < kKeyedChars ? 2 : 1;
            shift = 5 * (kKeyedChars - digit - chars);
            codes = std::size_t{1} << (5 * chars);
            std::fill_n(counts.begin(), codes, 0);
            for (const KeyedWord& word : words) {
                ++counts[codeOf(word)];
            }
            // All alike here, as words of a bucket often are: on to the next characters.
            if (std::find(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(codes), words.size())
                == counts.begin() + static_cast<std::ptrdiff_t>(codes)) {
                break;
            }
            digit += chars;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): filled below as far as used
        std::array<std::size_t, kMostCodes> next;
        std::exclusive_scan(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(codes), next.begin(),
            std::size_t{0});
        if (words.size() <= m_scratch.size()) {
            // Each word goes to its place in the scratch room, and all come back together.
            for (const KeyedWord& word : words) {
                m_scratch[next[codeOf(word)]++] = word;
            }
            std::copy_n(m_scratch.begin(), words.size(), words.begin());
        } else {
            // Each word is swapped straight to the next free place of its code.
            for (std::size_t code = 0, end = 0; code < codes; ++code) {
                end += counts[code];
                while (next[code] < end) {
                    KeyedWord word = words[next[code]];
                    for (std::size_t at = codeOf(word); at != code; at = codeOf(word)) {
                        std::swap(word, words[next[at]++]);
                    }
                    words[next[code]++] = word;
                }
            }
        }
        std::size_t begin = 0;
        for (std::size_t code = 0; code < codes; ++code) {
            if (counts[code] > 1) {
                SortByCodes(words.subspan(begin, counts[code]), digit + chars);
            }
            begin += counts[code];
        }
    }

    static void InsertionSort(std::span<KeyedWord> words) noexcept
    {
        for (std::size_t i = 1; i < words.size(); ++i) {
            const KeyedWord word = words[i];
            std::size_t at = i;
            for (; at > 0 && kKeysBefore(word, words[at - 1]); --at) {
                words[at] = words[at - 1];
            }
            words[at] = word;
        }
    }

    const PaddedWords& m_store;
    std::vector<KeyedWord> m_scratch;
};

// Words go first into buckets by their first three characters, so that each bucket is sorted
// on its own, in the cache, and the buckets can be shared out between two threads.
constexpr std::size_t kBucketChars = 3;
constexpr unsigned kBucketBits = 5 * kBucketChars;
constexpr unsigned kBucketShift = 5 * kWordKeyChars - kBucketBits;
// Below this many words one thread sorts them all: starting another would cost more than it saves.
constexpr std::size_t kWordsForTwoThreads = std::size_t{1} << 17;

// The words with their keys, in buckets, in block's memory; `ends` gets where each bucket ends.
std::span<KeyedWord> Bucketed(
    const PaddedWords& store, std::size_t count, LargeBlock& block, std::vector<std::size_t>& ends)
{
    // The store is read in order, twice: cheaper than keeping each key between the passes.
    std::vector<std::size_t> starts(std::size_t{1} << kBucketBits, 0);
    store.ForEach([&](Place place) {
        const std::string_view word = store.Word(place);
        ++starts[*KeyOf(word.substr(0, std::min(word.size(), kBucketChars))) >> kBucketShift];
    });
    std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), std::size_t{0});
    // Whatever the block held is written over.
    block.Resize(count * sizeof(KeyedWord));
    auto* const first = static_cast<KeyedWord*>(block.Data());
    std::uninitialized_default_construct_n(first, count);
    const std::span<KeyedWord> bucketed(first, count);
    store.ForEach([&](Place place) {
        KeyedWord keyed{0, 0, place};
        SetKeys(keyed, store.Word(place), 0);
        bucketed[starts[keyed.key >> kBucketShift]++] = keyed;
    });
    ends = std::move(starts); // each start has moved on to its bucket's end
    return bucketed;
}

void SortBuckets(std::span<KeyedWord> words, std::span<const std::size_t> ends, std::size_t begin,
    const PaddedWords& store)
{
    Sorter sorter(store);
    for (const std::size_t end : ends) {
        sorter.SortByKeys(words.subspan(begin, end - begin), 0);
        begin = end;
    }
}

} // namespace

void DistinctWords::Batch::Clear() noexcept
{
    m_used = 0;
    m_starts.clear();
}

void DistinctWords::Batch::MakeRoomForMore(std::size_t size)
{
    // Grown in steps that keep appending cheap; the units are written as words come.
    const std::size_t units = m_used + PaddedWords::UnitsFor(size);
    if (units > UnitRoom()) {
        m_units.Resize(std::max(2 * UnitRoom(), units) * sizeof(Unit));
    }
    ReserveOneMore(m_starts);
}

void DistinctWords::Batch::Append(std::string_view word)
{
    if (!IsWord(word)) {
        RefuseWord();
    }
    // Room first, so that a failure leaves the batch as it was.
    MakeRoomFor(word.size());
    Unit* const at = Units() + m_used;
    for (std::size_t i = 0; i < (word.size() + 7) / 8; ++i) {
        at[1 + i] = UnitAt(word, 8 * i);
    }
    at[0] = OutsideHeaderOf(word);
    m_starts.push_back(m_used);
    m_used += PaddedWords::UnitsFor(word.size());
}

void DistinctWords::Batch::AppendMade(LinesWriter write, RandomSource& source, std::size_t count)
{
    // Made as the tool writes them, a block of lines at a time, with no call per word, then
    // read into the batch a whole unit at a time. A unit read at a line's end stays inside the
    // block, in the room after the last line.
    constexpr std::size_t kLinesBytes = 32768;
    static_assert(kLinesBytes >= kLineRoom);
    if (m_lines.empty()) {
        m_lines.resize(kLinesBytes + sizeof(Unit));
    }
    for (std::uint64_t left = count; left > 0;) {
        const std::uint64_t before = left;
        const char* const end = write(source, m_lines.data(), m_lines.data() + kLinesBytes, left);
        TakeLines(m_lines.data(), end, static_cast<std::size_t>(before - left));
    }
}

void DistinctWords::Batch::TakeLines(const char* line, const char* end, std::size_t words)
{
    // Room for all at once: a word takes its header and its characters' units, at most two
    // units more than an eighth of its line.
    const std::size_t most = 2 * words + static_cast<std::size_t>(end - line) / sizeof(Unit);
    if (UnitRoom() - m_used < most) {
        m_units.Resize(std::max(2 * UnitRoom(), m_used + most) * sizeof(Unit));
    }
    const std::size_t first = m_starts.size();
    m_starts.resize(first + words);
    // Kept in locals: the units written might otherwise be taken to change them.
    Unit* const units = Units();
    std::size_t* const starts = m_starts.data() + first;
    std::size_t used = m_used;
    for (std::size_t word = 0; word < words; ++word) {
        Unit* const at = units + used;
        WordHash hash;
        std::size_t size = 0;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr Unit kOnes = 0x0101010101010101U;
            constexpr Unit kNewlines = kOnes * '\n';
            for (std::size_t i = 0;; ++i) {
                Unit unit = 0;
                std::memcpy(&unit, line + 8 * i, sizeof unit);
                // The lowest byte set here is the first "\n" (the bytes above it may be false).
                const Unit other = unit ^ kNewlines;
                const Unit newline = (other - kOnes) & ~other & (kOnes << 7);
                if (newline != 0) {
                    const auto before = static_cast<std::size_t>(std::countr_zero(newline) / 8);
                    size = 8 * i + before;
                    if (before > 0) {
                        unit &= (Unit{1} << (8 * before)) - 1;
                        at[1 + i] = unit;
                        hash.Add(unit | kCaseFoldBits);
                    }
                    break;
                }
                at[1 + i] = unit;
                hash.Add(unit | kCaseFoldBits);
            }
        } else {
            const auto* const newline
                = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
            const std::string_view chars(line, static_cast<std::size_t>(newline - line));
            size = chars.size();
            for (std::size_t i = 0; i < (size + 7) / 8; ++i) {
                at[1 + i] = UnitAt(chars, 8 * i);
                hash.Add(at[1 + i] | kCaseFoldBits);
            }
        }
        at[0] = HeaderOf(hash.Finish(size), size);
        starts[word] = used;
        used += PaddedWords::UnitsFor(size);
        line += size + 1;
    }
    m_used = used;
}

void DistinctWords::Add(const Batch& batch)
{
    const Unit* const units = batch.Units();
    const std::size_t* const starts = batch.m_starts.data();
    AddChecked(batch.Count(), [units, starts](std::size_t i) { return PaddedWord{units + starts[i]}; });
}

void DistinctWords::Add(std::span<const std::string> words)
{
    // A run at a time, with its headers on the stack: adding allocates nothing of its own.
    constexpr std::size_t kRun = 32;
    std::array<Unit, kRun> headers{};
    for (std::size_t first = 0; first < words.size(); first += kRun) {
        const auto word = [&words, &headers, first](std::size_t i) {
            return OutsideWord{words[first + i], headers[i]};
        };
        const std::size_t count = std::min(kRun, words.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            if (!IsWord(words[first + i])) {
                AddChecked(i, word);
                RefuseWord();
            }
            headers[i] = OutsideHeaderOf(words[first + i]);
        }
        AddChecked(count, word);
    }
}

template <class WordAt> void DistinctWords::AddChecked(std::size_t count, const WordAt& word)
{
    // A probe reads two places in turn: the slot, and the word it names. For a run of words,
    // each is asked for ahead for all of them at once, so that their cache misses overlap
    // rather than come one after another. The asking changes nothing. (Asking a fixed distance
    // ahead word by word measured slower.)
    constexpr std::size_t kRun = 32;
    for (std::size_t first = 0; first < count; first += kRun) {
        const std::size_t end = std::min(first + kRun, count);
        if (const std::uint32_t* const slots = Slots(); slots != nullptr) {
            for (std::size_t i = first; i < end; ++i) {
                Prefetch(&slots[SlotOf(word(i).Header())]);
            }
            for (std::size_t i = first; i < end; ++i) {
                if (const std::uint32_t slot = slots[SlotOf(word(i).Header())]; slot != 0) {
                    Prefetch(m_words.At(slot - 1));
                }
            }
        }
        for (std::size_t i = first; i < end; ++i) {
            AddOne(word(i));
        }
    }
}

template <class Word> void DistinctWords::AddOne(const Word& word)
{
    if ((m_count + 1) * 2 > SlotCount()) {
        Grow();
    }
    const Unit header = word.Header();
    std::uint32_t* const slots = Slots();
    const std::size_t mask = SlotCount() - 1;
    std::size_t slot = SlotOf(header);
    for (; slots[slot] != 0; slot = (slot + 1) & mask) {
        const Unit* const stored = m_words.At(slots[slot] - 1);
        if (stored[0] == header && word.IsStored(stored)) {
            return;
        }
    }
    // Stored first, so that a failure leaves the set as it was.
    slots[slot] = word.StoreIn(m_words) + 1;
    ++m_count;
}

void DistinctWords::Grow()
{
    // Kept at most half full, so that a probe rarely reads past its first slot; grown four
    // times over, so that each word is moved a third as often as by doubling, for at most the
    // same table at the end.
    const std::size_t old = SlotCount();
    const std::size_t size = old == 0 ? 1024 : old * 4;
    // Grown keeping its pages (see LargeBlock): the slots added come zeroed, and the old ones
    // are cleared once the room is had, as every word is placed again from the store.
    m_table.Resize(size * sizeof(std::uint32_t));
    std::uint32_t* const slots = Slots();
    std::fill_n(slots, old, 0);
    const auto shift = static_cast<unsigned>(64 - std::countr_zero(size));
    const std::size_t mask = size - 1;
    // The words are read in order, and each one's header holds its slot; the new slots, all
    // over the table, are asked for a run at a time so that the misses overlap.
    constexpr std::size_t kRun = 32;
    std::array<std::pair<std::size_t, Place>, kRun> run{};
    std::size_t inRun = 0;
    const auto placeRun = [&] {
        for (std::size_t i = 0; i < inRun; ++i) {
            std::size_t slot = run[i].first;
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = run[i].second + 1;
        }
        inRun = 0;
    };
    m_words.ForEach([&](Place place) {
        const auto slot = static_cast<std::size_t>(m_words.At(place)[0] >> shift);
        Prefetch(&slots[slot]);
        run[inRun++] = {slot, place};
        if (inRun == kRun) {
            placeRun();
        }
    });
    placeRun();
    m_shift = shift;
}

void DistinctWords::TakeInListOrder(const std::function<void(std::string_view)>& visit)
{
    // The set is emptied first, whatever happens next; the sort's keys are built in the
    // table's memory.
    const PaddedWords store = std::exchange(m_words, {});
    const std::size_t count = std::exchange(m_count, 0);
    LargeBlock keys = std::exchange(m_table, {});
    m_shift = 64;

    std::vector<std::size_t> ends;
    const std::span<KeyedWord> sorted = Bucketed(store, count, keys, ends);

    // The buckets from the one holding the middle word on are sorted on a second thread, while
    // this one sorts, then hands out, the first part.
    const auto middle = static_cast<std::size_t>(
        std::upper_bound(ends.begin(), ends.end(), sorted.size() / 2) - ends.begin());
    const std::span<const std::size_t> firstEnds = std::span(ends).first(middle);
    const std::span<const std::size_t> restEnds = std::span(ends).subspan(middle);
    const std::size_t restBegin = firstEnds.empty() ? 0 : firstEnds.back();
    std::thread restSorter;
    // Joined however this ends, visit's exceptions included.
    const struct JoinOnExit {
        std::thread& thread;
        ~JoinOnExit()
        {
            if (thread.joinable()) {
                thread.join();
            }
        }
    } joinOnExit{restSorter};
    // Left out of a build without threads altogether, rather than tried and refused.
    if constexpr (kCanStartThreads) {
        if (sorted.size() >= kWordsForTwoThreads) {
            try {
                restSorter = std::thread(SortBuckets, sorted, restEnds, restBegin, std::cref(store));
            } catch (const std::system_error&) {
                // No thread to be had: this one sorts it all below.
            }
        }
    }
    SortBuckets(sorted, firstEnds, 0, store);
    if (!restSorter.joinable()) {
        SortBuckets(sorted, restEnds, restBegin, store);
    }

    // The words lie in the order first seen: each is asked for some words ahead.
    const auto visitPart = [&](std::size_t begin, std::size_t end) {
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < end) {
                Prefetch(store.At(sorted[i + kAhead].place));
            }
            visit(store.Word(sorted[i].place));
        }
    };
    visitPart(0, restBegin);
    if (restSorter.joinable()) {
        restSorter.join();
    }
    visitPart(restBegin, sorted.size());
}

} // namespace halvane
