#include "filesave/console_interrupt_windows.h"

#ifdef _WIN32

#include <windows.h>

#include <mutex>

namespace halvane {
namespace {

CRITICAL_SECTION g_steps;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    // Taken for good: a step under way finishes first, and none begins after.
    ::EnterCriticalSection(&g_steps);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        // Not ExitProcess: it would flush the C runtime's streams, whose locks another thread
        // may hold. Ending the process closes every handle, and a marked file goes with it.
        ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    }
    return FALSE; // the console is closing, or the session ending: the system ends the process
}

} // namespace

void EndOnConsoleInterrupt()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        ::InitializeCriticalSection(&g_steps);
        ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    });
}

InterruptHeldBack::InterruptHeldBack()
{
    EndOnConsoleInterrupt();
    ::EnterCriticalSection(&g_steps);
}

InterruptHeldBack::~InterruptHeldBack()
{
    ::LeaveCriticalSection(&g_steps);
}

} // namespace halvane

#endif
