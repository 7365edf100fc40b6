#pragma once

#include "wordgen/random_source.h"

#include <span>
#include <string>

namespace halvane {

// A made word: ASCII letters, with single hyphens between its non-empty parts.
using Word = std::string;

// One of the word makers: takes the random source and returns one word.
using WordMaker = Word (*)(RandomSource&);

// Joins parts with "-" between neighbours; one part comes back unchanged.
[[nodiscard]] Word JoinParts(std::span<const std::string> parts);

} // namespace halvane
