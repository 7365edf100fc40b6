/*
 * Generates words of three grammars from a PCG32 stream and hands them out in large blocks.
 * WriteFloorWords() picks an instantiation of WriteWords(), which owns the generator and the block
 * and calls one word function per line; that function draws a shape, then has Fill() append pieces
 * from constant tables. The write pointer is threaded through these calls: each takes the place to
 * write at and returns the place after its last letter. The order of draws and of table entries
 * decides the output, so changing either changes the words a seed gives.
 */
#include "bench/wordgen/floor_words.h"

#include <array>
#include <cstring>
#include <memory>

namespace halvane::bench {
namespace {

// PCG32 on the stream the tool's seeds select, with Lemire's bounded draw for a range fixed at
// compile time, so that the rejection threshold is a constant.
class Pcg {
public:
    // From state 0 the first step leaves just the increment; the seed is added to that, and the
    // second step mixes it in. Both outputs are dropped, but leaving out either step would change
    // the stream.
    explicit Pcg(std::uint64_t seed, std::uint64_t increment)
        : m_increment(increment)
    {
        Next();
        m_state += seed;
        Next();
    }

    // The high half of a 32-bit draw times n is a value in 0 … n - 1, found without a division.
    // For n = 6 the threshold is 2^32 mod 6 = 4: a product whose low half is below 4 is drawn
    // again, which leaves every result equally likely.
    template <std::uint32_t n> std::uint32_t Draw()
    {
        constexpr std::uint32_t kThreshold = (0U - n) % n;
        std::uint64_t product = std::uint64_t{Next()} * n;
        while (static_cast<std::uint32_t>(product) < kThreshold)
            [[unlikely]]
            {
                product = std::uint64_t{Next()} * n;
            }
        return static_cast<std::uint32_t>(product >> 32U);
    }

private:
    std::uint32_t Next()
    {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + m_increment;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<std::uint32_t>(old >> 59U);
        // The mask keeps the left shift below 32: for rotation 0 it gives 0, where a shift by 32
        // would be undefined.
        return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
    }

