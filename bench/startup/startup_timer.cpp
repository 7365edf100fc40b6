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

#include <X11/extensions/XTest.h>

namespace halvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);
// How long a window must go undrawn to count as finished, as a user would see it.
constexpr auto kStillness = std::chrono::milliseconds(300);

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

// A program started on the display, ended when the object goes; times are taken from its start
// or from the last Restart.
class StartupTimer::Run {
public:
    Run(const std::string& program, const std::string& displayName)
        : m_from(Clock::now())
        , m_deadline(m_from + kPatience)
        , m_child(fork())
    {
        if (m_child == 0) {
            setenv("DISPLAY", displayName.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_child < 0) {
            throw std::runtime_error("cannot start " + program);
        }
    }
    ~Run()
    {
        kill(m_child, SIGTERM);
        waitpid(m_child, nullptr, 0);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void Restart()
    {
        m_cpuFrom = CpuSeconds(m_child);
        m_from = Clock::now();
        m_deadline = m_from + kPatience;
    }

    [[nodiscard]] double Seconds() const { return SecondsSince(m_from); }
    [[nodiscard]] double CpuSecondsSoFar() const { return CpuSeconds(m_child) - m_cpuFrom; }
    [[nodiscard]] Clock::time_point Deadline() const { return m_deadline; }

private:
    Clock::time_point m_from;
    Clock::time_point m_deadline;
    double m_cpuFrom = 0;
    pid_t m_child;
};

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
    int unused = 0;
    if (XTestQueryExtension(m_display, &unused, &unused, &unused, &unused) == 0) {
        XCloseDisplay(m_display);
        throw std::runtime_error("the display has no XTest extension");
    }
    // Windows of programs without a window manager are children of the root; drawing into them
    // is damage to the root. Every drawing is reported, so that none is missed between two.
    const Window root = XDefaultRootWindow(m_display);
    XSelectInput(m_display, root, SubstructureNotifyMask);
    m_damage = XDamageCreate(m_display, root, XDamageReportRawRectangles);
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
    const Run run(program, m_displayName);
    return WaitForFirstFrame(run, program);
}

StartupTimes StartupTimer::TimeAfterClick(const std::string& program, WindowPoint button)
{
    WaitUntilQuiet();
    Run run(program, m_displayName);
    WaitForFirstFrame(run, program);
    const Window first = m_lastWindow;
    WaitUntilStill();
    // The pointer comes to the button first, and the button shows that it is under it.
    MovePointerTo(first, button);
    WaitUntilStill();
    run.Restart();
    Click();
    return WaitForFirstFrame(run, program + "'s next window");
}

// Waits for a window to be mapped and then for the first drawing; drawing before the map is
// someone else's (a window going away).
StartupTimes StartupTimer::WaitForFirstFrame(const Run& run, const std::string& what)
{
    StartupTimes times;
    bool mapped = false;
    XEvent event;
    while (NextEvent(m_display, event, run.Deadline())) {
        if (event.type == MapNotify && !mapped) {
            times.mapped = run.Seconds();
            times.mappedCpu = run.CpuSecondsSoFar();
            m_lastWindow = event.xmap.window;
            mapped = true;
        } else if (event.type == m_damageEventBase + XDamageNotify && mapped) {
            times.painted = run.Seconds();
            times.paintedCpu = run.CpuSecondsSoFar();
            return times;
        }
    }
    throw std::runtime_error(what + " showed no window within a minute");
}

// Waits until nothing has been drawn for a while.
void StartupTimer::WaitUntilStill()
{
    const Clock::time_point deadline = Clock::now() + kPatience;
    Clock::time_point still = Clock::now() + kStillness;
    XEvent event;
    while (NextEvent(m_display, event, still)) {
        if (event.type == m_damageEventBase + XDamageNotify) {
            still = Clock::now() + kStillness;
        }
        if (Clock::now() > deadline) {
            throw std::runtime_error("the program kept drawing for a minute");
        }
    }
}

void StartupTimer::MovePointerTo(Window window, WindowPoint point)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, XDefaultRootWindow(m_display), point.x, point.y, &x, &y, &child);
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XFlush(m_display);
}

void StartupTimer::Click()
{
    constexpr unsigned int kLeftButton = 1;
    XTestFakeButtonEvent(m_display, kLeftButton, True, CurrentTime);
    XTestFakeButtonEvent(m_display, kLeftButton, False, CurrentTime);
    XFlush(m_display);
}

// Lets the window of the last program go (its disappearance repaints the root), then forgets
// every event so far. The pointer goes to the corner, over no window the next program shows.
void StartupTimer::WaitUntilQuiet()
{
    XEvent event;
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (m_lastWindow != 0 && NextEvent(m_display, event, deadline)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == m_lastWindow) {
            m_lastWindow = 0;
        }
    }
    const Window root = XDefaultRootWindow(m_display);
    XWarpPointer(m_display, None, root, 0, 0, 0, 0, 0, 0);
    XSync(m_display, False);
    XDamageSubtract(m_display, m_damage, None, None);
    XSync(m_display, True);
}

} // namespace halvane::bench
