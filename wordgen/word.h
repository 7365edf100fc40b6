#pragma once

#include "wordgen/random_source.h"
#include "wordgen/word_builder.h"

#include <span>
#include <string>

namespace halvane {

// A made word: ASCII letters, with single hyphens between its non-empty parts.
using Word = std::string;

// One of the word makers: takes the random source and returns one word.
using WordMaker = Word (*)(RandomSource&);

// A word maker that appends its word to a builder, so that a caller making many words can
// reuse one builder and allocate nothing per word.
using WordAppender = void (*)(RandomSource&, WordBuilder&);

// The maker that returns what the appender appends to an empty builder.
template <WordAppender append> Word MakeWithAppender(RandomSource& source)
{
    WordBuilder word;
    append(source, word);
    return word.Take();
}

// Joins parts with "-" between neighbours; one part comes back unchanged.
[[nodiscard]] Word JoinParts(std::span<const std::string> parts);

} // namespace halvane
