#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace halvane {

// Runs one task at a time on a thread of its own, kept for the next task, so that the caller
// can go on with the next piece of work meanwhile. Where no thread can be had, each task runs at
// once on the caller's thread.
class BackgroundTask {
public:
    // With useThread false every task runs at once on the caller's thread.
    explicit BackgroundTask(bool useThread);
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    // Waits for the task and ends the thread, dropping the task's exception: a caller that
    // did not Wait() is already leaving through one of its own.
    ~BackgroundTask();

    // Waits for the task before (see Wait), then starts this one.
    void Start(std::function<void()> task);

    // Waits for the task, if one is running, and throws what it threw.
    void Wait();

private:
    void Serve();

    bool m_useThread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_task; // set while a task waits or runs
    std::exception_ptr m_error;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace halvane
