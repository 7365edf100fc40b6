// Every choice of the three makers pinned through a scripted random source: the part count, the
// part kind, the shape and every table pick, down to the exact word.

#include "tests/support/reference_styles.h"
#include "tests/support/scripted_source.h"
#include "wordgen/lumai.h"
#include "wordgen/style.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace halvane {
namespace {

namespace ref = testing::reference;
using testing::ScriptedSource;
using Steps = std::vector<ScriptedSource::Step>;
using PartMaker = std::string (*)(ScriptedSource&);

// The makers, drawing from a script.
constexpr PartMaker kCanonWord = MakeZhorWord<CanonGrammar, ScriptedSource>;
constexpr PartMaker kExtendedWord = MakeZhorWord<ExtendedGrammar, ScriptedSource>;
constexpr PartMaker kLumaiWord = MakeLumaiWordOf<LumaiShapes, ScriptedSource>;

// The maker is checked in two ways: the word it returns and the draws it uses up.
void ExpectMakes(PartMaker maker, const Steps& steps, const std::string& expected)
{
    ScriptedSource source(steps);
    EXPECT_EQ(maker(source), expected);
    // A maker that stopped drawing early could still return the right word, and the unused steps
    // would show it.
    EXPECT_TRUE(source.Finished()) << "took " << source.Taken() << " of " << steps.size() << " draws";
}

// A case is complete in itself: the steps hold every draw that the maker takes, in order, and word
// is the exact text that they lead to.
struct ExampleCase {
    const char* note;
    PartMaker maker;
    Steps steps;
    std::string word;
};

// The example words of each shape, with the draws that make them: {range, value} in the order
// the maker takes them (part count, then per part: kind, shape, slots left to right).
const std::vector<ExampleCase> kExamples{
    // Canon: Draw(3) parts, Draw(6) kind, Draw(5) shape; I 4, V 4, M 9, Fc 5, Fv 2.
    {"canon I Fv", kCanonWord, {{3, 0}, {6, 0}, {5, 0}, {4, 3}, {2, 0}}, "Ka"},
    {"canon I V Fc", kCanonWord, {{3, 0}, {6, 1}, {5, 1}, {4, 1}, {4, 1}, {5, 4}}, "Sees"},
    {"canon I V M Fv", kCanonWord, {{3, 0}, {6, 2}, {5, 2}, {4, 0}, {4, 3}, {9, 8}, {2, 0}}, "Chootka"},
    {"canon I V M V Fc", kCanonWord, {{3, 0}, {6, 3}, {5, 3}, {4, 2}, {4, 0}, {9, 4}, {4, 2}, {5, 0}},
        "Tarroh"},
    {"canon I V M V M Fv", kCanonWord,
        {{3, 0}, {6, 4}, {5, 4}, {4, 3}, {4, 2}, {9, 5}, {4, 0}, {9, 7}, {2, 1}}, "Kosatcho"},
    {"canon A Fc", kCanonWord, {{3, 0}, {6, 5}, {5, 0}, {5, 3}}, "Arr"},
    {"canon A Fc, shortest", kCanonWord, {{3, 0}, {6, 5}, {5, 0}, {5, 0}}, "Ah"},
    {"canon A M Fv", kCanonWord, {{3, 0}, {6, 5}, {5, 1}, {9, 6}, {2, 0}}, "Assa"},
    {"canon A M V Fc", kCanonWord, {{3, 0}, {6, 5}, {5, 2}, {9, 2}, {4, 3}, {5, 1}}, "Akoon"},
    {"canon A M V M Fv", kCanonWord, {{3, 0}, {6, 5}, {5, 3}, {9, 1}, {4, 0}, {9, 8}, {2, 1}}, "Ahatko"},
    {"canon A M V M V Fc", kCanonWord, {{3, 0}, {6, 5}, {5, 4}, {9, 3}, {4, 3}, {9, 0}, {4, 0}, {5, 4}},
        "Anoochas"},
    {"canon, two parts", kCanonWord,
        {{3, 1}, {6, 0}, {5, 1}, {4, 1}, {4, 0}, {5, 4}, {6, 5}, {5, 1}, {9, 4}, {2, 0}}, "Sas-Arra"},
    {"canon, longest: three 13-letter parts", kCanonWord,
        {{3, 2}, {6, 0}, {5, 4}, {4, 0}, {4, 1}, {9, 7}, {4, 3}, {9, 7}, {2, 0}, //
            {6, 1}, {5, 4}, {4, 0}, {4, 1}, {9, 7}, {4, 3}, {9, 7}, {2, 0},      //
            {6, 4}, {5, 4}, {4, 0}, {4, 1}, {9, 7}, {4, 3}, {9, 7}, {2, 0}},
        "Cheetchootcha-Cheetchootcha-Cheetchootcha"},

    // Extended: Draw(4) parts, Draw(6) kind, Draw(5) shape; I 7, L 3, M 9, V 6.
    {"extended I V", kExtendedWord, {{4, 0}, {6, 0}, {5, 0}, {7, 1}, {6, 4}}, "Ho"},
    {"extended I V, shortest", kExtendedWord, {{4, 0}, {6, 0}, {5, 0}, {7, 1}, {6, 0}}, "Ha"},
    {"extended I V M", kExtendedWord, {{4, 0}, {6, 1}, {5, 1}, {7, 3}, {6, 1}, {9, 2}}, "Naak"},
    {"extended I V M V", kExtendedWord, {{4, 0}, {6, 2}, {5, 2}, {7, 6}, {6, 1}, {9, 2}, {6, 3}}, "Tchaakee"},
    {"extended I V M V M", kExtendedWord, {{4, 0}, {6, 3}, {5, 3}, {7, 4}, {6, 2}, {9, 1}, {6, 0}, {9, 4}},
        "Seharr"},
    {"extended I V M V M V", kExtendedWord,
        {{4, 0}, {6, 4}, {5, 4}, {7, 2}, {6, 5}, {9, 8}, {6, 2}, {9, 6}, {6, 0}}, "Kootkessa"},
    {"extended L M", kExtendedWord, {{4, 0}, {6, 5}, {5, 0}, {3, 1}, {9, 6}}, "Ess"},
    {"extended L M, shortest", kExtendedWord, {{4, 0}, {6, 5}, {5, 0}, {3, 0}, {9, 1}}, "Ah"},
    {"extended L M V", kExtendedWord, {{4, 0}, {6, 5}, {5, 1}, {3, 1}, {9, 3}, {6, 5}}, "Enoo"},
    {"extended L M V M", kExtendedWord, {{4, 0}, {6, 5}, {5, 2}, {3, 2}, {9, 0}, {6, 0}, {9, 2}}, "Ochak"},
    // Orreetch is given as the example of L M V M V M, but it has only the groups of L M V M.
    {"extended L M V M (Orreetch)", kExtendedWord, {{4, 0}, {6, 5}, {5, 2}, {3, 2}, {9, 4}, {6, 3}, {9, 7}},
        "Orreetch"},
    {"extended L M V M V", kExtendedWord, {{4, 0}, {6, 5}, {5, 3}, {3, 0}, {9, 8}, {6, 0}, {9, 5}, {6, 4}},
        "Atkaso"},
    {"extended L M V M V M", kExtendedWord,
        {{4, 0}, {6, 5}, {5, 4}, {3, 2}, {9, 4}, {6, 3}, {9, 7}, {6, 0}, {9, 3}}, "Orreetchan"},
    {"extended, two parts", kExtendedWord,
        {{4, 1}, {6, 0}, {5, 0}, {7, 1}, {6, 4}, {6, 5}, {5, 1}, {3, 1}, {9, 3}, {6, 5}}, "Ho-Enoo"},
    {"extended, longest: four 15-letter parts", kExtendedWord,
        {{4, 3}, {6, 0}, {5, 4}, {7, 6}, {6, 1}, {9, 7}, {6, 5}, {9, 7}, {6, 3}, //
            {6, 1}, {5, 4}, {7, 6}, {6, 1}, {9, 7}, {6, 5}, {9, 7}, {6, 3},      //
            {6, 2}, {5, 4}, {7, 6}, {6, 1}, {9, 7}, {6, 5}, {9, 7}, {6, 3},      //
            {6, 3}, {5, 4}, {7, 6}, {6, 1}, {9, 7}, {6, 5}, {9, 7}, {6, 3}},
        "Tchaatchootchee-Tchaatchootchee-Tchaatchootchee-Tchaatchootchee"},

    // Lumai: Draw(6) + Draw(6) picks the shape; C 10, V 36 (weighted).
    {"Lumai 0: V", kLumaiWord, {{6, 0}, {6, 0}, {36, 9}}, "ai"},
    {"Lumai 0: V, shortest", kLumaiWord, {{6, 0}, {6, 0}, {36, 0}}, "a"},
    {"Lumai 1: C V", kLumaiWord, {{6, 1}, {6, 0}, {10, 0}, {36, 5}}, "la"},
    {"Lumai 2: V C", kLumaiWord, {{6, 1}, {6, 1}, {36, 26}, {10, 4}}, "oos"},
    {"Lumai 3: C V - V", kLumaiWord, {{6, 0}, {6, 3}, {10, 3}, {36, 12}, {36, 29}}, "lai-oo"},
    {"Lumai 4: V - V", kLumaiWord, {{6, 2}, {6, 2}, {36, 18}, {36, 20}}, "ea-i"},
    {"Lumai 5: V - V - V", kLumaiWord, {{6, 2}, {6, 3}, {36, 0}, {36, 33}, {36, 22}}, "a-ou-ii"},
    {"Lumai 6: V - V - V - V", kLumaiWord, {{6, 3}, {6, 3}, {36, 13}, {36, 5}, {36, 30}, {36, 9}},
        "e-a-oa-ai"},
    {"Lumai 6, longest", kLumaiWord, {{6, 1}, {6, 5}, {36, 6}, {36, 6}, {36, 6}, {36, 6}}, "aa-aa-aa-aa"},
    {"Lumai 7: V C V", kLumaiWord, {{6, 3}, {6, 4}, {36, 2}, {10, 8}, {36, 27}}, "ahoo"},
    {"Lumai 8: C V C", kLumaiWord, {{6, 4}, {6, 4}, {10, 4}, {36, 17}, {10, 1}}, "seil"},
    {"Lumai 9: V - V C V", kLumaiWord, {{6, 4}, {6, 5}, {36, 35}, {36, 10}, {10, 2}, {36, 23}}, "ou-ailo"},
    {"Lumai 10: V - V - V C V", kLumaiWord, {{6, 5}, {6, 5}, {36, 20}, {36, 7}, {36, 28}, {10, 7}, {36, 25}},
        "i-ae-ooso"},
    {"Lumai 10, longest", kLumaiWord, {{6, 5}, {6, 5}, {36, 6}, {36, 6}, {36, 6}, {10, 9}, {36, 6}},
        "aa-aa-aahaa"},
};

TEST(MakersScriptedTest, ExampleWordsComeFromTheirDraws)
{
    for (const ExampleCase& example : kExamples) {
        SCOPED_TRACE(example.note);
        // "Sees" shows the path: {3, 0} gives one part, {6, 1} makes it consonant-led and {5, 1}
        // picks the shape I V Fc. Then {4, 1} gives S, {4, 1} gives ee and {5, 4} gives s.
        ExpectMakes(example.maker, example.steps, example.word);
    }
}

// ---- Every shape, generated from the reference tables: the draws and the word they must make.

// Chooses the draw value of each pick: the lowest, the highest, or a spread of values between.
class Chooser {
public:
    // Lowest and Highest reach the first and last entry of each table, where an error of one in a
    // range would show. Spread reaches entries between them.
    enum class Way { Lowest, Highest, Spread };
    explicit Chooser(Way way)
        : m_way(way)
    {
    }
    // The range must be at least 1: for 0, Highest would wrap to the largest value and Spread
    // would divide by zero.
    std::uint32_t Next(std::uint32_t range)
    {
        switch (m_way) {
        case Way::Lowest:
            return 0;
        case Way::Highest:
            return range - 1;
        case Way::Spread:
            // Unsigned arithmetic wraps at 2^32 by definition, so the sequence is the same on
            // every platform. From the state 7 the first new state is 3429651764.
            m_state = m_state * 1103515245U + 12345U;
            // The low bits of such a generator repeat after very few steps, so the lowest eight
            // are dropped before the remainder is taken. The first state gives 13397077, which is
            // 1 for a range of 6.
            return (m_state >> 8U) % range;
        }
        return 0;
    }

private:
    Way m_way;
    // The start is fixed, so a failing case draws the same values again on the next run.
    std::uint32_t m_state = 7;
};

// The entry of a reference table that draw value r picks: weights cover consecutive ranges.
std::string_view EntryFor(const ref::Table& table, std::uint32_t r)
{
    // With weights 3, 1 and 2, a draw of 4 passes the first entry and becomes 1, passes the second
    // and becomes 0, and picks the third. An entry of weight 3 is thus picked by three draw
    // values.
    for (const ref::Entry& entry : table.entries) {
        if (r < entry.weight) {
            return entry.text;
        }
        // This cannot wrap below zero, since r is at least the weight when the line is reached.
        r -= entry.weight;
    }
    // A value at or beyond the sum of the weights has no entry, and throwing keeps a wrong range
    // from passing as a word.
    throw std::logic_error("draw value past the table");
}

// Steps and word grow together: each pick adds its draw to one and its text to the other, so
// neither can be changed alone.
struct Scripted {
    Steps steps;
    std::string word;
};

// This only adds to out, so the caller must first put in the draws that come before the slots,
// such as the kind and the shape.
void AppendShape(
    Scripted& out, const std::vector<const ref::Table*>& tables, ref::ShapeLine line, Chooser& choose)
{
    for (const ref::ShapeSlot& slot : ref::SlotsOf(tables, line)) {
        // A slot without a table is fixed text and costs no draw. Adding a step for it would shift
        // all the steps after it.
        if (slot.table == nullptr) {
            out.word += slot.fixed;
            continue;
        }
        const std::uint32_t range = slot.table->DrawRange();
        const std::uint32_t r = choose.Next(range);
        // The range is recorded with the value, so the script also says how large a range the
        // maker should ask for.
        out.steps.push_back({range, r});
        out.word += EntryFor(*slot.table, r);
    }
}

// One Zhor part of the given kind draw (0-4 consonant-led, 5 vowel-led) and shape.
void AppendZhorPart(
    Scripted& out, const ref::Grammar& grammar, std::uint32_t kindDraw, std::uint32_t shape, Chooser& choose)
{
    // The first five of the six kind draws share one set of shapes, so a part is vowel-led one
    // time in six.
    const auto& shapes = kindDraw == 5 ? grammar.vowelLed : grammar.consonantLed;
    // The kind has to come before the shape, because it decides which set the shape is picked
    // from.
    out.steps.push_back({6, kindDraw});
    out.steps.push_back({static_cast<std::uint32_t>(shapes.size()), shape});
    AppendShape(out, grammar.tables, shapes[shape], choose);
}

// The makers enter the same work at different depths: word begins with the part count, part with
// the kind, and the last two with the shape. One script therefore serves them all once its leading
// steps are removed.
struct ZhorMakers {
    const char* name;
    const ref::Grammar* grammar;
    PartMaker word;
    PartMaker part;
    PartMaker consonantPart;
    PartMaker vowelPart;
};

// Each row must pair a reference grammar with makers of that same grammar, or the expected words
// come from the wrong tables.
const std::vector<ZhorMakers> kZhorMakers{
    {"canon", &ref::Canon, kCanonWord, MakeZhorPart<CanonGrammar, ScriptedSource>,
        MakeZhorPartOfKind<CanonGrammar, false, ScriptedSource>,
        MakeZhorPartOfKind<CanonGrammar, true, ScriptedSource>},
    {"extended", &ref::Extended, kExtendedWord, MakeZhorPart<ExtendedGrammar, ScriptedSource>,
        MakeZhorPartOfKind<ExtendedGrammar, false, ScriptedSource>,
        MakeZhorPartOfKind<ExtendedGrammar, true, ScriptedSource>},
};

TEST(MakersScriptedTest, EveryZhorShapeOfEveryKindGivesItsExactWord)
{
    for (const ZhorMakers& makers : kZhorMakers) {
        for (const std::uint32_t kindDraw : {0U, 1U, 2U, 3U, 4U, 5U}) {
            // Both sets of each grammar are indexed up to 4 here, so the reference must list five
            // shapes in each.
            for (std::uint32_t shape = 0; shape < 5; ++shape) {
                for (const auto way : {Chooser::Way::Lowest, Chooser::Way::Highest, Chooser::Way::Spread}) {
                    SCOPED_TRACE(std::string(makers.name) + " kind draw " + std::to_string(kindDraw)
                        + " shape " + std::to_string(shape) + " way "
                        + std::to_string(static_cast<int>(way)));
                    // A new chooser for every case makes its values independent of the cases run
                    // before it.
                    Chooser choose(way);
                    Scripted word;
                    // A draw of 0 asks for one part, so the word has no hyphen and equals the bare
                    // part that the other two makers return.
                    word.steps.push_back({makers.grammar->maxParts, 0});
                    AppendZhorPart(word, *makers.grammar, kindDraw, shape, choose);
                    ExpectMakes(makers.word, word.steps, word.word);

                    // The same part through the part function: the same draws less the part count.
                    const Steps partSteps(word.steps.begin() + 1, word.steps.end());
                    ExpectMakes(makers.part, partSteps, word.word);

                    // And through the function of its kind: less the kind draw too.
                    const Steps kindSteps(word.steps.begin() + 2, word.steps.end());
                    // Kind draws 0 to 4 all lead to the same function. Only the removed steps told
                    // them apart.
                    ExpectMakes(
                        kindDraw == 5 ? makers.vowelPart : makers.consonantPart, kindSteps, word.word);
                }
            }
        }
    }
}

TEST(MakersScriptedTest, ZhorPartCountIsOnePlusTheDraw)
{
    for (const ZhorMakers& makers : kZhorMakers) {
        for (std::uint32_t count = 1; count <= makers.grammar->maxParts; ++count) {
            SCOPED_TRACE(std::string(makers.name) + " parts " + std::to_string(count));
            // One chooser serves all the parts, so its sequence runs on and the picks do not start
            // again with each part.
            Chooser choose(Chooser::Way::Spread);
            Scripted word;
            // The draw is one less than the count: three canon parts need {3, 2}, and no draw can
            // ask for none.
            word.steps.push_back({makers.grammar->maxParts, count - 1});
            std::vector<std::string> parts;
            for (std::uint32_t i = 0; i < count; ++i) {
                Scripted part;
                // The two formulas give the parts of one word different kind draws and different
                // shapes. For three parts the kinds are 3, 2, 1 and the shapes 3, 1, 4, so parts
                // made in the wrong order would show.
                AppendZhorPart(part, *makers.grammar, (i * 5 + count) % 6, (i * 3 + count) % 5, choose);
                word.steps.insert(word.steps.end(), part.steps.begin(), part.steps.end());
                // The hyphen stands only between parts and adds no step, as joining takes no draw.
                word.word += (i > 0 ? "-" : "") + part.word;
            }
            ExpectMakes(makers.word, word.steps, word.word);
        }
    }
}

TEST(MakersScriptedTest, LumaiShapeIsTheSumOfTwoDraws)
{
    // All 36 pairs are tried, since different pairs must meet in one shape: 1 and 5 give shape 6,
    // and so do 3 and 3. Sums near the middle have more pairs, with six for shape 5 but one each
    // for 0 and 10.
    for (std::uint32_t first = 0; first < 6; ++first) {
        for (std::uint32_t second = 0; second < 6; ++second) {
            for (const auto way : {Chooser::Way::Lowest, Chooser::Way::Highest, Chooser::Way::Spread}) {
                SCOPED_TRACE("draws " + std::to_string(first) + " and " + std::to_string(second));
                Chooser choose(way);
                Scripted word;
                // Both draws come before any slot, in this order, and each has its own step; a
                // single draw from 0 to 10 would not match.
                word.steps = {{6, first}, {6, second}};
                // The sum runs from 0 to 10, so the reference needs eleven word shapes.
                AppendShape(word, ref::Lumai.tables, ref::Lumai.wordShapes[first + second], choose);
                ExpectMakes(kLumaiWord, word.steps, word.word);
            }
        }
    }
}

// The program's makers draw from the generator itself, through the same templates: from the same
// seed they make the words that the templates make drawing from a source, grammar for grammar.
TEST(MakersScriptedTest, ProgramMakersMakeTheTemplatesWords)
{
    struct ProgramCase {
        Style style;
        std::string (*throughTemplate)(RandomSource&);
    };
    const ProgramCase cases[] = {
        {Style::ZhorCanon, MakeZhorWord<CanonGrammar, RandomSource>},
        {Style::ZhorExtended, MakeZhorWord<ExtendedGrammar, RandomSource>},
        {Style::Lumai, MakeLumaiWordOf<LumaiShapes, RandomSource>},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(StyleName(c.style));
        // Each path has its own generator from the same seed. They stay level only while every
        // path takes the same draws for each word, so one extra draw shows up in the words that
        // follow.
        RandomSource program(31);
        RandomSource appended(31);
        RandomSource reference(31);
        WordBuilder word;
        for (int i = 0; i < 20000; ++i) {
            const std::string expected = c.throughTemplate(reference);
            // ASSERT stops at the first difference, because the generators may be out of step from
            // there on and later mismatches would say nothing new.
            ASSERT_EQ(MakerFor(c.style)(program), expected) << "word " << i;
            // The appender adds to what the builder holds, so without this the view would still
            // begin with the earlier words.
            word.Clear();
            AppenderFor(c.style)(appended, word);
            ASSERT_EQ(word.View(), expected) << "word " << i;
        }
    }
}

} // namespace
} // namespace halvane
