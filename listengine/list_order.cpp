#include "listengine/list_order.h"

#include "listengine/threads.h"
#include "memory/prefetch.h"
#include "wordlist/word_key.h"
#include "wordlist/word_order.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numeric>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace halvane {
namespace {

using Place = PaddedWords::Place;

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

// Whether the word ends within the characters its keys hold: the last of them is the end's code.
bool EndsInKeys(const KeyedWord& word) noexcept
{
    return (word.next & 0x1F) == 0;
}

// Sorts keyed words into list order; one to a thread, each with scratch room of its own, as
// long as the most words it sorts at once.
class Sorter {
public:
    Sorter(const PaddedWords& store, std::span<KeyedWord> scratch)
        : m_store(store)
        , m_scratch(scratch)
        , m_digitCounts(scratch.size() >= kManyWords ? std::make_unique<DigitCounts>() : nullptr)
    {
    }

    // Sorts words whose keys from their first character on are in place. Many words are sorted
    // by their first keys a few characters a pass from the last, which needs no pass for each
    // group of words alike so far, then those alike in their first keys by the rest.
    void SortByFirstKeys(std::span<KeyedWord> words)
    {
        if (words.size() < kManyWords) {
            SortByKeys(words, 0);
            return;
        }
        // Counted for every pass at once; a pass that would move nothing, as for the
        // characters all the words share, is left out.
        const auto digitOf = [](const KeyedWord& word, std::size_t digit) {
            return static_cast<std::size_t>(word.key >> (kDigitBits * digit)) & (kDigitCodes - 1);
        };
        DigitCounts& counts = *m_digitCounts;
        std::fill(counts.begin(), counts.end(), DigitCount{});
        for (const KeyedWord& word : words) {
            for (std::size_t digit = 0; digit < kDigits; ++digit) {
                ++counts[digit][digitOf(word, digit)];
            }
        }
        std::span<KeyedWord> from = words;
        std::span<KeyedWord> to = m_scratch.first(words.size());
        for (std::size_t digit = 0; digit < kDigits; ++digit) {
            DigitCount& next = counts[digit];
            if (std::find(next.begin(), next.end(), words.size()) != next.end()) {
                continue;
            }
            std::exclusive_scan(next.begin(), next.end(), next.begin(), std::uint32_t{0});
            for (const KeyedWord& word : from) {
                to[next[digitOf(word, digit)]++] = word;
            }
            std::swap(from, to);
        }
        if (from.data() != words.data()) {
            std::copy(from.begin(), from.end(), words.begin());
        }
        // Words alike in their first twelve characters go on by the rest.
        for (auto run = words.begin(); run != words.end();) {
            const auto runEnd
                = std::find_if(run, words.end(), [&](const KeyedWord& word) { return word.key != run->key; });
            if (runEnd - run > 1) {
                SortByKeys({run, runEnd}, 0, kWordKeyChars);
            }
            run = runEnd;
        }
    }

    // Sorts words whose keys from character `from` on are already in place, all alike in the
    // first `alike` characters from there.
    void SortByKeys(std::span<KeyedWord> words, std::size_t from, std::size_t alike = 0)
    {
        SortByCodes(words, alike);
        // Words with equal keys go on past the characters the keys hold, unless they end
        // within them: a key holds where a word ends, so those are one word, its repeats kept
        // in the order stored.
        for (auto run = words.begin(); run != words.end();) {
            const auto runEnd = std::find_if(
                run, words.end(), [&](const KeyedWord& word) { return !SameKeys(word, *run); });
            if (runEnd - run > 1 && !EndsInKeys(*run)) {
                SortFrom({run, runEnd}, from + kKeyedChars);
            }
            run = runEnd;
        }
    }

private:
    // Runs this short are sorted by comparison: too few to pay for a pass.
    static constexpr std::size_t kShortRun = 16;
    // Runs this long take two characters a pass: fewer passes for more counts.
    static constexpr std::size_t kLongRun = 4096;
    static constexpr std::size_t kMostCodes = 1024;
    // Words this many are sorted by their first keys a digit of this many bits a pass.
    static constexpr std::size_t kManyWords = 1024;
    static constexpr unsigned kDigitBits = 12;
    static constexpr std::size_t kDigits = (5 * kWordKeyChars + kDigitBits - 1) / kDigitBits;
    static constexpr std::size_t kDigitCodes = std::size_t{1} << kDigitBits;
    using DigitCount = std::array<std::uint32_t, kDigitCodes>;
    using DigitCounts = std::array<DigitCount, kDigits>;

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
        // Each word goes to its place in the scratch room, and all come back together.
        for (const KeyedWord& word : words) {
            m_scratch[next[codeOf(word)]++] = word;
        }
        std::copy_n(m_scratch.begin(), words.size(), words.begin());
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
    std::span<KeyedWord> m_scratch;
    std::unique_ptr<DigitCounts> m_digitCounts; // where many words are sorted at once
};

// Below this many words one thread sorts them all: starting another would cost more than it saves.
constexpr std::size_t kWordsForTwoThreads = std::size_t{1} << 17;

// The store's parts hold words in list order of their first characters, so each part is sorted
// on its own, right before its words are handed out, while they are still in the cache. Parts
// are sorted in turn on two threads, each in room of its own; this one hands out each part
// once it is sorted.
class PartSorter {
public:
    // Room for twice the most words a part holds.
    PartSorter(const PaddedWords& store, std::span<KeyedWord> room)
        : m_store(store)
        , m_sorter(store, room.subspan(room.size() / 2))
        , m_room(room.first(room.size() / 2))
    {
    }

