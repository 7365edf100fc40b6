#pragma once

#include <string>
#include <sys/types.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace halvane::bench {

// Seconds from a starting point (starting the program, or pressing a button in it) to a window
// being mapped and to its first drawing: on the clock, and on the processor (all the program's
// threads; on a busy machine the steadier figure). The processor time is read as soon as the
// event arrives, so it can include a little of what the program did just after.
struct StartupTimes {
    double mapped = 0;
    double painted = 0;
    double mappedCpu = 0;
    double paintedCpu = 0;
};

// A point in a window's own coordinates.
struct WindowPoint {
    int x = 0;
    int y = 0;
};

// Starts programs on an X display and watches the display for their windows. The display must be
// otherwise idle: any window mapped or anything drawn counts.
class StartupTimer {
public:
    // Throws std::runtime_error when the display cannot be opened or lacks the Damage or XTest
    // extension.
    explicit StartupTimer(std::string displayName);
    ~StartupTimer();
    StartupTimer(const StartupTimer&) = delete;
    StartupTimer& operator=(const StartupTimer&) = delete;

    // Starts the program, waits for its first window to be mapped and then drawn, and ends the
    // program. Throws std::runtime_error when that does not happen within a minute.
    StartupTimes Time(const std::string& program);

    // Starts the program and waits for its first window to be drawn and then left alone; then
    // clicks at `button` in that window with the mouse, as a user would, and times from the
    // press to the next window being mapped and drawn. Ends the program. Throws
    // std::runtime_error when a window does not come within a minute.
    StartupTimes TimeAfterClick(const std::string& program, WindowPoint button);

private:
    class Run;

    void WaitUntilQuiet();
    void WaitUntilStill();
    StartupTimes WaitForFirstFrame(const Run& run, const std::string& what);
    void MovePointerTo(Window window, WindowPoint point);
    void Click();

    std::string m_displayName;
    Display* m_display = nullptr;
    int m_damageEventBase = 0;
    Damage m_damage = 0;
    Window m_lastWindow = 0;
};

} // namespace halvane::bench
