#pragma once

#include "filesave/atomic_file.h"
#include "wordlist/saved_format.h"

#include <filesystem>
#include <string_view>

namespace halvane {

// Writes a saved list, a line at a time. Nothing replaces the file until Commit().
class WordFileWriter {
public:
    explicit WordFileWriter(const std::filesystem::path& path)
        : m_file(path)
    {
    }

    void Append(std::string_view word)
    {
        WriteSavedLine(word, [this](std::string_view bytes) { m_file.Write(bytes); });
    }

    void Commit() { m_file.Commit(); }

private:
    AtomicFile m_file;
};

} // namespace halvane
