#pragma once

#include "wordgen/random_source.h"
#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane::web {

// What the browser page works on: one random source and one word list, as the window has.
// A press comes back as lines "ROW<TAB>WORD\n", one per new word, where ROW is the word's row
// once the change is done and the lines go by ascending ROW, so that the page can merge them
// into its own list in one pass. A shared link's words are made a slice at a time, so that the
// page can draw and answer input between slices.
class WebSession {
public:
    // Seeded from the clock and the browser's entropy source.
    WebSession();

    // One press of a make button: a batch of WordList::kBatchAttempts words. Throws
    // std::logic_error while a link's words are still being made: the press would take draws
    // from the middle of the link's.
    std::string_view Press(Style style);

    // Starts filling the empty list as "halvane-words STYLE --list -n COUNT -s SEED" prints it;
    // an empty COUNT or SEED is left out, as on the command line. FillStep() then makes the
    // words. Throws LinkError for a bad value, or when COUNT is above kMaxLinkCount;
    // std::logic_error when the list is not empty or a fill is under way.
    void StartFill(std::string_view style, std::string_view count, std::string_view seed);

    // Makes up to `attempts` more of the link's words; returns how many are still to make
    // (0 once the list holds them all, and when no fill is under way).
    std::uint64_t FillStep(std::uint64_t attempts);

    // The words of rows [from, from + count) that exist, as "WORD\n" lines.
    std::string_view Rows(std::size_t from, std::size_t count);

    [[nodiscard]] std::size_t Count() const noexcept { return m_list.Count(); }

    // Empties the list and drops a fill under way.
    void Clear() noexcept
    {
        m_list.Clear();
        m_fillLeft = 0;
    }

    // The bytes "Save List" writes: the saved-list format of the list.
    std::string SavedBytes() const;

private:
    RandomSource m_source;
    WordList m_list;
    std::string m_changes;
    Style m_fillStyle = Style::ZhorCanon;
    std::uint64_t m_fillLeft = 0; // attempts a fill has still to make
};

} // namespace halvane::web
