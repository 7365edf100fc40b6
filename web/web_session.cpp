#include "web/web_session.h"

#include "listengine/make_words.h"
#include "web/link_request.h"
#include "wordlist/saved_format.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvane::web {
namespace {

// Follows a batch's inserts and keeps each new word's row up to date as later words go in
// before it; a batch is at most WordList::kBatchAttempts words, so the quadratic update is tiny.
class NewRows final : public InsertObserver {
public:
    void BeforeInsert(std::size_t /*row*/) override { }
    void AfterInsert(std::size_t row) override
    {
        for (std::size_t& earlier : m_rows) {
            if (earlier >= row) {
                ++earlier;
            }
        }
        m_rows.push_back(row);
    }

    // The new rows, ascending.
    std::vector<std::size_t> Sorted()
    {
        std::sort(m_rows.begin(), m_rows.end());
        return m_rows;
    }

private:
    std::vector<std::size_t> m_rows;
};

void AppendChange(std::string& changes, std::size_t row, std::string_view word)
{
    changes += std::to_string(row);
    changes += '\t';
    changes += word;
    changes += '\n';
}

// The tool's words, in list order, go into the page's list.
class ListSink final : public WordSink {
public:
    explicit ListSink(WordList& list)
        : m_list(list)
    {
    }
    void Append(std::string_view word) override { m_list.Add(word); }
    void Finish() override { }

private:
    WordList& m_list;
};

} // namespace

WebSession::WebSession()
{
    m_source.Seed();
}

std::string_view WebSession::Press(Style style)
{
    NewRows rows;
    m_list.AddBatch(MakerFor(style), m_source, &rows);
    m_changes.clear();
    for (const std::size_t row : rows.Sorted()) {
        AppendChange(m_changes, row, m_list.At(row));
    }
    return m_changes;
}

std::string_view WebSession::Fill(std::string_view style, std::string_view count, std::string_view seed)
{
    if (!m_list.Empty()) {
        throw std::logic_error("a link fills an empty list only");
    }
    const LinkRequest request = RequestFromLink(style, count, seed);
    if (request.seed) {
        m_source.Seed(*request.seed);
    }
    ListSink sink(m_list);
    MakeWords(request.words, m_source, sink);
    m_changes.clear();
    std::size_t row = 0;
    for (const std::string_view word : m_list) {
        AppendChange(m_changes, row++, word);
    }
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
