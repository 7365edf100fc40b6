// The makers' distributions over many words from a fixed seed: part counts, part kinds, shapes
// and table entries, each read back from the words by the reference recogniser and put to a
// chi-square test strict enough never to fail by chance (tests/support/chi_square.h). Mutant
// makers with one wrong shape or weight show that the same tests catch such faults.

#include "tests/support/chi_square.h"
#include "tests/support/reference_styles.h"
#include "tests/support/word_recognizer.h"
#include "wordgen/lumai.h"
#include "wordgen/shape.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace halvane {
namespace {

namespace ref = testing::reference;
using testing::ChiSquare;
using testing::ChiSquareResult;

using Maker = std::function<std::string(RandomSource&)>;
using Counts = std::map<std::string, std::uint64_t>;
using Chances = std::map<std::string, double>;

constexpr std::uint64_t kSeed = 1002;
constexpr int kZhorWords = 240000;
constexpr int kLumaiWords = 360000;
// A mutant fails by far with a sixth of the words; fewer keeps the sanitizer build quick.
constexpr int kMutantZhorWords = kZhorWords / 6;
constexpr int kMutantLumaiWords = kLumaiWords / 6;

struct NamedCheck {
    std::string name;
    ChiSquareResult result;
};

// What the words showed: how often each part count, kind, shape and table entry came up.
struct Tally {
    Counts partCounts;
    Counts kinds;
    std::map<std::string, Counts> shapes;        // by kind
    std::map<const ref::Table*, Counts> entries; // by table
    std::vector<std::string> unreadable;         // words the style cannot make
    std::vector<std::string> ambiguous;          // words read more than one way
};

void CountPicks(Tally& tally, const testing::ShapeFill& fill)
{
    for (const testing::FilledSlot& slot : fill.slots) {
        if (slot.table != nullptr) {
            ++tally.entries[slot.table][std::string(slot.text)];
        }
    }
}

Tally TallyZhor(const Maker& maker, const testing::ZhorRecognizer& recognizer, int words)
{
    Tally tally;
    RandomSource source(kSeed);
    for (int i = 0; i < words; ++i) {
        const std::string word = maker(source);
        const auto parts = recognizer.Read(word);
        if (!parts) {
            tally.unreadable.push_back(word);
            continue;
        }
        ++tally.partCounts[std::to_string(parts->size())];
        for (const auto& readings : *parts) {
            if (readings.size() != 1) {
                (readings.empty() ? tally.unreadable : tally.ambiguous).push_back(word);
                continue;
            }
            const std::string kind = readings[0].vowelLed ? "vowel-led" : "consonant-led";
            ++tally.kinds[kind];
            ++tally.shapes[kind][std::to_string(readings[0].fill.shape)];
            CountPicks(tally, readings[0].fill);
        }
    }
    return tally;
}

Tally TallyLumai(const Maker& maker, int words)
{
    Tally tally;
    RandomSource source(kSeed);
    for (int i = 0; i < words; ++i) {
        const std::string word = maker(source);
        const auto fills = testing::LumaiRecognizer().Fills(word);
        if (fills.size() != 1) {
            (fills.empty() ? tally.unreadable : tally.ambiguous).push_back(word);
            continue;
        }
        ++tally.shapes["word"][std::to_string(fills[0].shape)];
        CountPicks(tally, fills[0]);
    }
    return tally;
}

Chances Evenly(std::size_t cells, std::size_t first = 0)
{
    Chances chances;
    for (std::size_t i = first; i < first + cells; ++i) {
        chances[std::to_string(i)] = 1.0 / static_cast<double>(cells);
    }
    return chances;
}

Chances ByWeight(const ref::Table& table)
{
    Chances chances;
    for (const ref::Entry& entry : table.entries) {
        chances[std::string(entry.text)] = entry.weight / static_cast<double>(table.DrawRange());
    }
    return chances;
}

void AddTableChecks(
    std::vector<NamedCheck>& checks, const Tally& tally, const std::vector<const ref::Table*>& tables)
{
    for (const ref::Table* table : tables) {
        const auto found = tally.entries.find(table);
        checks.push_back({std::string(table->name),
            ChiSquare(found == tally.entries.end() ? Counts{} : found->second, ByWeight(*table))});
    }
}

std::vector<NamedCheck> ZhorChecks(const Tally& tally, const ref::Grammar& grammar)
{
    std::vector<NamedCheck> checks;
    checks.push_back({"part count", ChiSquare(tally.partCounts, Evenly(grammar.maxParts, 1))});
    checks.push_back(
        {"part kind", ChiSquare(tally.kinds, Chances{{"consonant-led", 5.0 / 6}, {"vowel-led", 1.0 / 6}})});
    checks.push_back({"consonant-led shape", ChiSquare(tally.shapes.at("consonant-led"), Evenly(5))});
    checks.push_back({"vowel-led shape", ChiSquare(tally.shapes.at("vowel-led"), Evenly(5))});
    AddTableChecks(checks, tally, grammar.tables);
    return checks;
}

std::vector<NamedCheck> LumaiChecks(const Tally& tally)
{
    Chances shapeChances;
    for (std::size_t s = 0; s <= 10; ++s) {
        shapeChances[std::to_string(s)] = ref::LumaiShapeChance(s);
    }
    std::vector<NamedCheck> checks;
    checks.push_back({"shape", ChiSquare(tally.shapes.at("word"), shapeChances)});
    // By weight: "l" and "s" each twice as common as "h"; "a" one vowel pick in six.
    AddTableChecks(checks, tally, ref::Lumai.tables);
    return checks;
}

void ExpectAllPass(const Tally& tally, const std::vector<NamedCheck>& checks)
{
    EXPECT_TRUE(tally.unreadable.empty())
        << tally.unreadable.size() << " words not of the style, e.g. " << tally.unreadable.front();
    EXPECT_TRUE(tally.ambiguous.empty())
        << tally.ambiguous.size() << " words read two ways, e.g. " << tally.ambiguous.front();
    for (const NamedCheck& check : checks) {
        EXPECT_TRUE(check.result.Passes()) << check.name << ": " << check.result.detail;
    }
}

// The name of every check that fails.
std::vector<std::string> Failing(const std::vector<NamedCheck>& checks)
{
    std::vector<std::string> names;
    for (const NamedCheck& check : checks) {
        if (!check.result.Passes()) {
            names.push_back(check.name);
        }
    }
    return names;
}

TEST(MakersStatisticsTest, CanonDistributions)
{
    const Tally tally = TallyZhor(MakeZhorCanonWord, testing::CanonRecognizer(), kZhorWords);
    ExpectAllPass(tally, ZhorChecks(tally, ref::Canon));
}

TEST(MakersStatisticsTest, ExtendedDistributions)
{
    const Tally tally = TallyZhor(MakeZhorExtendedWord, testing::ExtendedRecognizer(), kZhorWords);
    ExpectAllPass(tally, ZhorChecks(tally, ref::Extended));
}

TEST(MakersStatisticsTest, LumaiDistributions)
{
    const Tally tally = TallyLumai(MakeLumaiWord, kLumaiWords);
    ExpectAllPass(tally, LumaiChecks(tally));
}

// ---- Mutants: the program's own building blocks with one fault each.

// Whether two tables hold the same entries. Tables are told apart by what they hold, not by
// address: a constant expression may not compare two tables' addresses in the sanitizer build.
constexpr bool SameEntries(const SyllableTable& a, const SyllableTable& b)
{
    const auto left = a.Entries();
    const auto right = b.Entries();
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
        [](const SyllableTable::Entry& x, const SyllableTable::Entry& y) {
            return x.text == y.text && x.weight == y.weight;
        });
}

