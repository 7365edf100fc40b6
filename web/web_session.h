#pragma once

#include "wordgen/random_source.h"
#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <string>
#include <string_view>

namespace halvane::web {

// What the browser page works on: one random source and one word list, as the window has.
// Each change to the list comes back as lines "ROW<TAB>WORD\n", one per inserted word in the
// order inserted, so the page can insert the same rows into its own list element.
class WebSession {
public:
    // Seeded from the clock and the browser's entropy source.
    WebSession();

    // One press of a make button: a batch of WordList::kBatchAttempts words.
    std::string_view Press(Style style);

    // Fills the list as "halvane-words STYLE --list -n COUNT -s SEED" prints it; an empty COUNT
    // or SEED is left out, as on the command line. The list must be empty. Throws
    // cli::UsageError with the tool's message for a bad value, or when COUNT is above kMaxCount.
    std::string_view Fill(std::string_view style, std::string_view count, std::string_view seed);

    // Most words a shared link may ask for: more would keep a phone busy for minutes.
    static constexpr std::uint64_t kMaxCount = 100'000;

    void Clear() noexcept { m_list.Clear(); }

    // The bytes "Save List" writes: the saved-list format of the list.
    std::string SavedBytes() const;

private:
    RandomSource m_source;
    WordList m_list;
    std::string m_changes;
};

} // namespace halvane::web
