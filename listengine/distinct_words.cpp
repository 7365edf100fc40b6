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
using Place = PaddedWords::Place;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15U;
// Setting bit 5 of every byte folds letter case and leaves "-" and the zero padding alike in
// both words, so for words of letters and hyphens of one length, folded units are equal exactly
// when the words are the same word. A first unit keeps its length as it is: folded, lengths 32
// apart would compare equal.
constexpr Unit kCaseFoldBits = 0x2020202020202020U;
constexpr Unit kFirstCaseFoldBits = kCaseFoldBits & ~PaddedWords::kSizeBits;

// Words of up to this many units are hashed with no branch on how many they have: a word is
// hashed as if zero units followed it up to this many.
constexpr std::size_t kHashedUnits = 4;

// A word's hash, taken a case-folded unit at a time (a first unit without its length) and its
// length last, so that a word read up to its end is hashed on the way.
class WordHash {
public:
    void Add(Unit unit) noexcept
    {
        m_hash = (m_hash ^ (unit | kCaseFoldBits)) * kMultiplier;
        m_hash ^= m_hash >> 29;
        ++m_added;
    }
    void AddFirst(Unit unit) noexcept { Add(unit & ~PaddedWords::kSizeBits); }
    [[nodiscard]] std::uint64_t Finish(std::size_t size) noexcept
    {
        while (m_added < kHashedUnits) {
            Add(0);
        }
        // The slot is taken from the top bits, so they must depend on every input bit.
        std::uint64_t hash = (m_hash ^ size) * kMultiplier;
        hash ^= hash >> 32;
        return hash * kMultiplier;
    }

private:
    std::uint64_t m_hash = 0;
    std::size_t m_added = 0;
};

// The hash of a word laid out as the store keeps it. Its first units are read whatever their
// number, each past its last as that last, taken as zero: never past the word's own memory.
std::uint64_t HashOf(const Unit* units) noexcept
{
    const std::size_t size = PaddedWords::SizeOf(units);
    const std::size_t count = PaddedWords::UnitsFor(size);
    WordHash hash;
    hash.AddFirst(units[0]);
    for (std::size_t i = 1; i < kHashedUnits; ++i) {
        hash.Add(units[std::min(i, count - 1)] & (i < count ? ~Unit{0} : 0));
    }
    for (std::size_t i = kHashedUnits; i < count; ++i) {
        hash.Add(units[i]);
    }
    return hash.Finish(size);
}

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

// Words are taken into the table a run at a time, so that the cache misses of a run's probes
// overlap rather than come one after another.
constexpr std::size_t kRun = 32;

// A word already laid out as the store keeps it, with its hash.
struct PaddedWord {
    const Unit* units;
    std::uint64_t hash;

