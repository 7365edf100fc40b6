#pragma once

#include "wordgen/piece.h"

#include <cstddef>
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
        if (piece.Size() > kCapacity - m_size) [[unlikely]] {
            NoRoom();
        }
        // The slack after kCapacity takes a whole padded piece.
        m_size = static_cast<std::size_t>(piece.WriteAt(m_chars + m_size) - m_chars);
    }

    // Appends what write(end) writes from the word's end on and returns the end of: at most
    // `longest` characters, and padding after them up to Piece::kMaxSize bytes.
    // Throws std::length_error, before calling write, when `longest` more characters would not
    // fit, and leaves the word as it was.
    template <std::size_t longest, typename Write> void AppendWritten(Write&& write)
    {
        static_assert(longest <= kCapacity, "the builder cannot hold the longest word");
        if (m_size > kCapacity - longest) [[unlikely]] {
            NoRoom();
        }
        m_size = static_cast<std::size_t>(write(m_chars + m_size) - m_chars);
    }

    void Clear() noexcept { m_size = 0; }

    [[nodiscard]] std::string_view View() const noexcept { return {m_chars, m_size}; }
    [[nodiscard]] bool Empty() const noexcept { return m_size == 0; }
    [[nodiscard]] std::string Take() const { return {m_chars, m_size}; }

private:
    [[noreturn]] static void NoRoom();

    char m_chars[kCapacity + Piece::kMaxSize]{};
    std::size_t m_size = 0;
};

// The word that write(out) writes into an empty builder (see AppendWritten).
template <std::size_t longest, typename Write> std::string MakeWritten(Write&& write)
{
    WordBuilder word;
    word.AppendWritten<longest>(write);
    return word.Take();
}

} // namespace halvane
