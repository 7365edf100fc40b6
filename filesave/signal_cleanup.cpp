#include "filesave/signal_cleanup.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace halvane {
namespace {

constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP};

// A few saves at once at most (the tool has one, the window one); more are simply not listed.
struct Slot {
    std::atomic<int> folderFd{-1}; // -1: free
    std::atomic<bool> taken{false};
    char name[RemovedOnSignal::kMaxName + 1] = {};
};
std::array<Slot, 8> g_slots;

// One word, so that the handler in any thread and the holders agree without a lock: how many
// holds there are, the signal that came during them, and whether the process is ending.
constexpr std::uint32_t kHoldMask = 0xffffU;
constexpr int kPendingShift = 16;
constexpr std::uint32_t kPendingMask = 0xffU << kPendingShift;
constexpr std::uint32_t kEnding = 1U << 31U;
std::atomic<std::uint32_t> g_state{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "used in a signal handler");

// Removes the listed names and ends the process by signal, as it would have ended without us.
void EndBySignal(int signal)
{
    const int savedErrno = errno;
    for (Slot& slot : g_slots) {
        const int folderFd = slot.folderFd.load();
        if (folderFd >= 0) {
            ::unlinkat(folderFd, slot.name, 0);
        }
    }
    errno = savedErrno;
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

extern "C" void OnCleanedSignal(int signal)
{
    std::uint32_t state = g_state.load();
    for (;;) {
        if ((state & kEnding) != 0) {
            return; // another thread is ending the process already
        }
        std::uint32_t next = kEnding;
        if ((state & kHoldMask) != 0) {
            if ((state & kPendingMask) != 0) {
                return; // one signal waiting is enough
            }
            next = state | (static_cast<std::uint32_t>(signal) << kPendingShift);
        }
        if (g_state.compare_exchange_weak(state, next)) {
            if (next == kEnding) {
                EndBySignal(signal);
            }
            return;
        }
    }
}

void InstallHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int signal : kCleanedSignals) {
            struct sigaction current { };
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
                || (current.sa_flags & SA_SIGINFO) != 0) {
                continue;
            }
            struct sigaction action { };
            action.sa_handler = OnCleanedSignal;
            sigemptyset(&action.sa_mask);
            // A held signal returns from the handler: other threads' calls go on, not fail.
            action.sa_flags = static_cast<int>(SA_RESTART | SA_NODEFER);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

} // namespace

RemovedOnSignal::RemovedOnSignal(int folderFd, const char* name)
{
    InstallHandlers();
    const std::size_t length = std::strlen(name);
    if (length > static_cast<std::size_t>(kMaxName)) {
        return;
    }
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        Slot& slot = g_slots[i];
        bool expected = false;
        if (slot.taken.compare_exchange_strong(expected, true)) {
            std::memcpy(slot.name, name, length + 1);
            slot.folderFd.store(folderFd); // published last: the handler reads the name after it
            m_slot = static_cast<int>(i);
            return;
        }
    }
}

RemovedOnSignal::~RemovedOnSignal()
{
    if (m_slot >= 0) {
        Slot& slot = g_slots[static_cast<std::size_t>(m_slot)];
        slot.folderFd.store(-1);
        slot.taken.store(false);
    }
}

SignalsHeld::SignalsHeld()
{
    InstallHandlers();
    std::uint32_t state = g_state.load();
    for (;;) {
        if ((state & kEnding) != 0) {
            // A signal is ending the process on another thread: start nothing it could cut short.
            for (;;) {
                ::pause();
            }
        }
        if (g_state.compare_exchange_weak(state, state + 1)) {
            return;
        }
    }
}

SignalsHeld::~SignalsHeld()
{
    std::uint32_t state = g_state.load();
    for (;;) {
        std::uint32_t next = state - 1;
        int pending = 0;
        if ((next & kHoldMask) == 0 && (next & kPendingMask) != 0) {
            pending = static_cast<int>((next & kPendingMask) >> kPendingShift);
            next = kEnding;
        }
        if (g_state.compare_exchange_weak(state, next)) {
            if (pending != 0) {
                EndBySignal(pending);
            }
            return;
        }
    }
}

} // namespace halvane

#endif
