#pragma once

#include "wordgen/piece.h"
#include "wordgen/random_source.h"
#include "wordgen/word_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace halvane {

// Words by the million as lines of text, for the command-line tool: one call fills a block with
// lines, so that no word costs a call, and the generator's state stays in registers throughout.

// Writes words from out on, each followed by "\n", while count is above 0 and at least
// kLineRoom bytes are left before end; lowers count by the words written and returns the end of
// the last line. Bytes after it, up to end, may have been written over.
using LinesWriter = char* (*)(RandomSource& source, char* out, char* end, std::uint64_t& count);

// What writing one line may take: the longest word and a piece's padding after it, which is
// more than its "\n".
inline constexpr std::size_t kLineRoom = WordBuilder::kCapacity + Piece::kMaxSize;

// The LinesWriter for a maker that writes one word at a char* (as WriteZhorWord and
// WriteLumaiWord do) and returns its end.
template <auto writeWord>
[[gnu::flatten]] char* WriteLines(RandomSource& source, char* out, char* end, std::uint64_t& count)
{
    if (static_cast<std::size_t>(end - out) < kLineRoom) {
        return out;
    }
    char* const lastStart = end - kLineRoom;
    return source.WithGenerator([&](RandomSource::Generator& generator) {
        std::uint64_t left = count;
        while (left > 0 && out <= lastStart) {
            out = writeWord(generator, out);
            *out++ = '\n';
            --left;
        }
        count = left;
        return out;
    });
}

// Words by the million laid out for a list: each word's length in two bytes, then its
// characters, zero-padded to a whole eight-byte unit, the next word in the unit after. Writes
// words from out on while count is above 0 and at least kUnitsRoom units are left before end;
// lowers count by the words written and returns the end of the last word's units. Units after
// it, up to end, may have been written over.
using UnitsWriter
    = std::uint64_t* (*)(RandomSource& source, std::uint64_t* out, std::uint64_t* end, std::uint64_t& count);

inline constexpr std::size_t kUnitLengthBytes = 2;
// Units a word of `size` characters takes.
constexpr std::size_t UnitsForWord(std::size_t size) noexcept
{
    return (kUnitLengthBytes + size + 7) / 8;
}
// What writing one word may take: its length, the longest word and a piece's padding after it.
inline constexpr std::size_t kUnitsRoom = (kUnitLengthBytes + kLineRoom + 7) / 8;

// The UnitsWriter for a maker that writes one word at a char* and returns its end.
template <auto writeWord>
[[gnu::flatten]] std::uint64_t* WriteUnits(
    RandomSource& source, std::uint64_t* out, std::uint64_t* end, std::uint64_t& count)
{
    if (static_cast<std::size_t>(end - out) < kUnitsRoom) {
        return out;
    }
    std::uint64_t* const lastStart = end - kUnitsRoom;
    return source.WithGenerator([&](RandomSource::Generator& generator) {
        std::uint64_t left = count;
        while (left > 0 && out <= lastStart) {
            // Characters may be written through any object's bytes.
            char* const chars = reinterpret_cast<char*>(out) + kUnitLengthBytes;
            char* const wordEnd = writeWord(generator, chars);
            const auto size = static_cast<std::uint16_t>(wordEnd - chars);
            // Zero from the word's end to past its last unit's.
            std::memset(wordEnd, 0, sizeof(std::uint64_t));
            std::memcpy(out, &size, sizeof size);
            out += UnitsForWord(size);
            --left;
        }
        count = left;
        return out;
    });
}

} // namespace halvane