    [[nodiscard]] std::uint64_t Hash() const noexcept { return hash; }
    // Whether the stored word is this word with letter case ignored. Its first unit holds its
    // length and first characters: most other words differ there.
    [[nodiscard]] bool IsStored(const Unit* stored) const noexcept
    {
        if ((stored[0] | kFirstCaseFoldBits) != (units[0] | kFirstCaseFoldBits)) {
            return false;
        }
        const std::size_t count = PaddedWords::UnitsFor(PaddedWords::SizeOf(units));
        for (std::size_t i = 1; i < count; ++i) {
            if ((stored[i] | kCaseFoldBits) != (units[i] | kCaseFoldBits)) {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] Place StoreIn(PaddedWords& store) const
    {
        return store.StoreUnits(units, PartOf(PaddedWords::Word(units)));
    }
};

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

void DistinctWords::Batch::ReserveWords(std::size_t words)
{
    // Grown, never shrunk, so that words are written in place with nothing cleared first; by a
    // run at the least, so that words added a few at a time soon need no more.
    if (m_words.size() - m_count < words) {
        m_words.resize(std::max({kRun, 2 * m_words.size(), m_count + words}));
    }
}

void DistinctWords::Batch::Append(std::string_view word)
{
    if (!IsWord(word)) {
        RefuseWord();
    }
    // Room first, so that a failure leaves the batch as it was.
    ReserveUnits(PaddedWords::UnitsFor(word.size()));
    ReserveWords(1);
    Unit* const at = Units() + m_used;
    PaddedWords::LayOut(word, at);
    m_words[m_count++] = {m_used, HashOf(at)};
    m_used += PaddedWords::UnitsFor(word.size());
}

void DistinctWords::Batch::AppendMade(UnitsWriter write, RandomSource& source, std::size_t count)
{
    // Made straight into the batch, laid out as the set keeps words, a stretch of units at a
    // time with no call per word, then hashed while they are still in the cache.
    constexpr std::size_t kStretch = 4096;
    static_assert(kStretch >= kUnitsRoom);
    for (std::uint64_t left = count; left > 0;) {
        ReserveUnits(kStretch);
        const std::uint64_t before = left;
        Unit* const from = Units() + m_used;
        const Unit* const end = write(source, from, from + kStretch, left);
        TakeMade(static_cast<std::size_t>(before - left), end);
    }
}

void DistinctWords::Batch::TakeMade(std::size_t words, const Unit* end)
{
    ReserveWords(words);
    const Unit* const units = Units();
    Word* const taken = m_words.data() + m_count;
    std::size_t used = m_used;
    for (std::size_t word = 0; word < words; ++word) {
        const Unit* const at = units + used;
        taken[word] = {used, HashOf(at)};
        used += PaddedWords::UnitsFor(PaddedWords::SizeOf(at));
    }
    m_count += words;
    m_used = static_cast<std::size_t>(end - units);
}

void DistinctWords::Add(const Batch& batch)
{
    const Unit* const units = batch.Units();
    const Batch::Word* const words = batch.m_words.data();
    AddChecked(batch.Count(), [units, words](std::size_t i) {
        return PaddedWord{units + words[i].start, words[i].hash};
    });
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

template <class WordAt> void DistinctWords::AddChecked(std::size_t count, const WordAt& word)
{
    // A probe reads two places in turn: the slot, and the word it names. For a run of words,
    // each is asked for ahead for all of them at once, so that their cache misses overlap
    // rather than come one after another. The asking changes nothing. (Asking a fixed distance
    // ahead word by word measured slower.)
    for (std::size_t first = 0; first < count; first += kRun) {
        const std::size_t end = std::min(first + kRun, count);
        if (const std::uint32_t* const slots = Slots(); slots != nullptr) {
            for (std::size_t i = first; i < end; ++i) {
                Prefetch(&slots[SlotOf(word(i).Hash())]);
            }
            for (std::size_t i = first; i < end; ++i) {
                const Hash hash = word(i).Hash();
                if (const std::uint32_t slot = slots[SlotOf(hash)]; slot != 0 && MayHold(slot, hash)) {
                    Prefetch(m_words.At(PlaceIn(slot)));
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
    std::uint32_t* const slots = Slots();
    const std::size_t mask = SlotCount() - 1;
    const Hash hash = word.Hash();
    std::size_t slot = SlotOf(hash);
    for (; slots[slot] != 0; slot = (slot + 1) & mask) {
        if (MayHold(slots[slot], hash) && word.IsStored(m_words.At(PlaceIn(slots[slot])))) {
            return;
        }
    }
    // Stored first, so that a failure leaves the set as it was.
    const Place place = word.StoreIn(m_words);
    if (std::uint64_t{place} + 1 > m_placeMask) {
        WidenPlaces(place);
    }
    slots[slot] = SlotValue(hash, place);
    ++m_count;
}

void DistinctWords::WidenPlaces(std::uint64_t place)
{
    // Widened to four times what is needed, so that the table is rewritten once for every
    // fourfold growth of the store; the hash bits given up are cleared in every slot.
    std::uint32_t mask = m_placeMask;
    while (mask != 0xFFFFFFFFU && mask < 4 * (place + 1)) {
        mask = (mask << 1) | 1;
    }
    const std::uint32_t cleared = mask & ~m_placeMask;
    std::uint32_t* const slots = Slots();
    for (std::size_t i = 0; i < SlotCount(); ++i) {
        slots[i] &= ~cleared;
    }
    m_placeMask = mask;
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
    // The words are read in order and hashed again; the new slots, all over the table, are
    // asked for a run at a time so that the misses overlap.
    std::array<std::pair<std::size_t, std::uint32_t>, kRun> run{};
    std::size_t inRun = 0;
    const auto placeRun = [&] {
        for (std::size_t i = 0; i < inRun; ++i) {
            std::size_t slot = run[i].first;
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = run[i].second;
        }
        inRun = 0;
    };
    m_words.ForEach([&](Place place) {
        const Hash hash = HashOf(m_words.At(place));
        const auto slot = static_cast<std::size_t>(hash >> shift);
        Prefetch(&slots[slot]);
        run[inRun++] = {slot, SlotValue(hash, place)};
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
    m_placeMask = kFirstPlaceMask;
    VisitInListOrder(store, count, keys, visit);
}

} // namespace halvane
