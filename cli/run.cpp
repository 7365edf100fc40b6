#include "cli/run.h"

#include "cli/progress.h"
#include "cli/word_sink.h"
#include "filesave/save_error.h"
#include "halvane/version.h"
#include "listengine/make_words.h"
#include "wordgen/possible_words.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace halvane::cli {
namespace {

constexpr std::string_view kProgramName = "halvane-words";

// What the tool says on standard error begins with its name.
std::string WithProgramName(std::string_view message)
{
    return std::string(kProgramName) + ": " + std::string(message);
}

void Report(std::ostream& err, std::string_view message)
{
    err << WithProgramName(message) << '\n' << std::flush;
}

void WriteText(BlockSink& out, std::string_view text)
{
    out.Write(text);
    out.Flush();
}

// A list run's progress as one line on standard error.
class ToolProgress final : public ListProgress {
public:
    ToolProgress(std::ostream& err, bool errIsTerminal)
        : m_line(err, errIsTerminal, Progress::Clock::now())
    {
    }
    void Made(std::uint64_t made, std::uint64_t count) override
    {
        m_line.Update(WithProgramName(ProgressText(made, count)), Progress::Clock::now());
    }
    void Ordering(std::uint64_t made) override
    {
        m_line.Replace(
            WithProgramName("putting " + std::to_string(made) + " words in order, leaving out repeats"));
    }
    // The line goes before the words, which may go to the same terminal.
    void Listing() override { m_line.Wipe(); }

private:
    Progress m_line;
};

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
    ToolProgress progress(err, errIsTerminal);
    MakeWords({options.style, options.count, options.list}, source, *sink, &progress);
}

} // namespace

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
        // The window's message, then the place that failed, what the system said and where
        // the old bytes are when they could not be put back, for whoever reads the log.
        Report(err, error.FullText());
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
