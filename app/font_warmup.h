#pragma once

#include <thread>

// Loads the font configuration on a thread of its own while the application object connects to
// the display, so that the first window's first text does not wait for all of it. Where the
// platform has no fontconfig it does nothing.
class FontWarmup {
public:
    // Starts loading; make it before the application object.
    FontWarmup();
    // Waits until the configuration is loaded. Call it before the first text is laid out, which
    // would otherwise load a configuration of its own instead of waiting for this one.
    void WaitUntilLoaded();

private:
    std::jthread m_thread;
};
