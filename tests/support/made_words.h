#pragma once

// The words a run makes, gathered in memory, and what the window's list would hold of them.

#include "listengine/make_words.h"

#include <gtest/gtest.h>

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

} // namespace halvane::testing
