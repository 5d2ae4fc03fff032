#include "RunLoop.h"

#include "Clock.h"

#include <chrono>

namespace os {

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock))
    , virtualClock_(dynamic_cast<VirtualClock*>(clock_.get()))
    , mainThread_(std::this_thread::get_id())
{
}

RunLoop::~RunLoop() { clear(); }

double RunLoop::now() const { return clock_->now(); }

double RunLoop::wallTime() const { return clock_->wallTime(); }

RunLoop::TaskId RunLoop::add(double deadline, Task task)
{
    TaskId id;
    {
        std::lock_guard lock(mutex_);
        id = nextSeq_++;
        Entry e {deadline, id, id};
        queue_.insert(e);
        tasks_.emplace(id, std::make_pair(e, std::move(task)));
    }
    cv_.notify_all();
    wake();
    return id;
}

RunLoop::TaskId RunLoop::post(Task task) { return add(now(), std::move(task)); }

RunLoop::TaskId RunLoop::schedule(double delaySeconds, Task task)
{
    if (delaySeconds < 0)
        delaySeconds = 0;
    return add(now() + delaySeconds, std::move(task));
}

void RunLoop::cancel(TaskId id)
{
    Task dropped; // destroyed outside the lock: it may own objects that post
    {
        std::lock_guard lock(mutex_);
        auto it = tasks_.find(id);
        if (it == tasks_.end())
            return;
        queue_.erase(it->second.first);
        dropped = std::move(it->second.second);
        tasks_.erase(it);
    }
}

bool RunLoop::isPending(TaskId id) const
{
    std::lock_guard lock(mutex_);
    return tasks_.count(id) != 0;
}

bool RunLoop::popDue(double limit, Task& out)
{
    std::lock_guard lock(mutex_);
    if (queue_.empty() || queue_.begin()->deadline > limit)
        return false;
    Entry e = *queue_.begin();
    queue_.erase(queue_.begin());
    auto it = tasks_.find(e.id);
    out = std::move(it->second.second);
    tasks_.erase(it);
    return true;
}

std::size_t RunLoop::runDue()
{
    std::size_t count = 0;
    Task task;
    while (popDue(now(), task)) {
        task();
        task = nullptr;
        ++count;
    }
    return count;
}

double RunLoop::nextDeadline() const
{
    std::lock_guard lock(mutex_);
    return queue_.empty() ? -1.0 : queue_.begin()->deadline;
}

bool RunLoop::hasPending() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void RunLoop::clear()
{
    for (;;) {
        decltype(tasks_) dropped;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return;
            dropped.swap(tasks_);
            queue_.clear();
        }
        // Destroyed outside the lock; their destructors may post or cancel.
    }
}

void RunLoop::advance(double seconds)
{
    if (!virtualClock_)
        return;
    const double target = virtualClock_->now() + (seconds > 0 ? seconds : 0);
    Task task;
    for (;;) {
        double next = nextDeadline();
        if (next < 0 || next > target)
            break;
        if (next > virtualClock_->now())
            virtualClock_->setNow(next);
        if (popDue(next, task)) {
            task();
            task = nullptr;
        }
    }
    virtualClock_->setNow(target);
}

void RunLoop::runUntilIdle() { runDue(); }

void RunLoop::run()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    for (;;) {
        runDue();
        std::unique_lock lock(mutex_);
        if (quit_)
            break;
        if (queue_.empty()) {
            cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        } else {
            double wait = queue_.begin()->deadline - clock_->now();
            if (wait > 0 && !virtualClock_)
                cv_.wait_for(lock, std::chrono::duration<double>(wait));
            else if (wait > 0) // a virtual clock never moves by itself
                cv_.wait(lock, [&] { return quit_ || queue_.begin()->deadline <= clock_->now(); });
        }
        if (quit_)
            break;
    }
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    cv_.notify_all();
    wake();
}

bool RunLoop::waitAndRun(double timeoutSeconds)
{
    {
        std::unique_lock lock(mutex_);
        auto due = [&] { return !queue_.empty() && queue_.begin()->deadline <= clock_->now(); };
        if (!due())
            cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), due);
    }
    return runDue() > 0;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    runDue();
    while (!done()) {
        auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        waitAndRun(left < 0.05 ? left : 0.05);
    }
    return true;
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    wakeHandler_ = std::move(handler);
}

void RunLoop::wake()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = wakeHandler_;
    }
    if (handler)
        handler();
}

} // namespace os
