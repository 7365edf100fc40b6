#pragma once

#include "wordlist/word_list.h"

#include <filesystem>

namespace halvane::testing {

// What SaveNewWords writes.
inline constexpr const char* kNewBytes = "Ka\r\nla\r\n";

// Saves a two-word list to path, as the window's Save button would.
inline void SaveNewWords(const std::filesystem::path& path)
{
    WordList list;
    list.Add("Ka");
    list.Add("la");
    list.SaveToFile(path);
}

} // namespace halvane::testing
