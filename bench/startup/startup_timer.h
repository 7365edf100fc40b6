#pragma once

#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace halvane::bench {

// Seconds from starting a program to its first window being mapped and to its first drawing:
// on the clock, and on the processor (all the program's threads; on a busy machine the steadier
// figure). The processor time is read as soon as the event arrives, so it can include a little
// of what the program did just after.
struct StartupTimes {
    double mapped = 0;
    double painted = 0;
    double mappedCpu = 0;
    double paintedCpu = 0;
};

// Starts programs on an X display and watches the display for their first window. The display
// must be otherwise idle: any window mapped or anything drawn counts.
class StartupTimer {
public:
    // Throws std::runtime_error when the display cannot be opened or lacks the Damage extension.
    explicit StartupTimer(std::string displayName);
    ~StartupTimer();
    StartupTimer(const StartupTimer&) = delete;
    StartupTimer& operator=(const StartupTimer&) = delete;

    // Starts the program, waits for its first window to be mapped and then drawn, and ends the
    // program. Throws std::runtime_error when that does not happen within a minute.
    StartupTimes Time(const std::string& program);

private:
    void WaitUntilQuiet();

    std::string m_displayName;
    Display* m_display = nullptr;
    int m_damageEventBase = 0;
    Damage m_damage = 0;
    Window m_lastWindow = 0;
};

} // namespace halvane::bench
