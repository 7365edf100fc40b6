#include "web/web_session.h"

#include "web/link_request.h"
#include "wordgen/word_builder.h"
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

} // namespace

WebSession::WebSession()
{
    m_source.Seed();
}

std::string_view WebSession::Press(Style style)
{
    if (m_fillLeft > 0) {
        throw std::logic_error("the link's words are still being made");
    }
    NewRows rows;
    m_list.AddBatch(MakerFor(style), m_source, &rows);
    m_changes.clear();
    for (const std::size_t row : rows.Sorted()) {
        AppendChange(m_changes, row, m_list.At(row));
    }
    return m_changes;
}

void WebSession::StartFill(std::string_view style, std::string_view count, std::string_view seed)
{
    if (!m_list.Empty() || m_fillLeft > 0) {
        throw std::logic_error("a link fills an empty list only");
    }
    const LinkRequest request = RequestFromLink(style, count, seed);
    if (request.seed) {
        m_source.Seed(*request.seed);
    }
    m_fillStyle = request.style;
    m_fillLeft = request.count;
}

std::uint64_t WebSession::FillStep(std::uint64_t attempts)
{
    // Each attempt goes into the list as the window's would, first spelling kept, so that the
    // list after the last one is the tool's, however the attempts are sliced.
    const WordAppender append = AppenderFor(m_fillStyle);
    WordBuilder word;
    const std::uint64_t stop = m_fillLeft - std::min(attempts, m_fillLeft);
    try {
        while (m_fillLeft > stop) {
            word.Clear();
            append(m_source, word);
            m_list.Add(word.View());
            --m_fillLeft;
        }
    } catch (...) {
        // A word missing from the middle would make a list that is not the link's: none at all.
        Clear();
        throw;
    }
    return m_fillLeft;
}

std::string_view WebSession::Rows(std::size_t from, std::size_t count)
{
    m_changes.clear();
    const std::size_t last = m_list.Count();
    from = std::min(from, last);
    const std::size_t end = from + std::min(count, last - from);
    for (std::size_t row = from; row < end; ++row) {
        m_changes += m_list.At(row);
        m_changes += '\n';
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
