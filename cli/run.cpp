#include "cli/run.h"

#include "halvane/version.h"
#include "wordgen/possible_words.h"
#include "wordlist/atomic_file.h"
#include "wordlist/word_list.h"

#include <memory>
#include <new>
#include <string>

namespace halvane::cli {
namespace {

constexpr std::string_view kProgramName = "halvane-words";

void Report(std::ostream& err, std::string_view message)
{
    err << kProgramName << ": " << message << '\n' << std::flush;
}

void WriteText(BlockSink& out, std::string_view text)
{
    out.Write(text);
    out.Flush();
}

void MakeWordsInto(const Options& options, BlockSink& out)
{
    RandomSource source;
    if (options.seed) {
        source.Seed(*options.seed);
    } else {
        source.Seed();
    }
    // The file is made before any word, so that a bad path fails at once.
    std::unique_ptr<WordSink> sink;
    if (options.output) {
        sink = std::make_unique<SavedListSink>(*options.output);
    } else {
        sink = std::make_unique<LineSink>(out);
    }
    MakeWords(options, source, *sink);
}

} // namespace

void MakeWords(const Options& options, RandomSource& source, WordSink& sink)
{
    if (!options.list) {
        // One builder for every word: nothing is allocated per word.
        const WordAppender append = AppenderFor(options.style);
        WordBuilder word;
        for (std::uint64_t i = 0; i < options.count; ++i) {
            word.Clear();
            append(source, word);
            sink.Append(word.View());
        }
        sink.Finish();
        return;
    }

    const WordMaker maker = MakerFor(options.style);
    WordList list;
    const std::uint64_t batches = options.count / WordList::kBatchAttempts;
    for (std::uint64_t i = 0; i < batches; ++i) {
        list.AddBatch(maker, source);
    }
    for (std::uint64_t i = batches * WordList::kBatchAttempts; i < options.count; ++i) {
        list.Add(maker(source));
    }
    for (const std::string_view word : list) {
        sink.Append(word);
    }
    sink.Finish();
}

int RunTool(std::span<const std::string_view> args, BlockSink& out, std::ostream& err)
{
    Arguments arguments;
    try {
        arguments = ParseArguments(args);
    } catch (const UsageError& error) {
        Report(err, error.what());
        return kExitUsage;
    }

    try {
        switch (arguments.action) {
        case Action::ShowHelp:
            WriteText(out, UsageText());
            break;
        case Action::ShowVersion:
            WriteText(out, std::string(kVersion) + "\n");
            break;
        case Action::MakeWords:
            if (arguments.options.possible) {
                WriteText(out, CountPossibleWords(arguments.options.style).ToString() + "\n");
            } else {
                MakeWordsInto(arguments.options, out);
            }
            break;
        }
    } catch (const OutputClosed&) {
        return kExitWriteFailed;
    } catch (const std::bad_alloc&) {
        Report(err, "out of memory");
        return kExitWriteFailed;
    } catch (const std::exception& error) {
        // SaveError with the writer's own message, or the list's "Unable to insert a line".
        Report(err, error.what());
        return kExitWriteFailed;
    }
    return kExitSuccess;
}

} // namespace halvane::cli
