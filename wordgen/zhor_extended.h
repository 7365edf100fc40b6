#pragma once

#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"
#include "wordgen/word_builder.h"
#include "wordgen/zhor_grammar.h"

#include <array>
#include <cstdint>

namespace halvane {

// Zhor in its extended form: one to four parts, each capitalised, e.g. "Tchaakee", "Ho-Enoo".
// A part simply stops after a consonant group or a vowel group; there are no final tables.

inline constexpr SyllableTable ExtendedInitial
    = SyllableTable::Uniform({"Ch", "H", "K", "N", "S", "T", "Tch"});
inline constexpr SyllableTable ExtendedLeadVowel = SyllableTable::Uniform({"A", "E", "O"});
// The same nine entries, in the same order, as CanonMedial.
inline constexpr SyllableTable ExtendedMedial
    = SyllableTable::Uniform({"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
inline constexpr SyllableTable ExtendedVowel = SyllableTable::Uniform({"a", "aa", "e", "ee", "o", "oo"});

// The slots of extended's shapes, by the letters the shapes are written with, and its part shapes
// in draw order.
namespace extended_shapes {
inline constexpr Slot I = Pick(ExtendedInitial);
inline constexpr Slot L = Pick(ExtendedLeadVowel);
inline constexpr Slot M = Pick(ExtendedMedial);
inline constexpr Slot V = Pick(ExtendedVowel);

inline constexpr std::array<Shape, 5> kConsonantLed = {{
    {I, V},
    {I, V, M},
    {I, V, M, V},
    {I, V, M, V, M},
    {I, V, M, V, M, V},
}};

inline constexpr std::array<Shape, 5> kVowelLed = {{
    {L, M},
    {L, M, V},
    {L, M, V, M},
    {L, M, V, M, V},
    {L, M, V, M, V, M},
}};
} // namespace extended_shapes

inline constexpr const std::array<Shape, 5>& ExtendedConsonantShapes = extended_shapes::kConsonantLed;
inline constexpr const std::array<Shape, 5>& ExtendedVowelShapes = extended_shapes::kVowelLed;

// A word has 1 + Draw(kExtendedMaxParts) parts.
inline constexpr std::uint32_t kExtendedMaxParts = 4;

// The shapes and the part count together.
inline constexpr ZhorGrammar ExtendedGrammar
    = {ExtendedConsonantShapes, ExtendedVowelShapes, kExtendedMaxParts};

void AppendZhorExtendedWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeZhorExtendedWord(RandomSource& source);

} // namespace halvane