    // The part's words in list order, in room.
    std::span<const KeyedWord> Sort(std::size_t part)
    {
        const std::span<KeyedWord> words = m_room.first(m_store.WordsIn(part));
        std::size_t at = 0;
        m_store.ForEachIn(part, [&](Place place) {
            KeyedWord& keyed = words[at++];
            keyed = {0, 0, place};
            SetKeys(keyed, m_store.Word(place), 0);
        });
        m_sorter.SortByFirstKeys(words);
        m_sorted = words;
        return words;
    }
    [[nodiscard]] std::span<const KeyedWord> LastSorted() const noexcept { return m_sorted; }

private:
    const PaddedWords& m_store;
    Sorter m_sorter;
    std::span<KeyedWord> m_room;
    std::span<const KeyedWord> m_sorted;
};

// What the two threads tell each other: the parts the second has sorted, and those this one is
// done with, counted in the second's turns.
class Handover {
public:
    void Sorted()
    {
        Change([this] { ++m_sorted; });
    }
    void Visited()
    {
        Change([this] { ++m_visited; });
    }
    void Stop()
    {
        Change([this] { m_stopped = true; });
    }
    // Waits until the second thread has sorted its `turn`-th part, counting from 0.
    void WaitSorted(std::size_t turn)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_sorted > turn; });
    }
    // Waits until the second thread's room is free for its `turn`-th part, the part before
    // handed out; false when the handing out has stopped instead.
    bool WaitFree(std::size_t turn)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_visited >= turn || m_stopped; });
        return !m_stopped;
    }

private:
    template <class Update> void Change(Update change)
    {
        {
            const std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_sorted = 0;
    std::size_t m_visited = 0;
    bool m_stopped = false;
};

// Hands out the sorted words but the repeats: a repeat follows the word it repeats, as sorted,
// and has the same keys.
void VisitSorted(const PaddedWords& store, std::span<const KeyedWord> sorted,
    const std::function<void(std::string_view)>& visit)
{
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i + kAhead < sorted.size()) {
            Prefetch(store.At(sorted[i + kAhead].place));
        }
        if (i > 0 && SameKeys(sorted[i], sorted[i - 1])
            && SameWord(store.Word(sorted[i].place), store.Word(sorted[i - 1].place))) {
            continue;
        }
        visit(store.Word(sorted[i].place));
    }
}

} // namespace

void VisitInListOrder(const PaddedWords& store, std::size_t count, LargeBlock& room,
    const std::function<void(std::string_view)>& visit)
{
    std::vector<std::size_t> parts;
    std::size_t largest = 0;
    for (std::size_t part = 0; part < PaddedWords::kParts; ++part) {
        if (const std::size_t words = store.WordsIn(part); words > 0) {
            parts.push_back(part);
            largest = std::max(largest, words);
        }
    }
    // Room for a part and its scratch on each thread; whatever the room held is written over.
    const std::size_t perThread = 2 * largest;
    room.Resize(std::max(room.Bytes(), 2 * perThread * sizeof(KeyedWord)));
    auto* const first = static_cast<KeyedWord*>(room.Data());
    std::uninitialized_default_construct_n(first, 2 * perThread);
    PartSorter sorter(store, {first, perThread});
    PartSorter restSorter(store, {first + perThread, perThread});

    // The second thread sorts every other part, each after this one has handed out the last.
    Handover handover;
    const auto sortRest = [&] {
        for (std::size_t turn = 0; 2 * turn + 1 < parts.size(); ++turn) {
            if (!handover.WaitFree(turn)) {
                return;
            }
            (void)restSorter.Sort(parts[2 * turn + 1]);
            handover.Sorted();
        }
    };
    std::thread rest;
    // Stopped and joined however this ends, visit's exceptions included.
    const struct JoinOnExit {
        std::thread& thread;
        Handover& handover;
        ~JoinOnExit()
        {
            if (thread.joinable()) {
                handover.Stop();
                thread.join();
            }
        }
    } joinOnExit{rest, handover};
    // Left out of a build without threads altogether, rather than tried and refused.
    if constexpr (kCanStartThreads) {
        if (count >= kWordsForTwoThreads && parts.size() > 1) {
            try {
                rest = std::thread(sortRest);
            } catch (const std::system_error&) {
                // No thread to be had: this one sorts them all below.
            }
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0 || !rest.joinable()) {
            VisitSorted(store, sorter.Sort(parts[i]), visit);
            continue;
        }
        handover.WaitSorted(i / 2);
        VisitSorted(store, restSorter.LastSorted(), visit);
        handover.Visited();
    }
}

} // namespace halvane
