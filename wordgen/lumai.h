#pragma once

#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"

#include <cstdint>

namespace halvane {

// Lumai: soft, vowel-heavy, all lower case, hyphens between vowel groups, e.g. "lai-oo".
// A word is one shape, chosen by the sum of two draws so that middle shapes are common.

extern const SyllableTable LumaiConsonant; // weighted: "l" 4, "s" 4, "h" 2
extern const SyllableTable LumaiVowel;     // weighted, total 36: "a" 6, "aa" 1, … "ou" 3

// Word shapes indexed by the sum s = Draw(6) + Draw(6), 0 … 10.
extern const ShapeList LumaiShapes;

inline constexpr std::uint32_t kLumaiShapeDieFaces = 6;

void AppendLumaiWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeLumaiWord(RandomSource& source);

} // namespace halvane
