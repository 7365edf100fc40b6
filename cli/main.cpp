#include "cli/block_sink.h"
#include "cli/progress.h"
#include "cli/run.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "cli/console_stream_windows.h"
#include "filesave/console_interrupt_windows.h"
#include "filesave/windows_text.h"

#include <windows.h>

#include <string>

// Windows gives the arguments as UTF-16, so that any name the system can hold arrives whole;
// the tool reads them as UTF-8. Messages go to a console as UTF-16 and anywhere else as UTF-8.
int wmain(int argc, wchar_t* argv[])
{
    // Ctrl+C ends the tool with Windows's status for an interrupt, saving or not.
    halvane::EndOnConsoleInterrupt();
    std::vector<std::string> utf8;
    utf8.reserve(static_cast<std::size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        utf8.push_back(halvane::Utf8FromWide(argv[i]));
    }
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
    halvane::cli::FileBlockSink out(stdout);
    void* const errHandle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (halvane::cli::ConsoleStream::IsConsole(errHandle)) {
        halvane::cli::ConsoleStream console(errHandle);
        return halvane::cli::RunTool(args, out, console, /*errIsTerminal=*/true);
    }
    return halvane::cli::RunTool(args, out, std::cerr, /*errIsTerminal=*/false);
}

#else

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    halvane::cli::FileBlockSink out(stdout);
    return halvane::cli::RunTool(args, out, std::cerr, halvane::cli::IsTerminal(stderr));
}

#endif
