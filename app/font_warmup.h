#pragma once

#include <thread>

// Loads the font configuration on a thread of its own, started before the application object,
// so that it is ready when the first window lays out its first text, just after it is mapped.
// Should that text come first, fontconfig makes the configuration there as well and keeps one;
// nothing waits. Joined when destroyed. Where the platform has no fontconfig it does nothing.
class FontWarmup {
public:
    FontWarmup();

private:
    std::jthread m_thread;
};
