// The program's tables and shapes hold exactly the entries, order, weights and slots of the
// reference written out in tests/support/reference_styles.h.

#include "tests/support/reference_styles.h"
#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

namespace ref = testing::reference;

struct TablePair {
    const SyllableTable* program;
    const ref::Table* reference;
};

// Each style's own tables: a shape of one style that picks from another's table is a fault.
const std::vector<TablePair> kCanonTables{
    {&CanonInitial, &ref::CanonInitial},
    {&CanonVowel, &ref::CanonVowel},
    {&CanonMedial, &ref::CanonMedial},
    {&CanonFinalConsonant, &ref::CanonFinalConsonant},
    {&CanonFinalVowel, &ref::CanonFinalVowel},
};
const std::vector<TablePair> kExtendedTables{
    {&ExtendedInitial, &ref::ExtendedInitial},
    {&ExtendedLeadVowel, &ref::ExtendedLeadVowel},
    {&ExtendedMedial, &ref::ExtendedMedial},
    {&ExtendedVowel, &ref::ExtendedVowel},
};
const std::vector<TablePair> kLumaiTables{
    {&LumaiConsonant, &ref::LumaiConsonant},
    {&LumaiVowel, &ref::LumaiVowel},
};

TEST(StyleTablesTest, EveryTableHoldsItsEntriesInOrderWithTheirWeights)
{
    for (const auto* style : {&kCanonTables, &kExtendedTables, &kLumaiTables}) {
        for (const TablePair& pair : *style) {
            SCOPED_TRACE(pair.reference->name);
            const SyllableTable& table = *pair.program;
            EXPECT_EQ(table.IsUniform(), !pair.reference->weighted);
            EXPECT_EQ(table.DrawRange(), pair.reference->DrawRange());
            ASSERT_EQ(table.Size(), pair.reference->entries.size());
            for (std::size_t i = 0; i < table.Size(); ++i) {
                EXPECT_EQ(table.Entries()[i].text, pair.reference->entries[i].text) << "entry " << i;
                EXPECT_EQ(table.Entries()[i].weight, pair.reference->entries[i].weight) << "entry " << i;
            }
        }
    }
}

TEST(StyleTablesTest, ExtendedMedialIsASeparateTableEqualToCanonMedial)
{
    EXPECT_NE(&ExtendedMedial, &CanonMedial);
    ASSERT_EQ(ExtendedMedial.Size(), CanonMedial.Size());
    for (std::size_t i = 0; i < CanonMedial.Size(); ++i) {
        EXPECT_EQ(ExtendedMedial.Entries()[i].text, CanonMedial.Entries()[i].text) << "entry " << i;
    }
}

TEST(StyleTablesTest, LumaiTablesHaveTheirTotalWeights)
{
    EXPECT_EQ(LumaiConsonant.TotalWeight(), 10U);
    EXPECT_EQ(LumaiVowel.TotalWeight(), 36U);
}

// A program shape written the way the reference writes it: the symbols of the style's tables
// and quoted fixed texts; "?" for a table that is not the style's own.
std::string LineOf(const Shape& shape, const std::vector<TablePair>& styleTables)
{
    std::string line;
    for (const Slot& slot : shape) {
        if (!line.empty()) {
            line += ' ';
        }
        if (slot.table == nullptr) {
            line += "'" + std::string(slot.text.Text()) + "'";
            continue;
        }
        std::string symbol = "?";
        for (const TablePair& pair : styleTables) {
            if (pair.program == slot.table) {
                symbol = pair.reference->symbol;
            }
        }
        line += symbol;
    }
    return line;
}

void ExpectShapes(const ShapeList& program, const std::vector<ref::ShapeLine>& reference,
    const std::vector<TablePair>& styleTables)
{
    ASSERT_EQ(program.size(), reference.size());
    for (std::size_t i = 0; i < program.size(); ++i) {
        EXPECT_EQ(LineOf(program[i], styleTables), reference[i]) << "shape " << i;
    }
}

TEST(StyleTablesTest, ShapesAreThoseOfTheReferenceInDrawOrder)
{
    {
        SCOPED_TRACE("canon, consonant-led");
        ExpectShapes(CanonConsonantShapes, ref::Canon.consonantLed, kCanonTables);
    }
    {
        SCOPED_TRACE("canon, vowel-led");
        ExpectShapes(CanonVowelShapes, ref::Canon.vowelLed, kCanonTables);
    }
    {
        SCOPED_TRACE("extended, consonant-led");
        ExpectShapes(ExtendedConsonantShapes, ref::Extended.consonantLed, kExtendedTables);
    }
    {
        SCOPED_TRACE("extended, vowel-led");
        ExpectShapes(ExtendedVowelShapes, ref::Extended.vowelLed, kExtendedTables);
    }
    {
        SCOPED_TRACE("Lumai");
        ExpectShapes(LumaiShapes, ref::Lumai.wordShapes, kLumaiTables);
    }
    EXPECT_EQ(CanonGrammar.maxParts, ref::Canon.maxParts);
    EXPECT_EQ(ExtendedGrammar.maxParts, ref::Extended.maxParts);
    EXPECT_EQ(&CanonGrammar.consonantLed, &CanonConsonantShapes);
    EXPECT_EQ(&CanonGrammar.vowelLed, &CanonVowelShapes);
    EXPECT_EQ(&ExtendedGrammar.consonantLed, &ExtendedConsonantShapes);
    EXPECT_EQ(&ExtendedGrammar.vowelLed, &ExtendedVowelShapes);
}

} // namespace
} // namespace halvane
