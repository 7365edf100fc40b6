#include "web/web_session.h"

#include "cli/arguments.h"
#include "listengine/make_words.h"
#include "wordlist/saved_format.h"

#include <string>
#include <vector>

namespace halvane::web {
namespace {

// Notes each inserted word with its row, at the moment it goes in.
class ChangeRecorder final : public InsertObserver {
public:
    ChangeRecorder(const WordList& list, std::string& changes)
        : m_list(list)
        , m_changes(changes)
    {
        m_changes.clear();
    }
    void BeforeInsert(std::size_t /*row*/) override { }
    void AfterInsert(std::size_t row) override
    {
        m_changes += std::to_string(row);
        m_changes += '\t';
        m_changes += m_list.At(row);
        m_changes += '\n';
    }

private:
    const WordList& m_list;
    std::string& m_changes;
};

// The tool's words, in list order, go into the page's list.
class ListSink final : public WordSink {
public:
    ListSink(WordList& list, InsertObserver& observer)
        : m_list(list)
        , m_observer(observer)
    {
    }
    void Append(std::string_view word) override { m_list.Add(word, &m_observer); }
    void Finish() override { }

private:
    WordList& m_list;
    InsertObserver& m_observer;
};

} // namespace

WebSession::WebSession()
{
    m_source.Seed();
}

std::string_view WebSession::Press(Style style)
{
    ChangeRecorder recorder(m_list, m_changes);
    m_list.AddBatch(MakerFor(style), m_source, &recorder);
    return m_changes;
}

std::string_view WebSession::Fill(std::string_view style, std::string_view count, std::string_view seed)
{
    std::vector<std::string_view> args = {style, "--list"};
    if (!count.empty()) {
        args.insert(args.end(), {"--count", count});
    }
    if (!seed.empty()) {
        args.insert(args.end(), {"--seed", seed});
    }
    const cli::Arguments arguments = cli::ParseArguments(args);
    const cli::Options& options = arguments.options;
    if (arguments.action != cli::Action::MakeWords || options.possible || options.output || !options.list) {
        throw cli::UsageError("the link asks for something other than words");
    }
    if (options.count > kMaxCount) {
        throw cli::UsageError("count: at most " + std::to_string(kMaxCount) + " words in the browser");
    }
    if (options.seed) {
        m_source.Seed(*options.seed);
    }
    ChangeRecorder recorder(m_list, m_changes);
    ListSink sink(m_list, recorder);
    MakeWords({options.style, options.count, options.list}, m_source, sink);
    return m_changes;
}

std::string WebSession::SavedBytes() const
{
    // The saved-list format, made in memory: the page hands the bytes to the browser's download,
    // and the file machinery of a desktop save would only weigh on the page.
    std::string bytes;
    for (const std::string_view word : m_list) {
        WriteSavedLine(word, [&bytes](std::string_view line) { bytes += line; });
    }
    return bytes;
}

} // namespace halvane::web
