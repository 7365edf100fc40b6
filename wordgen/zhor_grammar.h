#pragma once

#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/word.h"
#include "wordgen/word_builder.h"

#include <cstdint>
#include <string>

namespace halvane {

// How both Zhor forms build a word from their own tables: 1 + Draw(maxParts) parts joined by
// hyphens; each part vowel-led when Draw(6) is 5, else consonant-led, in a drawn shape.
struct ZhorGrammar {
    const ShapeList& consonantLed;
    const ShapeList& vowelLed;
    std::uint32_t maxParts;
};

// The part-kind draw: Draw(kPartKindRange) == kPartKindRange - 1 makes a vowel-led part.
inline constexpr std::uint32_t kPartKindRange = 6;

void AppendZhorPart(const ZhorGrammar& grammar, RandomSource& source, WordBuilder& out);
[[nodiscard]] std::string MakeZhorPart(const ZhorGrammar& grammar, RandomSource& source);
void AppendZhorWord(const ZhorGrammar& grammar, RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeZhorWord(const ZhorGrammar& grammar, RandomSource& source);

} // namespace halvane
