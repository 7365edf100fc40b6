#pragma once

#include "wordgen/draw_source.h"
#include "wordgen/shape.h"
#include "wordgen/word.h"
#include "wordgen/word_builder.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace halvane {

// How both Zhor forms build a word from their own tables: 1 + Draw(maxParts) parts joined by
// hyphens; each part vowel-led when Draw(6) is 5, else consonant-led, in a drawn shape.
struct ZhorGrammar {
    ShapeList consonantLed;
    ShapeList vowelLed;
    std::uint32_t maxParts;
};

// The part-kind draw: Draw(kPartKindRange) == kPartKindRange - 1 makes a vowel-led part.
inline constexpr std::uint32_t kPartKindRange = 6;

constexpr std::size_t LongestZhorPart(const ZhorGrammar& grammar)
{
    return std::max(LongestFilling(grammar.consonantLed), LongestFilling(grammar.vowelLed));
}

constexpr std::size_t LongestZhorWord(const ZhorGrammar& grammar)
{
    return grammar.maxParts * (LongestZhorPart(grammar) + 1) - 1;
}

// ---- The makers, for a grammar that is a constant (see shape.h).

template <const ZhorGrammar& grammar, bool vowelLed> struct ZhorShapes {
    static constexpr ShapeList kList = vowelLed ? grammar.vowelLed : grammar.consonantLed;
};

// A part of the kind given, in a drawn shape.
template <const ZhorGrammar& grammar, bool vowelLed, DrawSource Source>
[[gnu::always_inline]] inline char* WriteZhorPartOfKind(Source& source, char* out)
{
    return WriteDrawnShape<ZhorShapes<grammar, vowelLed>>(source, out);
}

template <const ZhorGrammar& grammar, DrawSource Source>
[[gnu::always_inline]] inline char* WriteZhorPart(Source& source, char* out)
{
    if (source.Draw(kPartKindRange) == kPartKindRange - 1) {
        return WriteZhorPartOfKind<grammar, true>(source, out);
    }
    return WriteZhorPartOfKind<grammar, false>(source, out);
}

template <const ZhorGrammar& grammar, DrawSource Source>
[[gnu::always_inline]] inline char* WriteZhorWord(Source& source, char* out)
{
    const std::uint32_t parts = source.Draw(grammar.maxParts) + 1;
    for (std::uint32_t part = 1;; ++part) {
        out = WriteZhorPart<grammar>(source, out);
        if (part == parts) {
            return out;
        }
        *out++ = '-';
    }
}

template <const ZhorGrammar& grammar, DrawSource Source> void AppendZhorWord(Source& source, WordBuilder& out)
{
    out.AppendWritten<LongestZhorWord(grammar)>([&](char* at) { return WriteZhorWord<grammar>(source, at); });
}

template <const ZhorGrammar& grammar, DrawSource Source> [[nodiscard]] Word MakeZhorWord(Source& source)
{
    return MakeWritten<LongestZhorWord(grammar)>(
        [&](char* at) { return WriteZhorWord<grammar>(source, at); });
}

// One part: Draw(6), 0-4 consonant-led and 5 vowel-led, then its shape.
template <const ZhorGrammar& grammar, DrawSource Source>
[[nodiscard]] std::string MakeZhorPart(Source& source)
{
    return MakeWritten<LongestZhorPart(grammar)>(
        [&](char* at) { return WriteZhorPart<grammar>(source, at); });
}

// One part of the kind given: its shape's draw, then its picks.
template <const ZhorGrammar& grammar, bool vowelLed, DrawSource Source>
[[nodiscard]] std::string MakeZhorPartOfKind(Source& source)
{
    return MakeWritten<LongestZhorPart(grammar)>(
        [&](char* at) { return WriteZhorPartOfKind<grammar, vowelLed>(source, at); });
}

} // namespace halvane
