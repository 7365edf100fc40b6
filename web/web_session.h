#pragma once

#include "wordgen/random_source.h"
#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <string>
#include <string_view>

namespace halvane::web {

// What the browser page works on: one random source and one word list, as the window has.
// Each change to the list comes back as lines "ROW<TAB>WORD\n", one per new word, where ROW is
// the word's row once the change is done and the lines go by ascending ROW, so that the page can
// merge them into its own list in one pass.
class WebSession {
public:
    // Seeded from the clock and the browser's entropy source.
    WebSession();

    // One press of a make button: a batch of WordList::kBatchAttempts words.
    std::string_view Press(Style style);

    // Fills the empty list as "halvane-words STYLE --list -n COUNT -s SEED" prints it; an empty
    // COUNT or SEED is left out, as on the command line. Throws LinkError for a bad value, or
    // when COUNT is above kMaxLinkCount; std::logic_error when the list is not empty.
    std::string_view Fill(std::string_view style, std::string_view count, std::string_view seed);

    void Clear() noexcept { m_list.Clear(); }

    // The bytes "Save List" writes: the saved-list format of the list.
    std::string SavedBytes() const;

private:
    RandomSource m_source;
    WordList m_list;
    std::string m_changes;
};

} // namespace halvane::web