    std::uint64_t m_state = 0;
    std::uint64_t m_increment;
};

// One entry per draw value, each padded to eight bytes so that writing one is a single store.
template <std::size_t N> struct Table {
    std::array<std::array<char, 8>, N> text{};
    std::array<std::uint8_t, N> size{};

    constexpr explicit Table(const char* const (&entries)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            // size[i] is both the write position and the final length. The tables are constexpr,
            // so an entry of more than eight letters fails to compile instead of overrunning its
            // slot.
            while (entries[i][size[i]] != '\0') {
                text[i][size[i]] = entries[i][size[i]];
                ++size[i];
            }
        }
    }
};

// Stores eight bytes whatever the piece's length but advances by the real length, so the next
// piece overwrites the padding. Eight bytes from out must therefore be writable: for "tch", three
// count and five are spare.
template <const auto& table> char* Pick(Pcg& source, char* out)
{
    constexpr auto kRange = static_cast<std::uint32_t>(table.size.size());
    const std::uint32_t r = source.Draw<kRange>();
    std::memcpy(out, table.text[r].data(), 8);
    return out + table.size[r];
}

// Picks from each table in turn.
template <const auto&... tables> char* Fill(Pcg& source, char* out)
{
    ((out = Pick<tables>(source, out)), ...);
    return out;
}

constexpr Table kCanonInitial({"Ch", "S", "T", "K"});
constexpr Table kCanonVowel({"a", "ee", "o", "oo"});
constexpr Table kMedial({"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
constexpr Table kCanonFinalConsonant({"h", "n", "r", "rr", "s"});
constexpr Table kCanonFinalVowel({"a", "o"});
constexpr Table kExtendedInitial({"Ch", "H", "K", "N", "S", "T", "Tch"});
constexpr Table kExtendedLeadVowel({"A", "E", "O"});
constexpr Table kExtendedVowel({"a", "aa", "e", "ee", "o", "oo"});
// Lumai's weighted tables, written out one entry per draw value.
constexpr Table kLumaiConsonant({"l", "l", "l", "l", "s", "s", "s", "s", "h", "h"});
// Repeats are the weights: "a" fills 6 of the 36 entries, so it comes up one time in six.
constexpr Table kLumaiVowel(
    {"a", "a", "a", "a", "a", "a", "aa", "ae", "ae", "ai", "ai", "ai", "ai", "e", "e", "ee", "ee", "ei", "ea",
        "eo", "i", "ii", "ii", "o", "o", "o", "oo", "oo", "oo", "oo", "oa", "oa", "oa", "ou", "ou", "ou"});

// One draw in six gives a part that opens with a fixed "A", the others an initial consonant; a
// second draw picks one of five shapes. Fill() then draws the pieces from left to right, so I, V,
// Fc can give "K", "ee", "n".
char* CanonPart(Pcg& source, char* out)
{
    constexpr const auto& I = kCanonInitial;
    constexpr const auto& V = kCanonVowel;
    constexpr const auto& M = kMedial;
    constexpr const auto& Fc = kCanonFinalConsonant;
    constexpr const auto& Fv = kCanonFinalVowel;
    if (source.Draw<6>() == 5) {
        *out++ = 'A';
        switch (source.Draw<5>()) {
        case 0:
            return Fill<Fc>(source, out);
        case 1:
            return Fill<M, Fv>(source, out);
        case 2:
            return Fill<M, V, Fc>(source, out);
        case 3:
            return Fill<M, V, M, Fv>(source, out);
        default:
            return Fill<M, V, M, V, Fc>(source, out);
        }
    }
    switch (source.Draw<5>()) {
    case 0:
        return Fill<I, Fv>(source, out);
    case 1:
        return Fill<I, V, Fc>(source, out);
    case 2:
        return Fill<I, V, M, Fv>(source, out);
    case 3:
        return Fill<I, V, M, V, Fc>(source, out);
    default:
        return Fill<I, V, M, V, M, Fv>(source, out);
    }
}

// Unlike CanonPart(), the vowel-led shapes draw their capital, which costs one more draw, and
// medials may also close a part, so there is no table of finals.
char* ExtendedPart(Pcg& source, char* out)
{
    constexpr const auto& I = kExtendedInitial;
    constexpr const auto& L = kExtendedLeadVowel;
    constexpr const auto& M = kMedial;
    constexpr const auto& V = kExtendedVowel;
    if (source.Draw<6>() == 5) {
        switch (source.Draw<5>()) {
        case 0:
            return Fill<L, M>(source, out);
        case 1:
            return Fill<L, M, V>(source, out);
        case 2:
            return Fill<L, M, V, M>(source, out);
        case 3:
            return Fill<L, M, V, M, V>(source, out);
        default:
            return Fill<L, M, V, M, V, M>(source, out);
        }
    }
    switch (source.Draw<5>()) {
    case 0:
        return Fill<I, V>(source, out);
    case 1:
        return Fill<I, V, M>(source, out);
    case 2:
        return Fill<I, V, M, V>(source, out);
    case 3:
        return Fill<I, V, M, V, M>(source, out);
    default:
        return Fill<I, V, M, V, M, V>(source, out);
    }
}

template <std::uint32_t maxParts, char* (*part)(Pcg&, char*)> char* ZhorWord(Pcg& source, char* out)
{
    // The number of parts is drawn before any letters: with maxParts 3, draws of 0 to 2 give one
    // to three parts.
    const std::uint32_t parts = source.Draw<maxParts>() + 1;
    out = part(source, out);
    for (std::uint32_t i = 1; i < parts; ++i) {
        *out++ = '-';
        out = part(source, out);
    }
    return out;
}

char* Hyphen(char* out)
{
    *out = '-';
    return out + 1;
}

char* LumaiWord(Pcg& source, char* out)
{
    constexpr const auto& V = kLumaiVowel;
    constexpr const auto& C = kLumaiConsonant;
    // Two dice counted from 0: the sum peaks in the middle, so shape 5 comes up 6 times in 36 and
    // shapes 0 and 10 once each. Only the sum is used, so it does not matter which draw is
    // evaluated first.
    const std::uint32_t sum = source.Draw<6>() + source.Draw<6>();
    switch (sum) {
    case 0:
        return Fill<V>(source, out);
    case 1:
        return Fill<C, V>(source, out);
    case 2:
        return Fill<V, C>(source, out);
    case 3:
        out = Fill<C, V>(source, out);
        return Fill<V>(source, Hyphen(out));
    case 4:
        out = Fill<V>(source, out);
        return Fill<V>(source, Hyphen(out));
    case 5:
        out = Fill<V>(source, out);
        out = Fill<V>(source, Hyphen(out));
        return Fill<V>(source, Hyphen(out));
    case 6:
        out = Fill<V>(source, out);
        out = Fill<V>(source, Hyphen(out));
        out = Fill<V>(source, Hyphen(out));
        return Fill<V>(source, Hyphen(out));
    case 7:
        return Fill<V, C, V>(source, out);
    case 8:
        return Fill<C, V, C>(source, out);
    case 9:
        out = Fill<V>(source, out);
        return Fill<V, C, V>(source, Hyphen(out));
    default:
        out = Fill<V>(source, out);
        out = Fill<V>(source, Hyphen(out));
        return Fill<V, C, V>(source, Hyphen(out));
    }
}

// Room for the longest word (63 letters), the padding of its last piece and the line end.
constexpr std::size_t kRoomForLine = 80;

// Flattened, so that the generator's state stays in registers for the whole run.
template <char* (*word)(Pcg&, char*)>
[[gnu::flatten]] void WriteWords(std::uint64_t seed, std::uint64_t count, FloorOutput& output)
{
    const std::unique_ptr<char[]> block(new char[kFloorBlockSize]);
    // A line may begin no later than here, which leaves 80 bytes: 63 letters, at most 8 of padding
    // and the line end make 72. One check per line is then enough, and Pick() needs none.
    char* const last = block.get() + (kFloorBlockSize - kRoomForLine);
    char* out = block.get();
    // The increment of the stream that the tool's seeds select, read at run time so that it
    // stays in a register: as a constant, it would be loaded into one again and again.
    volatile std::uint64_t increment = 1442695040888963407ULL;
    Pcg source(seed, increment);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (out > last) [[unlikely]] {
            output.Write({block.get(), static_cast<std::size_t>(out - block.get())});
            out = block.get();
        }
        out = word(source, out);
        *out++ = '\n';
    }
    // Sends what is left; with a count of 0 this is the only call, and its block is empty.
    output.Write({block.get(), static_cast<std::size_t>(out - block.get())});
}

} // namespace

void WriteFloorWords(FloorStyle style, std::uint64_t seed, std::uint64_t count, FloorOutput& output)
{
    // The style is settled once, outside the loop, so each style runs a loop compiled for it
    // alone.
    switch (style) {
    case FloorStyle::Canon:
        return WriteWords<ZhorWord<3, CanonPart>>(seed, count, output);
    case FloorStyle::Extended:
        return WriteWords<ZhorWord<4, ExtendedPart>>(seed, count, output);
    case FloorStyle::Lumai:
        return WriteWords<LumaiWord>(seed, count, output);
    }
}

} // namespace halvane::bench
