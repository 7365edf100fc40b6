/*
 * Starts a private X server as a child process and ties its life to the object: the constructor
 * forks, runs Xvfb with the write end of a pipe, and blocks until the server reports its display
 * number there, and the destructor ends the process and reaps it.
 */
#include "bench/startup/virtual_display.h"

#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane::bench {

VirtualDisplay::VirtualDisplay()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    m_server = fork();
    if (m_server == 0) {
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own copy of the write end, or read() would never see the end of the
    // pipe when the child exits without writing.
    close(pipeEnds[1]);
    // Xvfb writes its display number once it accepts clients; nothing when it could not start.
    std::string number;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (m_server < 0 || number.empty()) {
        if (m_server > 0) {
            waitpid(m_server, nullptr, 0);
        }
        m_server = -1;
        throw std::runtime_error("Xvfb did not start (is it installed?)");
    }
    m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
}

} // namespace halvane::bench
