#pragma once

#ifdef _WIN32

#include <ostream>
#include <streambuf>
#include <string>

namespace halvane::cli {

// The tool's UTF-8 text written to a Windows console as UTF-16, through WriteConsoleW, so that
// every letter shows as it is, whatever the console's code page. Each flush writes what has
// come, less the start of a character whose rest is still to come: a line flushed whole goes
// to the console in one call.
class ConsoleStream final : public std::ostream {
public:
    // handle: a console's output, as GetStdHandle gives it.
    explicit ConsoleStream(void* handle);
    ~ConsoleStream() override;
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

    // Whether handle is a console, and not a file, pipe or NUL.
    [[nodiscard]] static bool IsConsole(void* handle);

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(void* handle)
            : m_handle(handle)
        {
        }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        void* m_handle;
        std::string m_pending;
    };

    Buffer m_buffer;
};

} // namespace halvane::cli

#endif
