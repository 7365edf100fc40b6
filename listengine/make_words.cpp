#include "listengine/make_words.h"

#include "listengine/background_task.h"
#include "listengine/distinct_words.h"
#include "wordgen/word_builder.h"

#include <algorithm>
#include <array>

namespace halvane {
namespace {

// Words made for a list before they go into its set together.
constexpr std::size_t kListBatch = 16384;

void MakeInOrderMade(const WordsToMake& wanted, RandomSource& source, WordSink& sink)
{
    sink.AppendMade(wanted.style, source, wanted.count);
    sink.Finish();
}

void MakeAsListed(const WordsToMake& wanted, RandomSource& source, WordSink& sink, ListProgress* progress)
{
    // The window's list after the same attempts holds the first spelling of each word, in list
    // order; the words are sorted once at the end rather than kept sorted on the way. A batch
    // of words is taken into the set on a second thread while this one makes the next batch.
    const UnitsWriter write = UnitsWriterFor(wanted.style);
    DistinctWords distinct;
    std::array<DistinctWords::Batch, 2> batches;
    BackgroundTask adding(/*useThread=*/wanted.count > kListBatch);
    for (std::uint64_t made = 0; made < wanted.count;) {
        DistinctWords::Batch& batch = batches[(made / kListBatch) % 2];
        batch.Clear();
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kListBatch, wanted.count - made));
        batch.AppendMade(write, source, size);
        adding.Start([&distinct, &batch] { distinct.Add(batch); });
        made += size;
        if (progress != nullptr) {
            progress->Made(made, wanted.count);
        }
    }
    adding.Wait();
    // Their memory goes before the sort's keys are made, when the run needs the most.
    batches = {};
    if (progress != nullptr) {
        progress->Ordering(wanted.count);
    }
    // Told before the words, which may go to the same terminal as the progress.
    bool listing = false;
    distinct.TakeInListOrder([&](std::string_view listed) {
        if (!listing && progress != nullptr) {
            progress->Listing();
        }
        listing = true;
        sink.Append(listed);
    });
    sink.Finish();
}

} // namespace

void MakeWords(const WordsToMake& wanted, RandomSource& source, WordSink& sink, ListProgress* progress)
{
    if (wanted.asListed) {
        MakeAsListed(wanted, source, sink, progress);
    } else {
        MakeInOrderMade(wanted, source, sink);
    }
}

void WordSink::AppendMade(Style style, RandomSource& source, std::uint64_t count)
{
    // One builder for every word: nothing is allocated per word.
    const WordAppender append = AppenderFor(style);
    WordBuilder word;
    for (std::uint64_t i = 0; i < count; ++i) {
        word.Clear();
        append(source, word);
        Append(word.View());
    }
}

} // namespace halvane
