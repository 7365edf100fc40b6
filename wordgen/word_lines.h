#pragma once

#include "wordgen/piece.h"
#include "wordgen/random_source.h"
#include "wordgen/word_builder.h"

#include <cstddef>
#include <cstdint>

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

} // namespace halvane
