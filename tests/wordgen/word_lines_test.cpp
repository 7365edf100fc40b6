// The tool's lines: the same words as the one-word makers from the same seed, in order, each
// ended by "\n", stopping exactly where a block has no room for another line and never writing
// past its end.

#include "wordgen/style.h"
#include "wordgen/word_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace halvane {
namespace {

constexpr std::uint64_t kSeed = 77;
constexpr char kGuard = '\x7f';
constexpr std::size_t kGuardSize = 64;

// What the one-word appender makes: count words, one a line.
std::string AppendedLines(Style style, std::uint64_t seed, std::uint64_t count)
{
    RandomSource source(seed);
    WordBuilder word;
    std::string lines;
    for (std::uint64_t i = 0; i < count; ++i) {
        word.Clear();
        AppenderFor(style)(source, word);
        lines += word.View();
        lines += '\n';
    }
    return lines;
}

struct Filled {
    std::string lines;
    std::size_t calls = 0;
    bool guardKept = true;
};

// Makes count words through the lines writer into blocks of blockSize bytes, each followed by
// guard bytes that must stay as they were.
Filled FillBlocks(Style style, std::uint64_t count, std::size_t blockSize)
{
    RandomSource source(kSeed);
    Filled filled;
    std::vector<char> block(blockSize + kGuardSize, kGuard);
    while (count > 0 && filled.calls < 100000) {
        const std::uint64_t before = count;
        char* const end = LinesWriterFor(style)(source, block.data(), block.data() + blockSize, count);
        ++filled.calls;
        const std::string written(block.data(), end);
        EXPECT_EQ(
            static_cast<std::uint64_t>(std::count(written.begin(), written.end(), '\n')), before - count);
        filled.lines += written;
        for (std::size_t i = blockSize; i < block.size(); ++i) {
            filled.guardKept = filled.guardKept && block[i] == kGuard;
        }
        if (count == before) {
            break; // no room for a line: nothing more will come
        }
    }
    return filled;
}

TEST(WordLinesTest, LinesAreTheAppendersWordsInOrder)
{
    for (const Style style : kAllStyles) {
        for (const std::size_t blockSize :
            {kLineRoom, kLineRoom + 1, std::size_t{1000}, std::size_t{1} << 16U}) {
            SCOPED_TRACE(std::string(StyleName(style)) + " block " + std::to_string(blockSize));
            constexpr std::uint64_t kCount = 5000;
            const Filled filled = FillBlocks(style, kCount, blockSize);
            EXPECT_EQ(filled.lines, AppendedLines(style, kSeed, kCount));
            EXPECT_TRUE(filled.guardKept);
        }
    }
}

TEST(WordLinesTest, ABlockTakesLinesUntilTheRoomForOneIsGone)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(StyleName(style));
        // Exactly the room for one line: one line, whatever its length.
        EXPECT_EQ(FillBlocks(style, 3, kLineRoom).calls, 3U);
        // Less: nothing, and the count stays.
        RandomSource source(kSeed);
        std::vector<char> block(kLineRoom - 1);
        std::uint64_t count = 3;
        EXPECT_EQ(
            LinesWriterFor(style)(source, block.data(), block.data() + block.size(), count), block.data());
        EXPECT_EQ(count, 3U);
        // A large block takes all the words at once, and stops at the count.
        EXPECT_EQ(FillBlocks(style, 1000, std::size_t{1} << 20U).calls, 1U);
    }
}

// The same words laid out for a list, into stretches of every size from the least room for one
// word: each word's length, its characters, zero padding to the end of its last unit, the next
// word in the unit after, and nothing written past the stretch's end.
TEST(WordLinesTest, UnitsHoldTheAppendersWordsInOrder)
{
    constexpr std::uint64_t kGuardUnit = 0x7f7f7f7f7f7f7f7fU;
    for (const Style style : kAllStyles) {
        for (const std::size_t stretch : {kUnitsRoom, kUnitsRoom + 1, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(StyleName(style)) + " stretch " + std::to_string(stretch));
            constexpr std::uint64_t kCount = 3000;
            RandomSource source(kSeed);
            std::string lines;
            std::uint64_t count = kCount;
            bool guardKept = true;
            for (int calls = 0; count > 0 && calls < 100000; ++calls) {
                std::vector<std::uint64_t> units(stretch + 8, kGuardUnit);
                const std::uint64_t before = count;
                const std::uint64_t* const end
                    = UnitsWriterFor(style)(source, units.data(), units.data() + stretch, count);
                ASSERT_GT(before, count) << "a stretch of at least kUnitsRoom takes a word";
                std::uint64_t words = 0;
                for (const std::uint64_t* at = units.data(); at < end;) {
                    std::uint16_t size = 0;
                    std::memcpy(&size, at, sizeof size);
                    const auto* const bytes = reinterpret_cast<const char*>(at);
                    const std::string word(bytes + kUnitLengthBytes, size);
                    lines += word + '\n';
                    for (std::size_t pad = kUnitLengthBytes + size; pad < 8 * UnitsForWord(size); ++pad) {
                        ASSERT_EQ(bytes[pad], 0) << word;
                    }
                    ++words;
                    at += UnitsForWord(size);
                }
                EXPECT_EQ(words, before - count);
                for (std::size_t i = stretch; i < units.size(); ++i) {
                    guardKept = guardKept && units[i] == kGuardUnit;
                }
            }
            EXPECT_EQ(lines, AppendedLines(style, kSeed, kCount));
            EXPECT_TRUE(guardKept);
        }
    }
}

TEST(WordLinesTest, NoWordsWriteNothing)
{
    RandomSource source(kSeed);
    std::vector<char> block(1000, kGuard);
    std::uint64_t count = 0;
    EXPECT_EQ(
        LinesWriterFor(Style::Lumai)(source, block.data(), block.data() + block.size(), count), block.data());
    EXPECT_EQ(block[0], kGuard);
    // And the source has not moved on.
    RandomSource fresh(kSeed);
    EXPECT_EQ(source.NextBits(), fresh.NextBits());
}

} // namespace
} // namespace halvane
