#include "wordgen/lumai.h"

namespace halvane {

const SyllableTable LumaiConsonant = SyllableTable::Weighted({{"l", 4}, {"s", 4}, {"h", 2}});

const SyllableTable LumaiVowel = SyllableTable::Weighted({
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

namespace {
const Slot V = Pick(LumaiVowel);
const Slot C = Pick(LumaiConsonant);
const Slot H = Fixed("-");
} // namespace

// Not in order of length: s = 1 is C V but s = 2 is V C; s = 3 puts the consonant first,
// s = 9 and 10 put it before the last vowel.
const ShapeList LumaiShapes = {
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
};

void AppendLumaiWord(RandomSource& source, WordBuilder& out)
{
    const std::uint32_t sum = source.Draw(kLumaiShapeDieFaces) + source.Draw(kLumaiShapeDieFaces);
    AppendShape(LumaiShapes[sum], source, out);
}

Word MakeLumaiWord(RandomSource& source)
{
    return MakeWithAppender<AppendLumaiWord>(source);
}

} // namespace halvane
