#include "platform/os/WorkQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(WorkQueueTest, RunsJobsInOrderOffTheCallersThread)
{
    os::WorkQueue queue;
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 5; ++i)
        queue.async([&, i] {
            seen.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    queue.waitUntilIdle();
    EXPECT_EQ(seen, (std::vector<int> { 0, 1, 2, 3, 4 }));
    for (auto id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

// Something with a queue of its own, as the album's thumbnails have.
struct QueueOwner {
    std::shared_ptr<os::WorkQueue> queue = std::make_shared<os::WorkQueue>();
};

// The owner's last reference goes inside one of the queue's jobs, on the
// worker itself: the queue ends there without waiting for its own thread, and
// the rest of the job still runs.
TEST(WorkQueueTest, EndsWhenOneOfItsOwnJobsReleasesItsOwnerLast)
{
    auto owner = std::make_shared<QueueOwner>();
    std::weak_ptr<QueueOwner> watch = owner;
    std::promise<void> released;
    std::promise<bool> finished;
    owner->queue->async([owner, mainReleased = released.get_future().share(), &finished]() mutable {
        mainReleased.wait();
        owner.reset();
        finished.set_value(true);
    });
    owner.reset();
    released.set_value();
    EXPECT_TRUE(finished.get_future().get());
    EXPECT_TRUE(watch.expired());
}

} // namespace
