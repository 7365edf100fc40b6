#pragma once

#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"
#include "wordgen/zhor_grammar.h"

#include <cstdint>
#include <string>

namespace halvane {

// Zhor in its extended form: one to four parts, each capitalised, e.g. "Tchaakee", "Ho-Enoo".
// A part simply stops after a consonant group or a vowel group; there are no final tables.

extern const SyllableTable ExtendedInitial;   // "Ch" "H" "K" "N" "S" "T" "Tch"
extern const SyllableTable ExtendedLeadVowel; // "A" "E" "O"
extern const SyllableTable ExtendedMedial;    // the same nine entries, in the same order, as CanonMedial
extern const SyllableTable ExtendedVowel;     // "a" "aa" "e" "ee" "o" "oo"

// Part shapes in draw order: consonant-led (I V … I V M V M V) and vowel-led (L M … L M V M V M).
extern const ShapeList ExtendedConsonantShapes;
extern const ShapeList ExtendedVowelShapes;

// A word has 1 + Draw(kExtendedMaxParts) parts.
inline constexpr std::uint32_t kExtendedMaxParts = 4;

// The shapes and the part count together.
extern const ZhorGrammar ExtendedGrammar;

void AppendZhorExtendedWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeZhorExtendedWord(RandomSource& source);
// Draw(6): 0-4 make a consonant-led part, 5 a vowel-led one.
[[nodiscard]] std::string MakeExtendedPart(RandomSource& source);
[[nodiscard]] std::string MakeExtendedConsonantPart(RandomSource& source);
[[nodiscard]] std::string MakeExtendedVowelPart(RandomSource& source);

} // namespace halvane
