/*
 * Keeps one status line on a terminal by drawing over it, with m_shownWidth telling how much to
 * blank. Only Update() can bring up the first line, as Replace() needs one already shown. Wipe()
 * sets the width back to 0.
 */
#include "cli/progress.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace halvane::cli {

bool IsTerminal(std::FILE* stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

std::string ProgressText(std::uint64_t made, std::uint64_t total)
{
    return "made " + std::to_string(made) + " of " + std::to_string(total) + " words";
}

Progress::Progress(std::ostream& err, bool onTerminal, Clock::time_point start)
    : m_err(&err)
    , m_onTerminal(onTerminal)
    , m_next(start + kInterval)
{
}

Progress::~Progress()
{
    // A stream set to throw on errors must not throw out of a destructor, which would end the
    // program.
    try {
        Wipe();
    } catch (...) { // NOLINT(bugprone-empty-catch): a line left on a closed stream harms no one
    }
}

void Progress::Update(std::string_view text, Clock::time_point now)
{
    if (m_onTerminal && now >= m_next) {
        Draw(text);
        // Counted from now, so a late call is not followed by a burst of redraws.
        m_next = now + kInterval;
    }
}

void Progress::Replace(std::string_view text)
{
    if (m_shownWidth > 0) {
        Draw(text);
    }
}

void Progress::Draw(std::string_view text)
{
    // Carriage return, and spaces over what is left of a longer line before.
    *m_err << '\r' << text << std::string(m_shownWidth > text.size() ? m_shownWidth - text.size() : 0, ' ')
           << std::flush;
    // Padding counts too: 35 bytes drawn over 40 leave 40.
    m_shownWidth = std::max(m_shownWidth, text.size());
}

void Progress::Wipe()
{
    if (m_shownWidth > 0) {
        *m_err << '\r' << std::string(m_shownWidth, ' ') << '\r' << std::flush;
        m_shownWidth = 0;
    }
}

} // namespace halvane::cli
