#pragma once

#if !defined(_WIN32)

namespace halvane {

// Names that SIGINT, SIGTERM or SIGHUP must not leave behind: the handler removes every name
// still listed, then ends the process with the usual status for that signal. Signals that the
// process ignores or handles itself are left alone.
class RemovedOnSignal {
public:
    // Lists folderFd/name (a name of at most kMaxName bytes) until the object goes; the
    // descriptor must stay open that long.
    RemovedOnSignal(int folderFd, const char* name);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    static constexpr int kMaxName = 255;

private:
    int m_slot = -1;
};

// Holds SIGINT, SIGTERM and SIGHUP back in every thread of the process for the life of the
// object, so that a file being replaced is never left half done: whichever thread a signal
// comes to, it waits, and the last hold to go handles it (removing the listed names and
// ending the process). Holds nest and may be taken by several threads at once.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

} // namespace halvane

#endif
