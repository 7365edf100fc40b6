#include "wordgen/zhor_canon.h"

#include "wordgen/zhor_grammar.h"

namespace halvane {

const SyllableTable CanonInitial = SyllableTable::Uniform({"Ch", "S", "T", "K"});
const SyllableTable CanonVowel = SyllableTable::Uniform({"a", "ee", "o", "oo"});
const SyllableTable CanonMedial = SyllableTable::Uniform({"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
const SyllableTable CanonFinalConsonant = SyllableTable::Uniform({"h", "n", "r", "rr", "s"});
const SyllableTable CanonFinalVowel = SyllableTable::Uniform({"a", "o"});

namespace {
const Slot I = Pick(CanonInitial);
const Slot V = Pick(CanonVowel);
const Slot M = Pick(CanonMedial);
const Slot Fc = Pick(CanonFinalConsonant);
const Slot Fv = Pick(CanonFinalVowel);
const Slot A = Fixed("A");
} // namespace

const ShapeList CanonConsonantShapes = {
    {I, Fv},
    {I, V, Fc},
    {I, V, M, Fv},
    {I, V, M, V, Fc},
    {I, V, M, V, M, Fv},
};

const ShapeList CanonVowelShapes = {
    {A, Fc},
    {A, M, Fv},
    {A, M, V, Fc},
    {A, M, V, M, Fv},
    {A, M, V, M, V, Fc},
};

const ZhorGrammar CanonGrammar = {CanonConsonantShapes, CanonVowelShapes, kCanonMaxParts};

void AppendZhorCanonWord(RandomSource& source, WordBuilder& out)
{
    AppendZhorWord(CanonGrammar, source, out);
}

Word MakeZhorCanonWord(RandomSource& source)
{
    return MakeWithAppender<AppendZhorCanonWord>(source);
}

std::string MakeCanonPart(RandomSource& source)
{
    return MakeZhorPart(CanonGrammar, source);
}

std::string MakeCanonConsonantPart(RandomSource& source)
{
    return MakeDrawnShape(CanonConsonantShapes, source);
}

std::string MakeCanonVowelPart(RandomSource& source)
{
    return MakeDrawnShape(CanonVowelShapes, source);
}

} // namespace halvane
