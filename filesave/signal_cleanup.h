#pragma once

#if !defined(_WIN32)

#include <csignal>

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

    static constexpr int kMaxName = 63;

private:
    int m_slot = -1;
};

// Holds SIGINT, SIGTERM and SIGHUP back for the life of the object, so that a file being
// rewritten in place is never left half old, half new; a signal that came meanwhile is
// handled when the object goes.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous{};
};

} // namespace halvane

#endif
