#pragma once

// The words a run makes, gathered in memory, and what the window's list would hold of them.

#include "listengine/make_words.h"
#include "wordlist/word_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::testing {

class CollectingSink final : public WordSink {
public:
    void Append(std::string_view word) override { words.emplace_back(word); }
    void Finish() override { finished = true; }

    std::vector<std::string> words;
    bool finished = false;
};

inline std::vector<std::string> MadeWords(Style style, std::uint64_t count, std::uint64_t seed, bool asListed)
{
    RandomSource source(seed);
    CollectingSink sink;
    MakeWords({style, count, asListed}, source, sink);
    EXPECT_TRUE(sink.finished);
    return sink.words;
}

// The words without case-blind repeats (the first spelling stays), in the list's order.
inline std::vector<std::string> AsTheListHoldsThem(const std::vector<std::string>& words)
{
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return SameWord(k, word); })) {
            kept.push_back(word);
        }
    }
    std::sort(kept.begin(), kept.end(),
        [](const std::string& a, const std::string& b) { return CompareWords(a, b) < 0; });
    return kept;
}

} // namespace halvane::testing
