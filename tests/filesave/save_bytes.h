#pragma once

#include "filesave/atomic_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace halvane::testing {

// What SaveNewBytes writes.
inline constexpr const char* kNewBytes = "Ka\r\nla\r\n";

// Replaces path's content with bytes, in pieces of pieceSize as a writer of lines would give them.
inline void SaveBytes(const std::filesystem::path& path, std::string_view bytes, std::size_t pieceSize = 7)
{
    AtomicFile file(path);
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        file.Write(bytes.substr(at, pieceSize));
    }
    file.Commit();
}

inline void SaveNewBytes(const std::filesystem::path& path)
{
    SaveBytes(path, kNewBytes);
}

// Bytes enough to need several of the file's buffers, none alike in a row.
inline std::string ManyBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return bytes;
}

} // namespace halvane::testing
