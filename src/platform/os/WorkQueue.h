#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace os {

// A background queue: jobs run one after another on a worker thread of their
// own, and hand their results back by posting to the main run loop. The
// environment's queue (`global()`) stops with the environment; jobs not yet
// started then never run, and the one running is waited for.
class WorkQueue {
public:
    WorkQueue();
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    static std::shared_ptr<WorkQueue> global();

    // Thread-safe. Does nothing once the queue is stopping.
    void async(std::function<void()> job);
    // Blocks until every job queued so far has run (tests).
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace os
