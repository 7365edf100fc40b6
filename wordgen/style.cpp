/*
 * Ties each word style to its name, its word-making functions and its bulk writers through one
 * constant table. Lookups by style go through FactsOf, which throws for a value that has no row,
 * while the lookup by name scans the same table and reports a miss as an empty optional.
 */
#include "wordgen/style.h"

#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <stdexcept>

namespace halvane {
namespace {

struct StyleFacts {
    Style style;
    std::string_view name;
    WordMaker maker;
    WordAppender appender;
    LinesWriter lines;
    UnitsWriter units;
};

// Rows are found by their style field, not by position, so their order is free. A new Style needs
// a row here and a larger array size, or each lookup by it throws.
constexpr std::array<StyleFacts, 3> kStyleFacts{{
    {Style::ZhorCanon, "canon", MakeZhorCanonWord, AppendZhorCanonWord,
        WriteLines<WriteZhorWord<CanonGrammar, RandomSource::Generator>>,
        WriteUnits<WriteZhorWord<CanonGrammar, RandomSource::Generator>>},
    {Style::ZhorExtended, "extended", MakeZhorExtendedWord, AppendZhorExtendedWord,
        WriteLines<WriteZhorWord<ExtendedGrammar, RandomSource::Generator>>,
        WriteUnits<WriteZhorWord<ExtendedGrammar, RandomSource::Generator>>},
    {Style::Lumai, "lumai", MakeLumaiWord, AppendLumaiWord,
        WriteLines<WriteLumaiWord<LumaiShapes, RandomSource::Generator>>,
        WriteUnits<WriteLumaiWord<LumaiShapes, RandomSource::Generator>>},
}};

const StyleFacts& FactsOf(Style style)
{
    for (const StyleFacts& facts : kStyleFacts) {
        if (facts.style == style) {
            return facts;
        }
    }
    throw std::invalid_argument("unknown word style");
}

} // namespace

std::string_view StyleName(Style style)
{
    return FactsOf(style).name;
}

std::optional<Style> StyleFromName(std::string_view name)
{
    for (const StyleFacts& facts : kStyleFacts) {
        if (facts.name == name) {
            return facts.style;
        }
    }
    return std::nullopt;
}

WordMaker MakerFor(Style style)
{
    return FactsOf(style).maker;
}

WordAppender AppenderFor(Style style)
{
    return FactsOf(style).appender;
}

// Going through FactsOf, though only the style itself is compared, makes an unknown value throw
// instead of falling through to the Zhor name.
std::string_view DefaultFileName(Style style)
{
    return FactsOf(style).style == Style::Lumai ? "lumaiwrd" : "zhorword";
}

LinesWriter LinesWriterFor(Style style)
{
    return FactsOf(style).lines;
}

UnitsWriter UnitsWriterFor(Style style)
{
    return FactsOf(style).units;
}

} // namespace halvane
