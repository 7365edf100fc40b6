#include "listengine/distinct_words.h"

#include "listengine/list_order.h"
#include "memory/prefetch.h"
#include "memory/room_for_one_more.h"
#include "wordlist/word_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

// Words are taken into the table a run at a time, so that the cache misses of a run's probes
// overlap rather than come one after another.
constexpr std::size_t kRun = 32;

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

// Lays word's characters out at `to` as the store keeps them, hashing each unit on the way;
// returns the word's header.
Unit LaidOut(std::string_view word, Unit* to) noexcept
{
    WordHash hash;
    for (std::size_t i = 0; i < (word.size() + 7) / 8; ++i) {
        to[i] = UnitAt(word, 8 * i);
        hash.Add(to[i] | kCaseFoldBits);
    }
    return HeaderOf(hash.Finish(word.size()), word.size());
}

Unit OutsideHeaderOf(std::string_view word) noexcept
{
    WordHash hash;
    for (std::size_t at = 0; at < word.size(); at += 8) {
        hash.Add(UnitAt(word, at) | kCaseFoldBits);
    }
    return HeaderOf(hash.Finish(word.size()), word.size());
}

} // namespace

void DistinctWords::Batch::Clear() noexcept
{
    m_used = 0;
    m_starts.clear();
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
    ReserveOneMore(m_starts);
    Unit* const at = Units() + m_used;
    at[0] = LaidOut(word, at + 1);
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
    ReserveUnits(2 * words + static_cast<std::size_t>(end - line) / sizeof(Unit));
    const std::size_t first = m_starts.size();
    m_starts.resize(first + words);
    // Kept in locals: the units written might otherwise be taken to change them.
    Unit* const units = Units();
    std::size_t* const starts = m_starts.data() + first;
    std::size_t used = m_used;
    for (std::size_t word = 0; word < words; ++word) {
        Unit* const at = units + used;
        std::size_t size = 0;
        if constexpr (std::endian::native == std::endian::little) {
            WordHash hash;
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
            at[0] = HeaderOf(hash.Finish(size), size);
        } else {
            const auto* const newline
                = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
            const std::string_view chars(line, static_cast<std::size_t>(newline - line));
            size = chars.size();
            at[0] = LaidOut(chars, at + 1);
        }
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
    VisitInListOrder(store, count, keys, visit);
}

} // namespace halvane
