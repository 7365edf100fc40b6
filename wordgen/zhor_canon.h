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

// Zhor in its canon form: one to three parts, each capitalised, e.g. "Chootka", "Sas-Arra".

inline constexpr SyllableTable CanonInitial = SyllableTable::Uniform({"Ch", "S", "T", "K"});
inline constexpr SyllableTable CanonVowel = SyllableTable::Uniform({"a", "ee", "o", "oo"});
inline constexpr SyllableTable CanonMedial
    = SyllableTable::Uniform({"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
inline constexpr SyllableTable CanonFinalConsonant = SyllableTable::Uniform({"h", "n", "r", "rr", "s"});
inline constexpr SyllableTable CanonFinalVowel = SyllableTable::Uniform({"a", "o"});

// The slots of canon's shapes, by the letters the shapes are written with, and its part shapes
// in draw order.
namespace canon_shapes {
inline constexpr Slot I = Pick(CanonInitial);
inline constexpr Slot V = Pick(CanonVowel);
inline constexpr Slot M = Pick(CanonMedial);
inline constexpr Slot Fc = Pick(CanonFinalConsonant);
inline constexpr Slot Fv = Pick(CanonFinalVowel);
inline constexpr Slot A = Fixed("A");

inline constexpr std::array<Shape, 5> kConsonantLed = {{
    {I, Fv},
    {I, V, Fc},
    {I, V, M, Fv},
    {I, V, M, V, Fc},
    {I, V, M, V, M, Fv},
}};

inline constexpr std::array<Shape, 5> kVowelLed = {{
    {A, Fc},
    {A, M, Fv},
    {A, M, V, Fc},
    {A, M, V, M, Fv},
    {A, M, V, M, V, Fc},
}};
} // namespace canon_shapes

inline constexpr const std::array<Shape, 5>& CanonConsonantShapes = canon_shapes::kConsonantLed;
inline constexpr const std::array<Shape, 5>& CanonVowelShapes = canon_shapes::kVowelLed;

// A word has 1 + Draw(kCanonMaxParts) parts.
inline constexpr std::uint32_t kCanonMaxParts = 3;

// The shapes and the part count together.
inline constexpr ZhorGrammar CanonGrammar = {CanonConsonantShapes, CanonVowelShapes, kCanonMaxParts};

void AppendZhorCanonWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeZhorCanonWord(RandomSource& source);

} // namespace halvane
