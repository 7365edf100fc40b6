// The saved-list format: each word in list order followed by CR LF, the bytes exactly, the
// last line ended too, over many of the file's buffers.

#include "tests/support/file_faults.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::ReadBytes;

WordList ListOf(const std::vector<std::string>& words)
{
    WordList list;
    for (const std::string& word : words) {
        list.Add(word);
    }
    return list;
}

// Words enough to need several writes of the file's buffer.
WordList LongList(int count)
{
    WordList list;
    RandomSource source(3);
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int letter = 0; letter < 12; ++letter) {
            word += static_cast<char>('a' + source.Draw(26));
        }
        list.Add(word);
    }
    return list;
}

std::string SavedFormOf(const WordList& list)
{
    std::string bytes;
    for (const std::string_view word : list) {
        bytes += word;
        bytes += "\r\n";
    }
    return bytes;
}

TEST(SavedListTest, WritesEachWordWithCrLfInListOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"example", {"la", "Cha-Toos", "Ah"}, "Ah\r\nCha-Toos\r\nla\r\n"},
        {"one word", {"Ka"}, std::string{'K', 'a', 13, 10}},
        {"empty list", {}, ""},
    };
    const testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "words.txt";
        ListOf(c.words).SaveToFile(path);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(fs::file_size(path), c.bytes.size());
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

TEST(SavedListTest, WritesALongListWhole)
{
    const testing::TempFolder folder;
    const WordList list = LongList(60000); // 840 kB, many buffers
    const fs::path path = folder / "long.txt";
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), SavedFormOf(list));
}

} // namespace
} // namespace halvane
