#pragma once

#include "wordgen/piece.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace halvane {

// A word under construction, kept on the stack: the makers allocate nothing until the finished
// word is taken, and then at most once. One builder can be cleared and used for word after word.
class WordBuilder {
public:
    // Longer than the longest word any maker makes (63 characters, Zhor extended).
    static constexpr std::size_t kCapacity = 64;

    // Throws std::length_error when the piece does not fit, and leaves the word as it was.
    void Append(const Piece& piece)
    {
        // Copying first is safe: the slack after kCapacity takes a whole padded piece.
        std::memcpy(m_chars + m_size, piece.PaddedBytes(), Piece::kMaxSize);
        m_size += piece.Size();
        if (m_size > kCapacity) [[unlikely]] {
            Overflow(piece.Size());
        }
    }

    void Clear() noexcept { m_size = 0; }

    [[nodiscard]] std::string_view View() const noexcept { return {m_chars, m_size}; }
    [[nodiscard]] bool Empty() const noexcept { return m_size == 0; }
    [[nodiscard]] std::string Take() const { return {m_chars, m_size}; }

private:
    [[noreturn]] void Overflow(std::size_t appended);

    char m_chars[kCapacity + Piece::kMaxSize]{};
    std::size_t m_size = 0;
};

} // namespace halvane
