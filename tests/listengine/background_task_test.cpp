#include "listengine/background_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace halvane {
namespace {

// Tasks run one at a time, in the order given, on another thread when asked for; a task's
// exception comes out of the next Start or Wait, once.
TEST(BackgroundTaskTest, RunsTasksInTurnAndPassesOnTheirExceptions)
{
    for (const bool useThread : {true, false}) {
        SCOPED_TRACE(useThread ? "on a thread" : "on the caller's");
        std::vector<int> ran;
        std::vector<std::thread::id> where;
        BackgroundTask task(useThread);
        for (int i = 0; i < 50; ++i) {
            task.Start([&ran, &where, i] {
                ran.push_back(i);
                where.push_back(std::this_thread::get_id());
            });
        }
        task.Wait();
        ASSERT_EQ(ran.size(), 50U);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
            EXPECT_EQ(where[static_cast<std::size_t>(i)] == std::this_thread::get_id(), !useThread);
        }

        if (useThread) {
            task.Start([] { throw std::runtime_error("full"); });
            EXPECT_THROW(task.Start([] {}), std::runtime_error);
            task.Start([] { throw std::runtime_error("full"); });
            EXPECT_THROW(task.Wait(), std::runtime_error);
        } else {
            EXPECT_THROW(task.Start([] { throw std::runtime_error("full"); }), std::runtime_error);
        }
        EXPECT_NO_THROW(task.Wait()) << "an exception comes out once";
    }
}

// Leaving with a task still running waits for it, so that nothing it uses is gone first.
TEST(BackgroundTaskTest, EndingWaitsForTheTask)
{
    bool done = false;
    {
        BackgroundTask task(true);
        task.Start([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

} // namespace
} // namespace halvane
