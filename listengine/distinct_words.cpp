#include "listengine/distinct_words.h"

#include "listengine/list_order.h"
#include "memory/prefetch.h"
#include "wordlist/word_check.h"
#include "wordlist/word_key.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace halvane {
namespace {

using Unit = PaddedWords::Unit;

// The part of the store a word is kept in: the codes of its first three characters, so that
// the parts in turn hold the words in list order of those characters, and each part can be
// sorted on its own.
constexpr std::size_t kPartChars = 3;
static_assert(std::size_t{1} << (5 * kPartChars) == PaddedWords::kParts);

std::size_t PartOf(std::string_view word) noexcept
{
    std::size_t part = 0;
    for (std::size_t i = 0; i < kPartChars; ++i) {
        part = (part << 5) | (i < word.size() ? WordCharCode(word[i]) : 0);
    }
    return part;
}

// Short words are taken into the table a run at a time, so that the cache misses of a run's
// probes overlap rather than come one after another.
constexpr std::size_t kRun = 32;

// A key holds a word of up to this many characters whole, letter case folded: two such words
// are the same word exactly when their keys are equal, and no key of a word is 0.
constexpr std::size_t kShortWord = kWordKeyChars;

// The key of a word known to be valid, laid out as the store keeps it; 0 for a longer word.
WordKey ShortKeyOf(const Unit* units) noexcept
{
    const std::string_view word = PaddedWords::Word(units);
    return word.size() <= kShortWord ? *KeyOf(word) : 0;
}

} // namespace

void DistinctWords::Batch::Clear() noexcept
{
    m_used = 0;
    m_count = 0;
}

void DistinctWords::Batch::ReserveUnits(std::size_t units)
{
    // Grown in steps that keep appending cheap; the units are written as words come.
    if (UnitRoom() - m_used < units) {
        m_units.Resize(std::max(2 * UnitRoom(), m_used + units) * sizeof(Unit));
    }
}

void DistinctWords::Batch::Append(std::string_view word)
{
    if (!IsWord(word)) {
        RefuseWord();
    }
    // Room first, so that a failure leaves the batch as it was.
    ReserveUnits(PaddedWords::UnitsFor(word.size()));
    PaddedWords::LayOut(word, Units() + m_used);
    m_used += PaddedWords::UnitsFor(word.size());
    ++m_count;
}

void DistinctWords::Batch::AppendMade(UnitsWriter write, RandomSource& source, std::size_t count)
{
    // Made straight into the batch, laid out as the set keeps words, a stretch of units at a
    // time with no call per word.
    constexpr std::size_t kStretch = 4096;
    static_assert(kStretch >= kUnitsRoom);
    for (std::uint64_t left = count; left > 0;) {
        ReserveUnits(kStretch);
        const std::uint64_t before = left;
        Unit* const from = Units() + m_used;
        const Unit* const end = write(source, from, from + kStretch, left);
        m_count += static_cast<std::size_t>(before - left);
        m_used = static_cast<std::size_t>(end - Units());
    }
}

void DistinctWords::Add(const Batch& batch)
{
    // A run at a time: the slots of the run's short words are asked for together before any
    // is read. The asking changes nothing.
    struct Pending {
        const Unit* units;
        WordKey key; // 0 for a long word
    };
    std::array<Pending, kRun> run{};
    const Unit* at = batch.Units();
    for (std::size_t left = batch.Count(); left > 0;) {
        const std::size_t count = std::min(kRun, left);
        for (std::size_t i = 0; i < count; ++i) {
            run[i] = {at, ShortKeyOf(at)};
            if (run[i].key != 0 && SlotCount() != 0) {
                Prefetch(&Slots()[SlotOf(run[i].key)]);
            }
            at += PaddedWords::UnitsFor(PaddedWords::SizeOf(at));
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (run[i].key != 0) {
                AddShort(run[i].units, run[i].key);
            } else {
                // Its repeats, if any, are left out by the sort.
                m_words.StoreUnits(run[i].units, PartOf(PaddedWords::Word(run[i].units)));
                ++m_stored;
            }
        }
        left -= count;
    }
}

void DistinctWords::Add(std::span<const std::string> words)
{
    // Through a batch of the set's own, a run at a time: once it has room, adding allocates
    // nothing. A word that is refused, or the memory a word cannot have, ends the run; the
    // words before it are added first.
    for (std::size_t first = 0; first < words.size(); first += kRun) {
        m_outside.Clear();
        try {
            for (const std::string& word : words.subspan(first, std::min(kRun, words.size() - first))) {
                m_outside.Append(word);
            }
        } catch (...) {
            Add(m_outside);
            throw;
        }
        Add(m_outside);
    }
}

void DistinctWords::AddShort(const Unit* units, WordKey key)
{
    if ((m_short + 1) * 4 > SlotCount() * 3) {
        Grow();
    }
    WordKey* const slots = Slots();
    const std::size_t mask = SlotCount() - 1;
    std::size_t slot = SlotOf(key);
    for (; slots[slot] != 0; slot = (slot + 1) & mask) {
        if (slots[slot] == key) {
            return;
        }
    }
    // Stored first, so that a failure leaves the set as it was.
    m_words.StoreUnits(units, PartOf(PaddedWords::Word(units)));
    ++m_stored;
    slots[slot] = key;
    ++m_short;
}

void DistinctWords::Grow()
{
    // Kept at most three quarters full: a probe seldom reads past its first slot's cache line,
    // and the table of Lumai's words stays in the cache. The keys are moved from the old
    // table, which goes once they are all in the new one.
    const std::size_t size = SlotCount() == 0 ? 1024 : 2 * SlotCount();
    LargeBlock grown(size * sizeof(WordKey));
    auto* const slots = static_cast<WordKey*>(grown.Data());
    const auto shift = static_cast<unsigned>(64 - std::countr_zero(size));
    const std::size_t mask = size - 1;
    const WordKey* const old = Slots();
    for (std::size_t i = 0; i < SlotCount(); ++i) {
        if (old[i] != 0) {
            std::size_t slot = SlotIn(old[i], shift);
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = old[i];
        }
    }
    m_table = std::move(grown);
    m_shift = shift;
}

void DistinctWords::TakeInListOrder(const std::function<void(std::string_view)>& visit)
{
    // The set is emptied first, whatever happens next; the sort's keys are built in the
    // table's memory.
    const PaddedWords store = std::exchange(m_words, {});
    const std::size_t count = std::exchange(m_stored, 0);
    LargeBlock keys = std::exchange(m_table, {});
    m_short = 0;
    m_shift = 64;
    VisitInListOrder(store, count, keys, visit);
}

} // namespace halvane