// A copy of shapes with every pick from `from` taken from `to` instead.
template <std::size_t N>
constexpr std::array<Shape, N> Retabled(
    std::array<Shape, N> shapes, const SyllableTable& from, const SyllableTable& to)
{
    for (Shape& shape : shapes) {
        for (Slot& slot : shape) {
            if (slot.picked && SameEntries(*slot.table, from)) {
                slot.table = &to;
            }
        }
    }
    return shapes;
}

// C V and V C swapped: 2/36 against 3/36.
constexpr std::array<Shape, 11> kLumaiShapesSwapped = [] {
    std::array<Shape, 11> shapes = LumaiShapes;
    std::swap(shapes[1], shapes[2]);
    return shapes;
}();

TEST(MakersStatisticsTest, CatchesLumaiShapesInTheWrongOrder)
{
    const Tally tally = TallyLumai(MakeLumaiWordOf<kLumaiShapesSwapped, RandomSource>, kMutantLumaiWords);
    EXPECT_EQ(Failing(LumaiChecks(tally)), std::vector<std::string>{"shape"});
}

// "a" 5 and "aa" 2 instead of 6 and 1: the same total, so only the frequencies tell.
constexpr SyllableTable kWrongLumaiVowel
    = SyllableTable::Weighted({{"a", 5}, {"aa", 2}, {"ae", 2}, {"ai", 4}, {"e", 2}, {"ee", 2}, {"ei", 1},
        {"ea", 1}, {"eo", 1}, {"i", 1}, {"ii", 2}, {"o", 3}, {"oo", 4}, {"oa", 3}, {"ou", 3}});
constexpr std::array<Shape, 11> kLumaiShapesWrongVowel = Retabled(LumaiShapes, LumaiVowel, kWrongLumaiVowel);

