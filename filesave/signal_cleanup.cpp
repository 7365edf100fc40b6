#include "filesave/signal_cleanup.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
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

extern "C" void RemoveListedNames(int signal)
{
    const int savedErrno = errno;
    for (Slot& slot : g_slots) {
        const int folderFd = slot.folderFd.load();
        if (folderFd >= 0) {
            ::unlinkat(folderFd, slot.name, 0);
        }
    }
    errno = savedErrno;
    // SA_RESETHAND has put back the default action and SA_NODEFER lets it through at once.
    ::raise(signal);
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
            action.sa_handler = RemoveListedNames;
            sigemptyset(&action.sa_mask);
            action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

sigset_t CleanedSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanedSignals) {
        sigaddset(&set, signal);
    }
    return set;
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
    const sigset_t held = CleanedSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

SignalsHeld::~SignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace halvane

#endif
