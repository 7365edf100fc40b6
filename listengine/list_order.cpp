#include "listengine/list_order.h"

#include "listengine/threads.h"
#include "memory/prefetch.h"
#include "wordlist/word_key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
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

void VisitInListOrder(const PaddedWords& store, std::size_t count, LargeBlock& room,
    const std::function<void(std::string_view)>& visit)
{
    std::vector<std::size_t> ends;
    const std::span<KeyedWord> sorted = Bucketed(store, count, room, ends);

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
