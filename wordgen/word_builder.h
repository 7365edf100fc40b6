#pragma once

#include "wordgen/piece.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace halvane {

// A word under construction, kept on the stack: the makers allocate nothing until the finished
// word is taken, and then at most once.
class WordBuilder {
public:
    // Longer than the longest word any maker makes (63 characters, Zhor extended).
    static constexpr std::size_t kCapacity = 64;

    // Throws std::length_error when the piece does not fit.
    void Append(const Piece& piece)
    {
        if (piece.Size() > kCapacity - m_size) {
            throw std::length_error("WordBuilder: word longer than the builder holds");
        }
        // The slack after kCapacity takes the padding of a piece that ends near the end.
        std::memcpy(m_chars + m_size, piece.PaddedBytes(), Piece::kMaxSize);
        m_size += piece.Size();
    }

    [[nodiscard]] std::string_view View() const noexcept { return {m_chars, m_size}; }
    [[nodiscard]] bool Empty() const noexcept { return m_size == 0; }
    [[nodiscard]] std::string Take() const { return {m_chars, m_size}; }

private:
    char m_chars[kCapacity + Piece::kMaxSize]{};
    std::size_t m_size = 0;
};

} // namespace halvane
