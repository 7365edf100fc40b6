#pragma once

#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"
#include "wordgen/zhor_grammar.h"

#include <cstdint>
#include <string>

namespace halvane {

// Zhor in its canon form: one to three parts, each capitalised, e.g. "Chootka", "Sas-Arra".

extern const SyllableTable CanonInitial;        // "Ch" "S" "T" "K"
extern const SyllableTable CanonVowel;          // "a" "ee" "o" "oo"
extern const SyllableTable CanonMedial;         // "ch" "h" "k" "n" "rr" "s" "ss" "tch" "tk"
extern const SyllableTable CanonFinalConsonant; // "h" "n" "r" "rr" "s"
extern const SyllableTable CanonFinalVowel;     // "a" "o"

// Part shapes in draw order: consonant-led (I Fv … I V M V M Fv) and vowel-led ("A" Fc …).
extern const ShapeList CanonConsonantShapes;
extern const ShapeList CanonVowelShapes;

// A word has 1 + Draw(kCanonMaxParts) parts.
inline constexpr std::uint32_t kCanonMaxParts = 3;

// The shapes and the part count together.
extern const ZhorGrammar CanonGrammar;

void AppendZhorCanonWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeZhorCanonWord(RandomSource& source);
// Draw(6): 0-4 make a consonant-led part, 5 a vowel-led one.
[[nodiscard]] std::string MakeCanonPart(RandomSource& source);
[[nodiscard]] std::string MakeCanonConsonantPart(RandomSource& source);
[[nodiscard]] std::string MakeCanonVowelPart(RandomSource& source);

} // namespace halvane
