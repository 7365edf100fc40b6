#include "bench/startup/startup_timer.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds the process has run so far, all its threads together (Linux schedstat).
double CpuSeconds(pid_t process)
{
    std::uint64_t nanoseconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(process) + "/task", std::filesystem::directory_options::none, error)) {
        std::ifstream stat(task.path() / "schedstat");
        std::uint64_t running = 0;
        if (stat >> running) {
            nanoseconds += running;
        }
    }
    return static_cast<double>(nanoseconds) / 1e9;
}

// Waits for the next event, up to the deadline; false when it passed.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{XConnectionNumber(display), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

} // namespace

StartupTimer::StartupTimer(std::string displayName)
    : m_displayName(std::move(displayName))
    , m_display(XOpenDisplay(m_displayName.c_str()))
{
    if (m_display == nullptr) {
        throw std::runtime_error("cannot open the display " + m_displayName);
    }
    int errorBase = 0;
    if (XDamageQueryExtension(m_display, &m_damageEventBase, &errorBase) == 0) {
        XCloseDisplay(m_display);
        throw std::runtime_error("the display has no Damage extension");
    }
    // Windows of programs without a window manager are children of the root; drawing into them
    // is damage to the root.
    const Window root = XDefaultRootWindow(m_display);
    XSelectInput(m_display, root, SubstructureNotifyMask);
    m_damage = XDamageCreate(m_display, root, XDamageReportNonEmpty);
    XSync(m_display, False);
}

StartupTimer::~StartupTimer()
{
    XDamageDestroy(m_display, m_damage);
    XCloseDisplay(m_display);
}

StartupTimes StartupTimer::Time(const std::string& program)
{
    WaitUntilQuiet();
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", m_displayName.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start " + program);
    }

    StartupTimes times;
    const Clock::time_point deadline = start + kPatience;
    bool mapped = false;
    bool painted = false;
    XEvent event;
    while (!painted && NextEvent(m_display, event, deadline)) {
        if (event.type == MapNotify && !mapped) {
            times.mapped = SecondsSince(start);
            times.mappedCpu = CpuSeconds(child);
            m_lastWindow = event.xmap.window;
            mapped = true;
        } else if (event.type == m_damageEventBase + XDamageNotify && mapped) {
            times.painted = SecondsSince(start);
            times.paintedCpu = CpuSeconds(child);
            painted = true;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (!painted) {
        throw std::runtime_error(program + " showed no window within a minute");
    }
    return times;
}

// Lets the window of the last program go (its disappearance repaints the root), then forgets
// every event and all damage so far.
void StartupTimer::WaitUntilQuiet()
{
    XEvent event;
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (m_lastWindow != 0 && NextEvent(m_display, event, deadline)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == m_lastWindow) {
            m_lastWindow = 0;
        }
    }
    XSync(m_display, False);
    XDamageSubtract(m_display, m_damage, None, None);
    XSync(m_display, True);
}

} // namespace halvane::bench
