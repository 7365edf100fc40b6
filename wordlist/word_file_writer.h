#pragma once

#include "filesave/atomic_file.h"

#include <filesystem>
#include <string_view>

namespace halvane {

// Ends every line of a saved list, the last one too.
inline constexpr std::string_view kSavedLineEnd = "\r\n";

// Writes the saved-list format: each word followed by CR LF, one byte per character,
// no byte-order mark, no blank lines. Nothing replaces the file until Commit().
class WordFileWriter {
public:
    explicit WordFileWriter(const std::filesystem::path& path)
        : m_file(path)
    {
    }

    void Append(std::string_view word)
    {
        m_file.Write(word);
        m_file.Write(kSavedLineEnd);
    }

    void Commit() { m_file.Commit(); }

private:
    AtomicFile m_file;
};

} // namespace halvane
