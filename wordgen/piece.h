#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace halvane {

// A syllable piece or fixed string of a shape: up to eight characters, stored padded so that
// appending one copies eight bytes at once instead of calling memcpy for two or three.
class Piece {
public:
    static constexpr std::size_t kMaxSize = 8;

    constexpr Piece() = default;
    // Throws std::invalid_argument when text is longer than kMaxSize.
    constexpr explicit Piece(std::string_view text)
        : m_size(static_cast<std::uint8_t>(text.size()))
    {
        if (text.size() > kMaxSize) {
            throw std::invalid_argument("Piece: longer than eight characters");
        }
        text.copy(m_bytes.data(), text.size());
    }

    // Writes the text at out, followed by padding up to kMaxSize bytes, and returns the text's end.
    // The padding is written over by whatever comes next.
    char* WriteAt(char* out) const noexcept
    {
        std::memcpy(out, m_bytes.data(), kMaxSize);
        return out + m_size;
    }

    [[nodiscard]] constexpr std::string_view Text() const noexcept { return {m_bytes.data(), m_size}; }
    [[nodiscard]] constexpr std::size_t Size() const noexcept { return m_size; }

private:
    std::array<char, kMaxSize> m_bytes{};
    std::uint8_t m_size = 0;
};

} // namespace halvane
