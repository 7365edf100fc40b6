#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace halvane::cli {

// True when the stream is a terminal that a person watches, not a file or a pipe.
[[nodiscard]] bool IsTerminal(std::FILE* stream);

// "made M of N words", the line that shows how far a run has come.
[[nodiscard]] std::string ProgressText(std::uint64_t made, std::uint64_t total);

// One line on standard error, redrawn in place a few times a second while a long run goes on,
// so that it never looks hung. Nothing at all is written when the stream is not a terminal,
// nor before the run has taken kInterval. The line is wiped by Wipe() or the destructor, so
// that what follows (the words on the same terminal, or an error) starts on a clean line.
class Progress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(250);

    Progress(std::ostream& err, bool onTerminal, Clock::time_point start);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Shows text when kInterval has passed since the start or the last line shown.
    void Update(std::string_view text, Clock::time_point now);
    // Shows text at once in place of the line shown, if any.
    void Replace(std::string_view text);
    void Wipe();

private:
    void Draw(std::string_view text);

    std::ostream* m_err = nullptr;
    bool m_onTerminal = false;
    Clock::time_point m_next;
    std::size_t m_shownWidth = 0;
};

} // namespace halvane::cli
