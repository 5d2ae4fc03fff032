#pragma once

#include "platform/os/MemoryReturn.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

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

    // Expires when the loop is destroyed: a timer that outlives its loop (a
    // view of a closed environment) then has nothing left to cancel.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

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
    // One turn of the loop: runs the tasks due now that were queued before
    // the turn began. What they post waits for the next turn, so a task that
    // posts itself again (a video's frame callback) cannot hold the loop.
    std::size_t runTurn();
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
    // True while the main thread waits on the watched descriptors, so a test
    // can post from another thread exactly then.
    bool isWaitingOnWatchesForTesting() const;

    // A backend (the Qt event loop) is told whenever the earliest deadline may
    // have changed or a post arrived from another thread. Called on any thread.
    void setWakeHandler(std::function<void()> handler);

    // ---- Descriptors and alarms, for I/O the main thread drives itself ----
    // Main thread only. Whenever the loop turns or waits, a watched descriptor
    // that is ready runs its handler with what it is ready for, and a due alarm
    // runs; a loop with neither waits exactly as before.
    enum : int { kReadable = 1, kWritable = 2 };
    using WatchHandler = std::function<void(int ready)>;
    // Watches `fd` for `events` (kReadable, kWritable or both), replacing any
    // earlier watch of the same descriptor. False when the system refuses it.
    bool watch(int fd, int events, WatchHandler handler);
    void unwatch(int fd);
    // A real-time alarm: runs `task` once `seconds` of real time have passed,
    // whatever the loop's clock (a virtual clock in tests). One alarm per
    // owner key; setting it again moves it, a negative delay removes it.
    void setAlarm(const void* owner, double seconds, Task task);
    // Runs the handlers of ready descriptors and due alarms without waiting;
    // returns how many ran.
    std::size_t dispatchWatches();
    // One descriptor that turns readable whenever a watched one is ready,
    // for a backend that waits on its own (the Qt event loop); -1 if none.
    int watchSetDescriptor() const { return pollFd_; }
    // Seconds of real time until the earliest alarm, or a negative value.
    double nextAlarmIn() const;

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // After a burst of work has been quiet a while, hands what it freed back
    // to the system (see MemoryReturn). Answers the seconds until it should
    // be called again, or a negative value when no burst waits. Main thread.
    double settleMemory();
    const MemoryReturn& memoryReturn() const { return memory_; }

private:
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>(0);
    struct Entry {
        double deadline;
        std::uint64_t seq;
        TaskId id;
        bool fromOtherThread = false;
        bool operator<(const Entry& o) const { return deadline != o.deadline ? deadline < o.deadline : seq < o.seq; }
    };
    TaskId add(double deadline, Task task);
    // The earliest deadline, leaving out posts from other threads made at or
    // after `before`.
    double nextDeadline(std::uint64_t before) const;
    // The earliest due task queued before `before` (a sequence number); with
    // `otherThreadsOnly`, only posts from other threads must be that old.
    bool popDue(double limit, Task& out, std::uint64_t before = UINT64_MAX, bool otherThreadsOnly = false);
    void wake();
    bool hasWatches() const { return !watches_.empty() || !alarms_.empty(); }
    // Waits on the watched descriptors, posts and alarms for at most
    // `seconds` (real time), then runs the handlers of what is ready.
    std::size_t waitOnWatches(double seconds);
    bool dueNow() const; // a task is due by the loop's clock (mutex held)
    double realNow() const;

    void noteWork(std::size_t items);

    std::shared_ptr<Clock> clock_;
    MemoryReturn memory_;
    VirtualClock* virtualClock_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::set<Entry> queue_;
    std::unordered_map<TaskId, std::pair<Entry, Task>> tasks_;
    // Entries of tasks that ran, kept for the next ones (a few): a task
    // posted on every turn costs the queue no allocation. Mutex held.
    std::vector<decltype(queue_)::node_type> spareEntries_;
    std::vector<decltype(tasks_)::node_type> spareTasks_;
    std::uint64_t nextSeq_ = 1;
    bool quit_ = false;
    std::function<void()> wakeHandler_;
    std::atomic<bool> hasWakeHandler_ { false };
    std::thread::id mainThread_;

    struct Alarm {
        const void* owner;
        double due; // real time (steady clock seconds)
        std::uint64_t serial; // when it was set, in the order of settings
        Task task;
    };
    int pollFd_ = -1; // epoll set of the watched descriptors and the post signal
    int postSignal_ = -1; // eventfd written by posts while the loop waits on the set
    bool waitingOnSet_ = false; // mutex held
    std::unordered_map<int, std::pair<int, std::shared_ptr<WatchHandler>>> watches_;
    // A few owners at most (the transport's): a list keeps its room when an
    // alarm fires or moves, so setting one costs no allocation.
    std::vector<Alarm> alarms_;
    std::uint64_t alarmSerial_ = 0;
};

} // namespace os
