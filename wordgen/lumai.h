#pragma once

#include "wordgen/draw_source.h"
#include "wordgen/random_source.h"
#include "wordgen/shape.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"
#include "wordgen/word_builder.h"

#include <array>
#include <cstdint>

namespace halvane {

// Lumai: soft, vowel-heavy, all lower case, hyphens between vowel groups, e.g. "lai-oo".
// A word is one shape, chosen by the sum of two draws so that middle shapes are common.

inline constexpr SyllableTable LumaiConsonant = SyllableTable::Weighted({{"l", 4}, {"s", 4}, {"h", 2}});

inline constexpr SyllableTable LumaiVowel = SyllableTable::Weighted({
    {"a", 6},
    {"aa", 1},
    {"ae", 2},
    {"ai", 4},
    {"e", 2},
    {"ee", 2},
    {"ei", 1},
    {"ea", 1},
    {"eo", 1},
    {"i", 1},
    {"ii", 2},
    {"o", 3},
    {"oo", 4},
    {"oa", 3},
    {"ou", 3},
});

inline constexpr std::uint32_t kLumaiShapeDieFaces = 6;

// Word shapes indexed by the sum s = Draw(6) + Draw(6), 0 … 10.
// Not in order of length: s = 1 is C V but s = 2 is V C; s = 3 puts the consonant first,
// s = 9 and 10 put it before the last vowel.
inline constexpr std::array<Shape, 11> LumaiShapes = [] {
    constexpr Slot V = Pick(LumaiVowel);
    constexpr Slot C = Pick(LumaiConsonant);
    constexpr Slot H = Fixed("-");
    return std::array<Shape, 11>{{
        {V},                   // 0  ai
        {C, V},                // 1  la
        {V, C},                // 2  oos
        {C, V, H, V},          // 3  lai-oo
        {V, H, V},             // 4  ea-i
        {V, H, V, H, V},       // 5  a-ou-ii
        {V, H, V, H, V, H, V}, // 6  e-a-oa-ai
        {V, C, V},             // 7  ahoo
        {C, V, C},             // 8  seil
        {V, H, V, C, V},       // 9  ou-ailo
        {V, H, V, H, V, C, V}, // 10 i-ae-ooso
    }};
}();

// ---- The maker, for shapes that are a constant (see shape.h).

template <const auto& shapes, DrawSource Source>
[[gnu::always_inline]] inline char* WriteLumaiWord(Source& source, char* out)
{
    static_assert(shapes.size() == 2 * (kLumaiShapeDieFaces - 1) + 1, "a shape for every sum of two draws");
    const std::uint32_t sum = source.Draw(kLumaiShapeDieFaces) + source.Draw(kLumaiShapeDieFaces);
    return WriteShapeAt<ShapesOf<shapes>>(sum, source, out);
}

template <const auto& shapes, DrawSource Source> [[nodiscard]] Word MakeLumaiWordOf(Source& source)
{
    return MakeWritten<LongestFilling(shapes)>([&](char* at) { return WriteLumaiWord<shapes>(source, at); });
}

void AppendLumaiWord(RandomSource& source, WordBuilder& out);
[[nodiscard]] Word MakeLumaiWord(RandomSource& source);

} // namespace halvane
