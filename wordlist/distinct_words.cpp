#include "wordlist/distinct_words.h"

#include "wordlist/prefetch.h"
#include "wordlist/room_for_one_more.h"
#include "wordlist/word_key.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace halvane {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15U;
// Setting bit 5 of every byte folds letter case and leaves "-" as it is, so for words of letters
// and hyphens, folded bytes are equal exactly when the words are the same word.
constexpr std::uint64_t kFold = 0x2020202020202020U;

// Eight bytes of word from `at` on, fewer at its end (the rest zero), folded.
std::uint64_t FoldedChunk(std::string_view word, std::size_t at) noexcept
{
    const std::size_t size = std::min<std::size_t>(8, word.size() - at);
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, word.data() + at, size);
    return chunk | (kFold >> (8 * (8 - size)));
}

// SameWord for words already known to hold only letters and hyphens, eight bytes at a time.
bool SameValidWord(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t at = 0; at < a.size(); at += 8) {
        if (FoldedChunk(a, at) != FoldedChunk(b, at)) {
            return false;
        }
    }
    return true;
}

struct Keyed {
    WordKey key;
    TextArena::Ref ref;
};

// Sorts words that agree on their first `from` characters into list order, twelve characters
// at a time: by the key of the next twelve, then each run of equal keys by the twelve after.
// Every word's text is read once a round, and no comparison reads a text.
void SortFrom(std::span<Keyed> words, std::size_t from, const TextArena& text)
{
    for (Keyed& word : words) {
        const std::string_view whole = text.View(word.ref);
        word.key = *KeyOf(whole.substr(std::min(from, whole.size())));
    }
    std::sort(words.begin(), words.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    // Distinct words with equal keys go on past the twelve characters: the key holds where a
    // word ends.
    for (auto run = words.begin(); run != words.end();) {
        const auto runEnd
            = std::find_if(run, words.end(), [&](const Keyed& word) { return word.key != run->key; });
        if (runEnd - run > 1) {
            SortFrom({run, runEnd}, from + kWordKeyChars, text);
        }
        run = runEnd;
    }
}

} // namespace

DistinctWords::Hash DistinctWords::HashOf(std::string_view word) noexcept
{
    Hash hash = word.size();
    for (std::size_t at = 0; at < word.size(); at += 8) {
        hash = (hash ^ FoldedChunk(word, at)) * kMultiplier;
        hash ^= hash >> 29;
    }
    // The slot is taken from the top bits, so they must depend on every input bit.
    hash ^= hash >> 32;
    return hash * kMultiplier;
}

void DistinctWords::Add(std::span<const std::string> words)
{
    // A probe reads three places in turn: the slot, the word's reference, its text. For a run
    // of words, each step is asked for ahead for all of them at once, so that their cache
    // misses overlap rather than come one after another. The asking changes nothing.
    constexpr std::size_t kRun = 32;
    std::array<Hash, kRun> hashes{};
    std::array<std::uint32_t, kRun> firstSlots{};
    for (std::size_t first = 0; first < words.size(); first += kRun) {
        const std::size_t count = std::min(kRun, words.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = HashOf(words[first + i]);
        }
        if (!m_slots.empty()) {
            for (std::size_t i = 0; i < count; ++i) {
                Prefetch(&m_slots[SlotOf(hashes[i])]);
            }
            for (std::size_t i = 0; i < count; ++i) {
                firstSlots[i] = m_slots[SlotOf(hashes[i])];
                if (firstSlots[i] != 0) {
                    Prefetch(&m_words[firstSlots[i] - 1]);
                }
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (firstSlots[i] != 0) {
                    Prefetch(m_text.View(m_words[firstSlots[i] - 1]).data());
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            AddOne(words[first + i], hashes[i]);
        }
    }
}

void DistinctWords::AddOne(std::string_view word, Hash hash)
{
    if (word.empty() || word.size() > TextArena::kMaxSize || !KeyOf(word)) {
        throw std::invalid_argument("DistinctWords: a word holds one or more letters and hyphens");
    }
    if ((m_words.size() + 1) * 2 > m_slots.size()) {
        Grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = SlotOf(hash);
    for (; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        if (SameValidWord(m_text.View(m_words[m_slots[slot] - 1]), word)) {
            return;
        }
    }
    if (m_words.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
        throw std::length_error("DistinctWords: too many words");
    }
    // Room first, so that a failure leaves the set as it was.
    ReserveOneMore(m_words);
    m_words.push_back(m_text.Store(word));
    m_slots[slot] = static_cast<std::uint32_t>(m_words.size());
}

void DistinctWords::Grow()
{
    // Kept at most half full, so that a probe rarely reads past its first slot; grown four
    // times over, so that each word is moved a third as often as by doubling, for at most the
    // same table at the end.
    const std::size_t size = m_slots.empty() ? 1024 : m_slots.size() * 4;
    std::vector<std::uint32_t> slots(size, 0);
    const auto shift = static_cast<unsigned>(64 - std::countr_zero(size));
    const std::size_t mask = size - 1;
    // The words' texts are read in order; their new slots, all over the table, are asked for
    // a run at a time so that the misses overlap.
    constexpr std::size_t kRun = 32;
    std::array<std::size_t, kRun> firstSlots{};
    for (std::size_t first = 0; first < m_words.size(); first += kRun) {
        const std::size_t count = std::min(kRun, m_words.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            firstSlots[i] = static_cast<std::size_t>(HashOf(m_text.View(m_words[first + i])) >> shift);
            Prefetch(&slots[firstSlots[i]]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t slot = firstSlots[i];
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = static_cast<std::uint32_t>(first + i + 1);
        }
    }
    m_slots = std::move(slots);
    m_shift = shift;
}

void DistinctWords::TakeInListOrder(const std::function<void(std::string_view)>& visit)
{
    // The set is emptied first, whatever happens next; the table goes at once, so that the
    // sort's keys take its place in memory.
    const TextArena text = std::exchange(m_text, TextArena{});
    std::vector<TextArena::Ref> words = std::exchange(m_words, {});
    // Swapped out, as assigning {} would keep the memory.
    std::vector<std::uint32_t>().swap(m_slots);
    m_shift = 64;

    std::vector<Keyed> sorted;
    sorted.reserve(words.size());
    for (const TextArena::Ref ref : words) {
        sorted.push_back({0, ref});
    }
    std::vector<TextArena::Ref>().swap(words);
    SortFrom(sorted, 0, text);
    // The texts lie in the order first seen: each is asked for some words ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i + kAhead < sorted.size()) {
            Prefetch(text.View(sorted[i + kAhead].ref).data());
        }
        visit(text.View(sorted[i].ref));
    }
}

} // namespace halvane
