#pragma once

#ifdef _WIN32

namespace halvane {

// From the first call on, Ctrl+C and Ctrl+Break end the process at once with the status
// Windows gives an interrupted console program (STATUS_CONTROL_C_EXIT), and closing the
// console, logging off or shutting down end it too; a save's temporary file, marked for
// deletion from the start, goes with the process. A save calls it; so may main, so that every
// interrupt ends the same way.
void EndOnConsoleInterrupt();

// While an object of this class lives, that end waits: a temporary file is made and marked, or
// takes the target's name, as one step that an interrupt finds either not begun or done. After
// an interrupt, no such step begins.
class InterruptHeldBack {
public:
    InterruptHeldBack();
    ~InterruptHeldBack();
    InterruptHeldBack(const InterruptHeldBack&) = delete;
    InterruptHeldBack& operator=(const InterruptHeldBack&) = delete;
};

} // namespace halvane

#endif