TEST(MakersStatisticsTest, CatchesALumaiWeightOffByOne)
{
    const Tally tally = TallyLumai(MakeLumaiWordOf<kLumaiShapesWrongVowel, RandomSource>, kMutantLumaiWords);
    EXPECT_EQ(Failing(LumaiChecks(tally)), std::vector<std::string>{"LumaiVowel"});
}

constexpr std::array<Shape, 5> kCanonShapeTwice = [] {
    std::array<Shape, 5> shapes = CanonConsonantShapes;
    shapes[3] = shapes[4];
    return shapes;
}();
constexpr ZhorGrammar kCanonWithAShapeTwice{kCanonShapeTwice, CanonVowelShapes, kCanonMaxParts};

TEST(MakersStatisticsTest, CatchesACanonShapeWrittenTwice)
{
    const Tally tally = TallyZhor(
        MakeZhorWord<kCanonWithAShapeTwice, RandomSource>, testing::CanonRecognizer(), kMutantZhorWords);
    const std::vector<std::string> failing = Failing(ZhorChecks(tally, ref::Canon));
    EXPECT_NE(std::find(failing.begin(), failing.end(), "consonant-led shape"), failing.end());
}

constexpr SyllableTable kShortExtendedVowel = SyllableTable::Uniform({"a", "aa", "e", "ee", "o"});
constexpr std::array<Shape, 5> kShortVowelConsonantShapes
    = Retabled(ExtendedConsonantShapes, ExtendedVowel, kShortExtendedVowel);
constexpr std::array<Shape, 5> kShortVowelVowelShapes
    = Retabled(ExtendedVowelShapes, ExtendedVowel, kShortExtendedVowel);
constexpr ZhorGrammar kExtendedWithAShortVowel{
    kShortVowelConsonantShapes, kShortVowelVowelShapes, kExtendedMaxParts};

TEST(MakersStatisticsTest, CatchesAnExtendedTableMissingAnEntry)
{
    const Tally tally = TallyZhor(MakeZhorWord<kExtendedWithAShortVowel, RandomSource>,
        testing::ExtendedRecognizer(), kMutantZhorWords);
    EXPECT_EQ(Failing(ZhorChecks(tally, ref::Extended)), std::vector<std::string>{"ExtendedVowel"});
}

// ---- Structure: letters, capitals, hyphens and lengths, straight from the text.

struct StructureCase {
    const char* name;
    Maker maker;
    std::string_view letters;  // every letter that may occur
    std::string_view capitals; // the letters that may start a part
    std::size_t shortest;
    std::size_t longest;
    std::size_t maxParts;
};

TEST(MakersStatisticsTest, WordsHaveTheirStyleStructure)
{
    const std::vector<StructureCase> cases{
        {"canon", MakeZhorCanonWord, "acehknorst", "CSTKA", 2, 41, 3},
        {"extended", MakeZhorExtendedWord, "acehknorst", "CHKNSTAEO", 2, 63, 4},
        {"Lumai", MakeLumaiWord, "aeioulsh", "", 1, 11, 4},
    };
    for (const StructureCase& style : cases) {
        SCOPED_TRACE(style.name);
        RandomSource source(kSeed);
        std::size_t shortest = 1000;
        std::size_t longest = 0;
        std::map<std::size_t, int> partCounts;
        bool singleE = false;
        for (int i = 0; i < kZhorWords; ++i) {
            const std::string word = style.maker(source);
            shortest = std::min(shortest, word.size());
            longest = std::max(longest, word.size());
            ASSERT_GE(word.size(), style.shortest) << word;
            ASSERT_LE(word.size(), style.longest) << word;
            ASSERT_NE(word.front(), '-') << word;
            ASSERT_NE(word.back(), '-') << word;
            ASSERT_EQ(word.find("--"), std::string::npos) << word;
            std::size_t parts = 1;
            for (std::size_t at = 0; at < word.size(); ++at) {
                const char c = word[at];
                const bool partStart = at == 0 || word[at - 1] == '-';
                if (c == '-') {
                    ++parts;
                } else if (partStart && !style.capitals.empty()) {
                    ASSERT_NE(style.capitals.find(c), std::string_view::npos) << word;
                } else {
                    ASSERT_NE(style.letters.find(c), std::string_view::npos) << word;
                }
                const bool single = c == 'e' && (at == 0 || word[at - 1] != 'e')
                    && (at + 1 == word.size() || word[at + 1] != 'e');
                singleE = singleE || single;
            }
            ASSERT_LE(parts, style.maxParts) << word;
            ++partCounts[parts];
        }
        EXPECT_EQ(shortest, style.shortest);
        if (style.longest == 11) {
            EXPECT_EQ(longest, style.longest); // Lumai's longest words are common
        }
        // Canon has e only doubled; the others have single ones.
        EXPECT_EQ(singleE, std::string(style.name) != "canon");
        EXPECT_EQ(partCounts.size(), style.maxParts);
    }
}

} // namespace
} // namespace halvane
