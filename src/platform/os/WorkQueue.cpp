#include "WorkQueue.h"

#include "Environment.h"

namespace os {

WorkQueue::WorkQueue()
{
    worker_ = std::thread([shared = shared_] { run(shared); });
}

WorkQueue::~WorkQueue()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->jobs.clear();
    }
    shared_->ready.notify_all();
    shared_->idle.notify_all();
    if (!worker_.joinable())
        return;
    // A job that drops the last reference to the queue's owner ends the queue
    // on the worker itself; waiting for it there could never return.
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();
    else
        worker_.join();
}

std::shared_ptr<WorkQueue> WorkQueue::global()
{
    return Environment::current().singleton<WorkQueue>();
}

void WorkQueue::async(std::function<void()> job)
{
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->stopping)
            return;
        shared_->jobs.push_back(std::move(job));
    }
    shared_->ready.notify_one();
}

void WorkQueue::waitUntilIdle()
{
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return shared_->stopping || (shared_->jobs.empty() && !shared_->busy); });
}

void WorkQueue::run(const std::shared_ptr<Shared>& shared)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(shared->mutex);
            shared->ready.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
            if (shared->stopping)
                return;
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
            shared->busy = true;
        }
        job();
        // The job's captures go here, still on the worker: the last of them
        // may end the queue itself.
        job = nullptr;
        {
            std::lock_guard lock(shared->mutex);
            shared->busy = false;
        }
        shared->idle.notify_all();
    }
}

} // namespace os
