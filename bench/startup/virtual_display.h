#pragma once

#include <string>
#include <sys/types.h>

namespace halvane::bench {

// An Xvfb server of its own for the life of the object.
class VirtualDisplay {
public:
    // Throws std::runtime_error when Xvfb cannot be started (not installed, for one).
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& Name() const { return m_name; }

private:
    pid_t m_server = -1;
    std::string m_name;
};

} // namespace halvane::bench
