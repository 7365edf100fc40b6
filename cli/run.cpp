#include "cli/run.h"

#include "cli/background_task.h"
#include "cli/progress.h"
#include "halvane/version.h"
#include "wordgen/possible_words.h"
#include "wordlist/distinct_words.h"
#include "wordlist/save_error.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace halvane::cli {
namespace {

constexpr std::string_view kProgramName = "halvane-words";
// Words made for --list before they go into its set together.
constexpr std::size_t kListBatch = 16384;

void Report(std::ostream& err, std::string_view message)
{
    err << kProgramName << ": " << message << '\n' << std::flush;
}

// A line for standard error, prefixed with the program's name.
std::string Said(std::string_view message)
{
    return std::string(kProgramName) + ": " + std::string(message);
}

void WriteText(BlockSink& out, std::string_view text)
{
    out.Write(text);
    out.Flush();
}

void MakeWordsInto(const Options& options, BlockSink& out, std::ostream& err, bool errIsTerminal)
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
    Progress progress(err, errIsTerminal, Progress::Clock::now());
    MakeWords(options, source, *sink, &progress);
}

} // namespace

void MakeWords(const Options& options, RandomSource& source, WordSink& sink, Progress* progress)
{
    if (!options.list) {
        sink.AppendMade(options.style, source, options.count);
        sink.Finish();
        return;
    }

    // The window's list after the same attempts holds the first spelling of each word, in list
    // order; the words are sorted once at the end rather than kept sorted on the way. A batch
    // of words is taken into the set on a second thread while this one makes the next batch.
    const WordAppender append = AppenderFor(options.style);
    WordBuilder word;
    DistinctWords distinct;
    std::array<DistinctWords::Batch, 2> batches;
    BackgroundTask adding(/*useThread=*/options.count > kListBatch);
    for (std::uint64_t made = 0; made < options.count;) {
        DistinctWords::Batch& batch = batches[(made / kListBatch) % 2];
        batch.Clear();
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kListBatch, options.count - made));
        for (std::size_t i = 0; i < size; ++i) {
            word.Clear();
            append(source, word);
            batch.Append(word.View());
        }
        adding.Start([&distinct, &batch] { distinct.Add(batch); });
        made += size;
        if (progress != nullptr) {
            progress->Update(Said(ProgressText(made, options.count)), Progress::Clock::now());
        }
    }
    adding.Wait();
    if (progress != nullptr) {
        progress->Replace(Said("putting " + std::to_string(distinct.Count()) + " words in order"));
    }
    // The line goes before the words, which may go to the same terminal.
    bool wiped = false;
    distinct.TakeInListOrder([&](std::string_view listed) {
        if (!wiped && progress != nullptr) {
            progress->Wipe();
            wiped = true;
        }
        sink.Append(listed);
    });
    sink.Finish();
}

int RunTool(std::span<const std::string_view> args, BlockSink& out, std::ostream& err, bool errIsTerminal)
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
                MakeWordsInto(arguments.options, out, err, errIsTerminal);
            }
            break;
        }
    } catch (const OutputClosed&) {
        return kExitWriteFailed;
    } catch (const SaveError& error) {
        // The window's message, then what the system said, for whoever reads the log.
        const std::string reason = error.Reason();
        Report(err, reason.empty() ? std::string(error.what()) : error.what() + (": " + reason));
        return kExitWriteFailed;
    } catch (const std::bad_alloc&) {
        Report(err, "out of memory");
        return kExitWriteFailed;
    } catch (const std::exception& error) {
        // The list's "Unable to insert a line".
        Report(err, error.what());
        return kExitWriteFailed;
    }
    return kExitSuccess;
}

} // namespace halvane::cli
