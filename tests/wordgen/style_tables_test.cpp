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

// Each style's tables beside their reference: a shape that picks as another style's table does is a fault.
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

// The two medial tables may share storage or not; what matters is that every draw picks the same.
TEST(StyleTablesTest, ExtendedMedialPicksWhatCanonMedialPicks)
{
    ASSERT_EQ(ExtendedMedial.DrawRange(), CanonMedial.DrawRange());
    for (std::uint32_t r = 0; r < CanonMedial.DrawRange(); ++r) {
        EXPECT_EQ(ExtendedMedial.EntryForDraw(r), CanonMedial.EntryForDraw(r)) << "draw " << r;
    }
}

TEST(StyleTablesTest, LumaiTablesHaveTheirTotalWeights)
{
    EXPECT_EQ(LumaiConsonant.TotalWeight(), 10U);
    EXPECT_EQ(LumaiVowel.TotalWeight(), 36U);
}

// True when every draw value picks the same entry from the program's table as from the reference's.
bool PicksAsReference(const SyllableTable& program, const ref::Table& reference)
{
    if (program.DrawRange() != reference.DrawRange()) {
        return false;
    }
    std::uint32_t r = 0;
    for (const ref::Entry& entry : reference.entries) {
        for (std::uint32_t i = 0; i < entry.weight; ++i, ++r) {
            if (program.EntryForDraw(r) != entry.text) {
                return false;
            }
        }
    }
    return true;
}

// A program shape written the way the reference writes it: for each pick, the symbol of the
// style's reference table that picks the same entries for every draw, and quoted fixed texts;
// "?" for a pick that picks as none of them does. Tables are known by what they pick, not by
// where they are stored, so that two styles may share a table with the same entries.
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
            if (PicksAsReference(*slot.table, *pair.reference)) {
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
    // Which shapes each grammar draws from, and how many parts, shows in the words it makes:
    // makers_scripted_test.cpp pins every part kind and shape of both Zhor makers.
}

} // namespace
} // namespace halvane
