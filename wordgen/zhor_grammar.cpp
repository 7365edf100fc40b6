/*
 * Builds Zhor words from a grammar passed at run time. A word takes one draw for its part count,
 * then for each part a draw for its kind before its shape is drawn, so changing the order of these
 * calls changes the word that a given sequence of draws produces.
 */
#include "wordgen/zhor_grammar.h"

namespace halvane {
namespace {
constexpr Piece kHyphen("-");
} // namespace

void AppendZhorPart(const ZhorGrammar& grammar, RandomSource& source, WordBuilder& out)
{
    const bool vowelLed = source.Draw(kPartKindRange) == kPartKindRange - 1;
    AppendDrawnShape(vowelLed ? grammar.vowelLed : grammar.consonantLed, source, out);
}

std::string MakeZhorPart(const ZhorGrammar& grammar, RandomSource& source)
{
    WordBuilder part;
    AppendZhorPart(grammar, source, part);
    return part.Take();
}

void AppendZhorWord(const ZhorGrammar& grammar, RandomSource& source, WordBuilder& out)
{
    const std::uint32_t parts = source.Draw(grammar.maxParts) + 1;
    // The first part stands outside the loop so that hyphens fall only between parts: a draw of 2
    // gives three parts and two hyphens.
    AppendZhorPart(grammar, source, out);
    for (std::uint32_t i = 1; i < parts; ++i) {
        out.Append(kHyphen);
        AppendZhorPart(grammar, source, out);
    }
}

Word MakeZhorWord(const ZhorGrammar& grammar, RandomSource& source)
{
    WordBuilder word;
    AppendZhorWord(grammar, source, word);
    return word.Take();
}

} // namespace halvane
