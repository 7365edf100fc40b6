#pragma once

#include "wordgen/shape.h"
#include "wordgen/style.h"
#include "wordgen/zhor_grammar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace halvane {

// An exact, unsigned whole number of any size: Zhor extended can make more than 2^64 different
// words.
class WordCount {
public:
    WordCount() = default;
    explicit WordCount(std::uint64_t value);

    WordCount& operator+=(const WordCount& other);
    friend WordCount operator+(WordCount a, const WordCount& b) { return a += b; }
    friend WordCount operator*(const WordCount& a, const WordCount& b);
    friend bool operator==(const WordCount& a, const WordCount& b) = default;

    // In decimal, without leading zeros ("0" for zero).
    [[nodiscard]] std::string ToString() const;

private:
    // Base 10^9, least significant first, without zero digits at the top: zero has none.
    std::vector<std::uint32_t> m_digits;
};

// Every different text the shapes can be filled with, sorted and without repeats; a text that
// several shapes or table picks reach is there once.
[[nodiscard]] std::vector<std::string> DistinctFillings(const ShapeList& shapes);

// How many different words the grammar makes. Its parts hold no hyphen, so the parts of a word
// are known from the word, and words of k parts number (different parts)^k.
// Throws std::invalid_argument when a part could hold a hyphen.
[[nodiscard]] WordCount CountPossibleZhorWords(const ZhorGrammar& grammar);

// How many different words the style's maker can make.
[[nodiscard]] WordCount CountPossibleWords(Style style);

} // namespace halvane
