#include "WorkQueue.h"

#include "Environment.h"

namespace os {

WorkQueue::WorkQueue()
{
    worker_ = std::thread([this] { run(); });
}

WorkQueue::~WorkQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    ready_.notify_all();
    idle_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

std::shared_ptr<WorkQueue> WorkQueue::global()
{
    return Environment::current().singleton<WorkQueue>();
}

void WorkQueue::async(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void WorkQueue::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void WorkQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

} // namespace os
