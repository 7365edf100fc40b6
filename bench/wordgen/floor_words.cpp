#include "bench/wordgen/floor_words.h"

#include <cstring>

namespace halvane::bench {
namespace {

// A table of up to eight-letter groups, each copied as eight bytes at once.
template <std::size_t N> struct Table {
    char text[N][8];
    std::uint8_t size[N];
};

template <std::size_t N> char* Put(char* out, const Table<N>& table, std::uint32_t index)
{
    std::memcpy(out, table.text[index], 8);
    return out + table.size[index];
}

template <std::size_t N> char* Pick(char* out, const Table<N>& table, FloorSource& source)
{
    return Put(out, table, source.Draw(N));
}

constexpr Table<4> kCanonInitial{{"Ch", "S", "T", "K"}, {2, 1, 1, 1}};
constexpr Table<4> kCanonVowel{{"a", "ee", "o", "oo"}, {1, 2, 1, 2}};
constexpr Table<9> kMedial{{"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"}, {2, 1, 1, 1, 2, 1, 2, 3, 2}};
constexpr Table<5> kCanonFinalConsonant{{"h", "n", "r", "rr", "s"}, {1, 1, 1, 2, 1}};
constexpr Table<2> kCanonFinalVowel{{"a", "o"}, {1, 1}};
constexpr Table<7> kExtendedInitial{{"Ch", "H", "K", "N", "S", "T", "Tch"}, {2, 1, 1, 1, 1, 1, 3}};
constexpr Table<3> kExtendedLeadVowel{{"A", "E", "O"}, {1, 1, 1}};
constexpr Table<6> kExtendedVowel{{"a", "aa", "e", "ee", "o", "oo"}, {1, 2, 1, 2, 1, 2}};

// Lumai's weighted tables, expanded to one entry per draw value.
constexpr Table<10> kLumaiConsonant{
    {"l", "l", "l", "l", "s", "s", "s", "s", "h", "h"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr Table<36> kLumaiVowel{
    {"a", "a", "a", "a", "a", "a", "aa", "ae", "ae", "ai", "ai", "ai", "ai", "e", "e", "ee", "ee", "ei", "ea",
        "eo", "i", "ii", "ii", "o", "o", "o", "oo", "oo", "oo", "oo", "oa", "oa", "oa", "ou", "ou", "ou"},
    {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2,
        2}};

// Lumai shapes by the sum of two Draw(6): V a vowel pick, C a consonant pick, - a hyphen.
constexpr const char* kLumaiShapes[11]
    = {"V", "CV", "VC", "CV-V", "V-V", "V-V-V", "V-V-V-V", "VCV", "CVC", "V-VCV", "V-V-VCV"};

// Canon: consonant-led parts alternate V M after the initial and end in Fv after M (or after
// the initial), Fc after V; vowel-led ones alternate M V after "A" and end the other way.
char* CanonPart(char* out, FloorSource& source)
{
    const bool vowelLed = source.Draw(6) == 5;
    const std::uint32_t groups = source.Draw(5);
    if (vowelLed) {
        *out++ = 'A';
        for (std::uint32_t i = 0; i < groups; ++i) {
            out = (i % 2 == 0) ? Pick(out, kMedial, source) : Pick(out, kCanonVowel, source);
        }
        return groups % 2 == 0 ? Pick(out, kCanonFinalConsonant, source)
                               : Pick(out, kCanonFinalVowel, source);
    }
    out = Pick(out, kCanonInitial, source);
    for (std::uint32_t i = 0; i < groups; ++i) {
        out = (i % 2 == 0) ? Pick(out, kCanonVowel, source) : Pick(out, kMedial, source);
    }
    return groups % 2 == 0 ? Pick(out, kCanonFinalVowel, source) : Pick(out, kCanonFinalConsonant, source);
}

// Extended: I then V M V … or L then M V M …, one to five groups after the first.
char* ExtendedPart(char* out, FloorSource& source)
{
    const bool vowelLed = source.Draw(6) == 5;
    const std::uint32_t groups = source.Draw(5) + 1;
    if (vowelLed) {
        out = Pick(out, kExtendedLeadVowel, source);
        for (std::uint32_t i = 0; i < groups; ++i) {
            out = (i % 2 == 0) ? Pick(out, kMedial, source) : Pick(out, kExtendedVowel, source);
        }
        return out;
    }
    out = Pick(out, kExtendedInitial, source);
    for (std::uint32_t i = 0; i < groups; ++i) {
        out = (i % 2 == 0) ? Pick(out, kExtendedVowel, source) : Pick(out, kMedial, source);
    }
    return out;
}

template <char* (*part)(char*, FloorSource&)>
std::size_t ZhorWord(FloorSource& source, char* out, std::uint32_t maxParts)
{
    char* end = out;
    const std::uint32_t parts = source.Draw(maxParts) + 1;
    end = part(end, source);
    for (std::uint32_t i = 1; i < parts; ++i) {
        *end++ = '-';
        end = part(end, source);
    }
    return static_cast<std::size_t>(end - out);
}

} // namespace

FloorSource::FloorSource(std::uint64_t seed)
{
    Bits();
    m_state += seed;
    Bits();
}

std::size_t FloorCanonWord(FloorSource& source, char* out)
{
    return ZhorWord<CanonPart>(source, out, 3);
}

std::size_t FloorExtendedWord(FloorSource& source, char* out)
{
    return ZhorWord<ExtendedPart>(source, out, 4);
}

std::size_t FloorLumaiWord(FloorSource& source, char* out)
{
    const std::uint32_t sum = source.Draw(6) + source.Draw(6);
    char* end = out;
    for (const char* slot = kLumaiShapes[sum]; *slot != '\0'; ++slot) {
        if (*slot == 'V') {
            end = Pick(end, kLumaiVowel, source);
        } else if (*slot == 'C') {
            end = Pick(end, kLumaiConsonant, source);
        } else {
            *end++ = '-';
        }
    }
    return static_cast<std::size_t>(end - out);
}

} // namespace halvane::bench
