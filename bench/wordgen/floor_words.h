#pragma once

#include <cstddef>
#include <cstdint>

namespace halvane::bench {

// The three grammars written as tightly as we know how, beside the program's makers: the same
// generator and draws, straight-line code over fixed tables, letters written into a buffer.
// For the same seed they make the same words as the program; the benchmarks measure the
// program's makers against them.
class FloorSource {
public:
    explicit FloorSource(std::uint64_t seed);
    std::uint32_t Draw(std::uint32_t n)
    {
        std::uint64_t product = std::uint64_t{Bits()} * n;
        if (static_cast<std::uint32_t>(product) < n) [[unlikely]] {
            const std::uint32_t threshold = (0U - n) % n;
            while (static_cast<std::uint32_t>(product) < threshold) {
                product = std::uint64_t{Bits()} * n;
            }
        }
        return static_cast<std::uint32_t>(product >> 32U);
    }

private:
    std::uint32_t Bits()
    {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<std::uint32_t>(old >> 59U);
        return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
    }

    std::uint64_t m_state = 0;
};

// Each writes one word at out (which has room for 72 characters) and returns its length.
std::size_t FloorCanonWord(FloorSource& source, char* out);
std::size_t FloorExtendedWord(FloorSource& source, char* out);
std::size_t FloorLumaiWord(FloorSource& source, char* out);

} // namespace halvane::bench
