#pragma once

#include "wordgen/random_source.h"
#include "wordgen/style.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane {

// Where made words go, one at a time. Finish() makes them final; words given to a sink that is
// never finished may be lost. Either may throw what its writing throws.
class WordSink {
public:
    virtual ~WordSink() = default;
    virtual void Append(std::string_view word) = 0;
    virtual void Finish() = 0;
    // Makes count words of the style from source and appends them in order; a sink that can
    // take whole blocks of lines at once does better than one word at a time.
    virtual void AppendMade(Style style, RandomSource& source, std::uint64_t count);

protected:
    WordSink() = default;
    WordSink(const WordSink&) = default;
    WordSink& operator=(const WordSink&) = default;
};

// Hears how far a list run has come, so that a long one never looks hung.
class ListProgress {
public:
    virtual ~ListProgress() = default;
    // After each batch: made of count words made so far.
    virtual void Made(std::uint64_t made, std::uint64_t count) = 0;
    // Once every word is made, before the made words are put in order and their repeats left out.
    virtual void Ordering(std::uint64_t made) = 0;
    // Just before the first word goes to the sink.
    virtual void Listing() = 0;

protected:
    ListProgress() = default;
    ListProgress(const ListProgress&) = default;
    ListProgress& operator=(const ListProgress&) = default;
};

struct WordsToMake {
    Style style = Style::ZhorCanon;
    std::uint64_t count = 0;
    // Without repeats (letter case ignored) and in list order, as the window's list holds them.
    bool asListed = false;
};

// Makes wanted.count words of wanted.style from source and hands them to sink, then finishes
// it. Without asListed, in the order made with repeats kept; with it, what the window's list
// holds after the same attempts (batches of 100, then single attempts), in list order, telling
// progress, if given, how far it has come.
void MakeWords(
    const WordsToMake& wanted, RandomSource& source, WordSink& sink, ListProgress* progress = nullptr);

} // namespace halvane
