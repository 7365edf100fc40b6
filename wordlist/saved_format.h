#pragma once

#include <string_view>

namespace halvane {

// Ends every line of a saved list, the last one too.
inline constexpr std::string_view kSavedLineEnd = "\r\n";

// Hands write the saved-list format's line for word: the word, one byte per character, then
// CR LF. A saved list is these lines and nothing else: no byte-order mark, no blank lines.
template <class Write> void WriteSavedLine(std::string_view word, Write&& write)
{
    write(word);
    write(kSavedLineEnd);
}

} // namespace halvane
