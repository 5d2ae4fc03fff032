#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "support/EnvironmentTest.h"

#include <atomic>
#include <thread>
#include <vector>

using testing_support::EnvironmentTest;

class RunLoopTest : public EnvironmentTest {};

TEST_F(RunLoopTest, RunsTasksInDeadlineOrderWithTiesInCreationOrder)
{
    std::vector<std::string> order;
    loop().schedule(2.0, [&] { order.push_back("t2"); });
    loop().schedule(1.0, [&] { order.push_back("t1a"); });
    loop().post([&] { order.push_back("p1"); });
    loop().schedule(1.0, [&] { order.push_back("t1b"); });
    loop().post([&] { order.push_back("p2"); });

    advance(5.0);

    EXPECT_EQ(order, (std::vector<std::string> {"p1", "p2", "t1a", "t1b", "t2"}));
    EXPECT_DOUBLE_EQ(loop().now(), 5.0);
}

TEST_F(RunLoopTest, TasksSeeTheClockAtTheirOwnDeadline)
{
    std::vector<double> seen;
    loop().schedule(1.5, [&] {
        seen.push_back(loop().now());
        loop().schedule(1.0, [&] { seen.push_back(loop().now()); });
    });
    advance(3.0);
    EXPECT_EQ(seen, (std::vector<double> {1.5, 2.5}));
}

TEST_F(RunLoopTest, CancelledTaskNeverRuns)
{
    bool ran = false;
    auto id = loop().schedule(1.0, [&] { ran = true; });
    loop().cancel(id);
    advance(2.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(loop().isPending(id));
}

TEST_F(RunLoopTest, RepeatingTimerInvalidatedInsideItsCallbackNeverFiresAgain)
{
    int fired = 0;
    auto timer = os::Timer::scheduledTimer(loop(), 1.0, true, [&](os::Timer& t) {
        if (++fired == 3)
            t.invalidate();
    });
    advance(10.0);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(loop().hasPending());
}

TEST_F(RunLoopTest, TimerCancelledFromAnotherTasksCallback)
{
    int fired = 0;
    auto timer = os::Timer::scheduledTimer(loop(), 1.0, true, [&](os::Timer&) { ++fired; });
    loop().schedule(2.5, [&] { timer->invalidate(); });
    advance(10.0);
    EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, LoopKeepsAScheduledTimerAliveUntilItFires)
{
    std::weak_ptr<os::Timer> weak;
    bool fired = false;
    weak = os::Timer::scheduledTimer(loop(), 1.0, false, [&](os::Timer&) { fired = true; });
    EXPECT_FALSE(weak.expired());
    advance(1.0);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, PostsFromEightThreadsAllArriveExactlyOnce)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::vector<int> seen(kThreads * kPerThread, 0);
    std::atomic<int> ran {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                loop().post([&, k = t * kPerThread + i] {
                    ++seen[k];
                    ++ran;
                });
        });
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(runUntil([&] { return ran.load() == kThreads * kPerThread; }));
    for (int count : seen)
        ASSERT_EQ(count, 1);
}

TEST(RunLoopRealTime, RunBlocksUntilQuitAndFiresTimers)
{
    os::RunLoop loop(std::make_shared<os::SteadyClock>());
    int fired = 0;
    loop.schedule(0.01, [&] { ++fired; });
    loop.schedule(0.02, [&] { loop.quit(); });
    std::thread poster([&] { loop.post([&] { ++fired; }); });
    loop.run();
    poster.join();
    loop.runDue();
    EXPECT_EQ(fired, 2);
}
