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
// started then never run, and the one running is waited for (unless the queue
// is ended by that very job, which then finishes on its own).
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
    // What the worker needs outlives the queue when the queue is ended from
    // inside one of its own jobs (a job holding the last reference to the
    // queue's owner): the worker is then let go and finds `stopping` itself.
    struct Shared {
        std::mutex mutex;
        std::condition_variable ready;
        std::condition_variable idle;
        std::deque<std::function<void()>> jobs;
        bool busy = false;
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread worker_;
};

} // namespace os
