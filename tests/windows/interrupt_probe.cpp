// Ctrl+C against a save's held-back step, in a process of its own under Wine. It prints
// "holding" once the step is held; the test then sends Ctrl+C. It prints "held" once that Ctrl+C
// has begun its way through the handlers, "survived" once it has had ample time to end the
// process and has not, and then lets it in. Its only way to end is that Ctrl+C, with
// STATUS_CONTROL_C_EXIT; an end before "survived" means the step was not held.
#include "filesave/console_interrupt_windows.h"

#include <windows.h>

#include <cstdio>

namespace {

HANDLE g_chainBegun = nullptr;

// Registered after the program's handler, so called before it: the chain has begun.
BOOL WINAPI NoteChainBegun(DWORD /*event*/)
{
    ::SetEvent(g_chainBegun);
    return FALSE;
}

void Say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main()
{
    halvane::EndOnConsoleInterrupt();
    g_chainBegun = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(NoteChainBegun, TRUE);
    {
        const halvane::InterruptHeldBack held;
        Say("holding");
        ::WaitForSingleObject(g_chainBegun, INFINITE);
        Say("held");
        // On the sound path this wait always runs out: the handler cannot end the process while
        // the step is held. Without the hold, the handler ends it long before.
        ::Sleep(3000);
        Say("survived");
    }
    ::Sleep(INFINITE); // the handler, let in, ends the process
    return 4;
}
