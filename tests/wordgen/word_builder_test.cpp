#include "wordgen/word_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace halvane {
namespace {

TEST(WordBuilderTest, HoldsUpToItsCapacityAndRefusesMoreUnchanged)
{
    const Piece three("tch");
    WordBuilder word;
    std::string expected;
    for (std::size_t i = 0; i < WordBuilder::kCapacity / 3; ++i) {
        word.Append(three);
        expected += "tch";
    }
    const Piece rest(std::string(WordBuilder::kCapacity - expected.size(), 'o'));
    word.Append(rest);
    expected += rest.Text();
    ASSERT_EQ(word.View(), expected);

    // Full: a piece of one more character is refused, and the word stays as it was.
    EXPECT_THROW(word.Append(Piece("a")), std::length_error);
    EXPECT_EQ(word.View(), expected);
    EXPECT_EQ(word.Take(), expected);
}

TEST(WordBuilderTest, ClearedBuilderStartsANewWord)
{
    WordBuilder word;
    word.Append(Piece("Cheetch"));
    word.Clear();
    EXPECT_TRUE(word.Empty());
    word.Append(Piece("Ka"));
    EXPECT_EQ(word.View(), "Ka");
}

TEST(WordBuilderTest, WrittenAppendRefusesBeforeWritingWhenTheLongestMightNotFit)
{
    WordBuilder word;
    word.Append(Piece("Ka"));
    bool written = false;
    const auto writeSoo = [&](char* at) {
        written = true;
        return Piece("Soo").WriteAt(at);
    };
    // What is written must fit, however long it turns out: room is checked for the longest.
    EXPECT_THROW(word.AppendWritten<WordBuilder::kCapacity - 1>(writeSoo), std::length_error);
    EXPECT_FALSE(written);
    EXPECT_EQ(word.View(), "Ka");

    word.AppendWritten<WordBuilder::kCapacity - 2>(writeSoo);
    EXPECT_EQ(word.View(), "KaSoo");
    EXPECT_EQ(MakeWritten<3>(writeSoo), "Soo");
}

} // namespace
} // namespace halvane
