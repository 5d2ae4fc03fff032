#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace os {

class Clock;
class VirtualClock;

// The main thread's queue of work: posted functions and timers, run in
// deadline order with ties in the order they were scheduled. `post` may be
// called from any thread; everything else belongs to the main thread.
class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    double now() const;
    double wallTime() const;
    const std::shared_ptr<Clock>& clock() const { return clock_; }

    // Runs `task` on the loop as soon as it turns. Thread-safe.
    TaskId post(Task task);
    // Runs `task` once `delaySeconds` from now. Thread-safe.
    TaskId schedule(double delaySeconds, Task task);
    // Removes a pending task; a task already running is not interrupted.
    void cancel(TaskId id);
    bool isPending(TaskId id) const;

    // Runs every task due now (including those they post for now) and
    // returns how many ran.
    std::size_t runDue();
    // The deadline of the earliest pending task, or a negative value.
    double nextDeadline() const;
    bool hasPending() const;
    // Drops every pending task without running it.
    void clear();

    // Virtual clock only: moves time forward to now + seconds, running every
    // task that falls due on the way at its own deadline.
    void advance(double seconds);
    // Virtual clock only: runs everything due now until nothing is.
    void runUntilIdle();

    // Real time: blocks, running tasks as they fall due, until `quit`.
    void run();
    void quit();
    // Blocks (real time) until a post arrives or `timeoutSeconds` pass, then
    // runs what is due. Used by tests waiting for worker threads.
    bool waitAndRun(double timeoutSeconds);
    // Runs the loop until `done` holds or `timeoutSeconds` of real time pass.
    // With a virtual clock, timers still need `advance`; posts are run.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // A backend (the Qt event loop) is told whenever the earliest deadline may
    // have changed or a post arrived from another thread. Called on any thread.
    void setWakeHandler(std::function<void()> handler);

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    struct Entry {
        double deadline;
        std::uint64_t seq;
        TaskId id;
        bool operator<(const Entry& o) const
        {
            return deadline != o.deadline ? deadline < o.deadline : seq < o.seq;
        }
    };
    TaskId add(double deadline, Task task);
    bool popDue(double limit, Task& out);
    void wake();

    std::shared_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::set<Entry> queue_;
    std::unordered_map<TaskId, std::pair<Entry, Task>> tasks_;
    std::uint64_t nextSeq_ = 1;
    bool quit_ = false;
    std::function<void()> wakeHandler_;
    std::thread::id mainThread_;
};

} // namespace os
