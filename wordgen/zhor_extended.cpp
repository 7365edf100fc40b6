#include "wordgen/zhor_extended.h"

#include "wordgen/zhor_grammar.h"

namespace halvane {

const SyllableTable ExtendedInitial = SyllableTable::Uniform({"Ch", "H", "K", "N", "S", "T", "Tch"});
const SyllableTable ExtendedLeadVowel = SyllableTable::Uniform({"A", "E", "O"});
const SyllableTable ExtendedMedial
    = SyllableTable::Uniform({"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
const SyllableTable ExtendedVowel = SyllableTable::Uniform({"a", "aa", "e", "ee", "o", "oo"});

namespace {
const Slot I = Pick(ExtendedInitial);
const Slot L = Pick(ExtendedLeadVowel);
const Slot M = Pick(ExtendedMedial);
const Slot V = Pick(ExtendedVowel);
} // namespace

const ShapeList ExtendedConsonantShapes = {
    {I, V},
    {I, V, M},
    {I, V, M, V},
    {I, V, M, V, M},
    {I, V, M, V, M, V},
};

const ShapeList ExtendedVowelShapes = {
    {L, M},
    {L, M, V},
    {L, M, V, M},
    {L, M, V, M, V},
    {L, M, V, M, V, M},
};

const ZhorGrammar ExtendedGrammar = {ExtendedConsonantShapes, ExtendedVowelShapes, kExtendedMaxParts};

void AppendZhorExtendedWord(RandomSource& source, WordBuilder& out)
{
    AppendZhorWord(ExtendedGrammar, source, out);
}

Word MakeZhorExtendedWord(RandomSource& source)
{
    return MakeWithAppender<AppendZhorExtendedWord>(source);
}

std::string MakeExtendedPart(RandomSource& source)
{
    return MakeZhorPart(ExtendedGrammar, source);
}

std::string MakeExtendedConsonantPart(RandomSource& source)
{
    return MakeDrawnShape(ExtendedConsonantShapes, source);
}

std::string MakeExtendedVowelPart(RandomSource& source)
{
    return MakeDrawnShape(ExtendedVowelShapes, source);
}

} // namespace halvane
