/*
 * Hands tasks to one worker thread through m_task, which stays set until the task has finished.
 * Start fills it, Serve runs and clears it, and Wait blocks until it is empty; one condition
 * variable signals both directions.
 */
#include "listengine/background_task.h"

#include "listengine/threads.h"

#include <system_error>
#include <utility>

namespace halvane {

BackgroundTask::BackgroundTask(bool useThread)
    : m_useThread(useThread && kCanStartThreads)
{
}

BackgroundTask::~BackgroundTask()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundTask::Start(std::function<void()> task)
{
    // If the task before threw, its exception leaves here and the new task is not taken.
    Wait();
    // Left out of a build without threads altogether, rather than tried and refused.
    if constexpr (kCanStartThreads) {
        if (m_useThread && !m_thread.joinable()) {
            try {
                m_thread = std::thread(&BackgroundTask::Serve, this);
            } catch (const std::system_error&) {
                m_useThread = false;
            }
        }
    }
    if (!m_useThread) {
        // An exception here goes straight to Start's caller, not to the next Wait.
        task();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_task = std::move(task);
    }
    m_changed.notify_all();
}

void BackgroundTask::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_task; });
    if (m_error) {
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
}

void BackgroundTask::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A task given before the end is still run.
        m_changed.wait(lock, [this] { return m_task || m_ending; });
        if (!m_task) {
            return;
        }
        // Run unlocked, so that Wait and the destructor can take the mutex meanwhile; m_task is
        // still set, so Start cannot replace it.
        lock.unlock();
        std::exception_ptr error;
        try {
            m_task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_error = error;
        m_task = nullptr;
        m_changed.notify_all();
    }
}

} // namespace halvane
