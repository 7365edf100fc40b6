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

Word MakeZhorWord(const ZhorGrammar& grammar, RandomSource& source)
{
    WordBuilder word;
    const std::uint32_t parts = source.Draw(grammar.maxParts) + 1;
    for (std::uint32_t i = 0; i < parts; ++i) {
        if (i > 0) {
            word.Append(kHyphen);
        }
        AppendZhorPart(grammar, source, word);
    }
    return word.Take();
}

} // namespace halvane
