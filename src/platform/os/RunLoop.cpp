/*
 * Runs queued functions and timers in deadline order on one thread, together with descriptor
 * handlers and real-time alarms. Tasks are held twice, in a set sorted by deadline and sequence
 * number and in a map by id, and both change together under the mutex. A turn serves ready
 * descriptors first, then pops due tasks one at a time and runs them with the mutex released, so a
 * task may post or cancel. Waiting uses the condition variable, or the epoll set once something is
 * watched or an alarm is set; posts from other threads then break the wait through an eventfd.
 * Tasks follow the loop's clock, which may be virtual, while alarms follow the steady clock.
 */
#include "RunLoop.h"

#include "Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// Spare queue entries kept for the next tasks.
constexpr std::size_t kSpareNodes = 8;

} // namespace

// The constructing thread becomes the main thread that isMainThread compares with, so the loop
// must be built on the thread that will run it. With a clock that isn't virtual, virtualClock_
// stays null, and the waits use that to decide whether a deadline can arrive by itself.
RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock))
    , virtualClock_(dynamic_cast<VirtualClock*>(clock_.get()))
    , mainThread_(std::this_thread::get_id())
{
    // Room is reserved up front, so keeping a spent node later does not allocate.
    spareEntries_.reserve(kSpareNodes);
    spareTasks_.reserve(kSpareNodes);
    pollFd_ = epoll_create1(EPOLL_CLOEXEC);
    // Non-blocking, so reading the signal when nothing is left in it returns at once and cannot
    // stall the loop.
    postSignal_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event signal {};
    signal.events = EPOLLIN;
    signal.data.fd = postSignal_;
    if (pollFd_ >= 0 && postSignal_ >= 0 && epoll_ctl(pollFd_, EPOLL_CTL_ADD, postSignal_, &signal) == 0)
        return;
    // Without the set the loop still runs tasks; watches are refused.
    if (pollFd_ >= 0)
        close(pollFd_);
    if (postSignal_ >= 0)
        close(postSignal_);
    pollFd_ = postSignal_ = -1;
}

RunLoop::~RunLoop()
{
    // Pending tasks go first, while the rest of the loop is intact, because destroying what they
    // own may post or cancel.
    clear();
    alarms_.clear();
    watches_.clear();
    if (pollFd_ >= 0)
        close(pollFd_);
    if (postSignal_ >= 0)
        close(postSignal_);
}

double RunLoop::now() const
{
    return clock_->now();
}

double RunLoop::wallTime() const
{
    return clock_->wallTime();
}

RunLoop::TaskId RunLoop::add(double deadline, Task task)
{
    TaskId id;
    bool signal;
    bool first;
    const bool mainThread = isMainThread();
    {
        std::lock_guard lock(mutex_);
        id = nextSeq_++;
        // The id doubles as the sequence number, so tasks with equal deadlines run in the order
        // they were added, and comparing numbers tells which were queued before a given moment.
        Entry e { deadline, id, id, !mainThread };
        decltype(queue_)::iterator at;
        if (spareEntries_.empty()) {
            at = queue_.insert(e).first;
        } else {
            auto node = std::move(spareEntries_.back());
            spareEntries_.pop_back();
            node.value() = e;
            at = queue_.insert(std::move(node)).position;
        }
        // Taken under the lock: another thread may change the front of the queue as soon as it is
        // released.
        first = at == queue_.begin();
        if (spareTasks_.empty()) {
            tasks_.emplace(id, std::make_pair(e, std::move(task)));
        } else {
            auto node = std::move(spareTasks_.back());
            spareTasks_.pop_back();
            node.key() = id;
            node.mapped() = std::make_pair(e, std::move(task));
            tasks_.insert(std::move(node));
        }
        // A post from the main thread comes from a handler the wait runs;
        // the wait looks at the queue again once that returns.
        signal = waitingOnSet_ && !mainThread;
    }
    cv_.notify_all();
    if (signal) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(postSignal_, &one, sizeof one);
    }
    // A backend waiting on its own was told of the earliest task when it
    // was queued: one queued behind it changes nothing there.
    if (!mainThread || first)
        wake();
    return id;
}

RunLoop::TaskId RunLoop::post(Task task)
{
    return add(now(), std::move(task));
}

RunLoop::TaskId RunLoop::schedule(double delaySeconds, Task task)
{
    // A negative delay would sort the task ahead of those already due, so it counts as zero.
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
        // The map keeps a copy of the entry because the set is ordered by deadline and sequence
        // number and can't be searched by id alone.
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

// Takes the first entry in deadline order that passes the sequence filter, moves its task out and
// leaves the running to the caller, outside the lock. With limit 10 and before 5, an entry due at
// 9 with number 6 is stepped over and one due at 10 with number 3 is taken. With otherThreadsOnly,
// number 6 is stepped over only if another thread posted it.
bool RunLoop::popDue(double limit, Task& out, std::uint64_t before, bool otherThreadsOnly)
{
    std::lock_guard lock(mutex_);
    auto entry = queue_.begin();
    while (entry != queue_.end() && entry->deadline <= limit && entry->seq >= before
        && (entry->fromOtherThread || !otherThreadsOnly))
        ++entry;
    if (entry == queue_.end() || entry->deadline > limit)
        return false;
    const TaskId id = entry->id;
    auto entryNode = queue_.extract(entry);
    auto it = tasks_.find(id);
    out = std::move(it->second.second);
    auto taskNode = tasks_.extract(it);
    // A moved-from function may still hold something, so the spare node is emptied explicitly
    // before it is kept.
    taskNode.mapped().second = nullptr;
    if (spareEntries_.size() < kSpareNodes)
        spareEntries_.push_back(std::move(entryNode));
    if (spareTasks_.size() < kSpareNodes)
        spareTasks_.push_back(std::move(taskNode));
    return true;
}

std::size_t RunLoop::runDue()
{
    if (hasWatches())
        waitOnWatches(0);
    std::size_t count = 0;
    Task task;
    // The clock is read again for each task, so work that falls due while others run is included.
    while (popDue(now(), task)) {
        task();
        // Releases what the task captured before the next one is popped, instead of keeping it
        // alive until the slot is overwritten.
        task = nullptr;
        ++count;
    }
    noteWork(count);
    return count;
}

std::size_t RunLoop::runTurn()
{
    if (hasWatches())
        waitOnWatches(0);
    std::uint64_t before;
    {
        std::lock_guard lock(mutex_);
        // Read after the descriptors were served, so tasks their handlers posted still belong to
        // this turn. If the next number is 5, a task that posts itself again gets 5 or higher and
        // is left for the following turn.
        before = nextSeq_;
    }
    const double limit = now();
    std::size_t count = 0;
    Task task;
    while (popDue(limit, task, before)) {
        task();
        task = nullptr;
        ++count;
    }
    noteWork(count);
    return count;
}

double RunLoop::nextDeadline() const
{
    std::lock_guard lock(mutex_);
    return queue_.empty() ? -1.0 : queue_.begin()->deadline;
}

// Applies the same filter as popDue with otherThreadsOnly. The two must agree, or advance would
// keep finding a deadline whose task popDue refuses to hand over.
double RunLoop::nextDeadline(std::uint64_t before) const
{
    std::lock_guard lock(mutex_);
    for (const Entry& e : queue_)
        if (e.seq < before || !e.fromOtherThread)
            return e.deadline;
    return -1.0;
}

bool RunLoop::hasPending() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void RunLoop::clear()
{
    // Repeats until the map is found empty, since destroying one batch can queue new tasks.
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
    // What the watched descriptors brought meanwhile is taken in first, as
    // replies posted by a worker would be.
    if (hasWatches())
        waitOnWatches(0);
    // Posts that other threads make while the clock moves wait for the next
    // turn: a worker posting faster than its tasks run (a video's frames)
    // would otherwise keep the clock from ever reaching its target.
    std::uint64_t before;
    {
        std::lock_guard lock(mutex_);
        before = nextSeq_;
    }
    Task task;
    // Steps from deadline to deadline. Advancing by 5 from 10 with a task due at 12 sets the clock
    // to 12 and runs it; if that task schedules another in 2 seconds, it runs at 14, and the clock
    // ends at 15.
    for (;;) {
        double next = nextDeadline(before);
        if (next < 0 || next > target)
            break;
        // A task already overdue runs at the current time; the clock is not set back to its
        // deadline.
        if (next > virtualClock_->now())
            virtualClock_->setNow(next);
        if (popDue(next, task, before, true)) {
            task();
            task = nullptr;
        }
    }
    virtualClock_->setNow(target);
}

void RunLoop::runUntilIdle()
{
    runDue();
}

void RunLoop::run()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    for (;;) {
        runTurn();
        if (hasWatches()) {
            // Upper bound in seconds for one wait; an earlier deadline shortens it, and
            // waitOnWatches shortens it further for an alarm.
            double wait = 1.0;
            {
                std::lock_guard lock(mutex_);
                if (quit_)
                    break;
                if (dueNow())
                    continue;
                if (!queue_.empty() && !virtualClock_)
                    wait = std::min(wait, queue_.begin()->deadline - clock_->now());
                // Set under the same lock as the check for due tasks. A post from another thread
                // therefore either is already in the queue or sees the flag and writes the
                // eventfd, so it cannot slip in between and leave the loop asleep.
                waitingOnSet_ = true;
            }
            waitOnWatches(wait);
            std::lock_guard lock(mutex_);
            waitingOnSet_ = false;
            if (quit_)
                break;
            continue;
        }
        std::unique_lock lock(mutex_);
        if (quit_)
            break;
        if (queue_.empty()) {
            cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        } else {
            double wait = queue_.begin()->deadline - clock_->now();
            // No predicate is needed: an early wake-up just leads to another turn, which finds
            // nothing due and waits again.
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
    bool signal;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        signal = waitingOnSet_;
    }
    cv_.notify_all();
    if (signal) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(postSignal_, &one, sizeof one);
    }
    wake();
}

bool RunLoop::waitAndRun(double timeoutSeconds)
{
    if (hasWatches()) {
        // The timeout is measured in real time, so it also ends when the loop's clock is virtual
        // and standing still.
        const double until = realNow() + timeoutSeconds;
        std::size_t handled = 0;
        bool served = false;
        for (;;) {
            double wait = until - realNow();
            {
                std::lock_guard lock(mutex_);
                if (dueNow())
                    break;
                // Only a real clock shortens the wait, since a virtual deadline doesn't come
                // nearer while the thread sleeps.
                if (!queue_.empty() && !virtualClock_)
                    wait = std::min(wait, queue_.begin()->deadline - clock_->now());
                waitingOnSet_ = true;
            }
            handled += waitOnWatches(std::max(0.0, wait));
            served = true;
            {
                std::lock_guard lock(mutex_);
                waitingOnSet_ = false;
            }
            // A wake-up that ran no handler, such as a post's signal, goes round again, and the
            // check for due tasks at the top then ends the wait.
            if (handled > 0 || realNow() >= until || !hasWatches())
                break;
        }
        // A task was due before any wait, so the descriptors have not been looked at yet; runTurn
        // serves them along with the tasks.
        if (!served)
            return runTurn() > 0;
        // The set was just served: only the tasks that fell due are left.
        std::uint64_t before;
        {
            std::lock_guard lock(mutex_);
            before = nextSeq_;
        }
        const double limit = now();
        Task task;
        while (popDue(limit, task, before)) {
            task();
            task = nullptr;
            ++handled;
        }
        noteWork(handled);
        if (handled == 0)
            settleMemory();
        return handled > 0;
    }
    {
        std::unique_lock lock(mutex_);
        // Also runs inside wait_for, which holds the mutex while it evaluates the condition.
        auto due = [&] { return !queue_.empty() && queue_.begin()->deadline <= clock_->now(); };
        if (!due())
            cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), due);
    }
    if (runTurn() > 0)
        return true;
    settleMemory();
    return false;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    runTurn();
    while (!done()) {
        auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        // Waits in slices of at most 50 ms, so a condition that changes without a post to the loop
        // is still noticed soon.
        waitAndRun(left < 0.05 ? left : 0.05);
    }
    return true;
}

bool RunLoop::isWaitingOnWatchesForTesting() const
{
    std::lock_guard lock(mutex_);
    return waitingOnSet_;
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    // The flag lets wake return without taking the mutex when no handler is set.
    hasWakeHandler_ = static_cast<bool>(handler);
    wakeHandler_ = std::move(handler);
}

bool RunLoop::dueNow() const
{
    return !queue_.empty() && queue_.begin()->deadline <= clock_->now();
}

double RunLoop::realNow() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RunLoop::watch(int fd, int events, WatchHandler handler)
{
    // The loop's own signal descriptor is refused, because a watch on it would replace the
    // registration that lets posts end a wait.
    if (pollFd_ < 0 || fd < 0 || fd == postSignal_)
        return false;
    epoll_event ev {};
    ev.events = ((events & kReadable) ? EPOLLIN : 0u) | ((events & kWritable) ? EPOLLOUT : 0u);
    ev.data.fd = fd;
    bool known = watches_.count(fd) != 0;
    int result = epoll_ctl(pollFd_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev);
    // A descriptor closed and opened again under the same number has left
    // the set (or is still in it) without the loop being told.
    if (result != 0 && known && errno == ENOENT)
        result = epoll_ctl(pollFd_, EPOLL_CTL_ADD, fd, &ev);
    else if (result != 0 && !known && errno == EEXIST)
        result = epoll_ctl(pollFd_, EPOLL_CTL_MOD, fd, &ev);
    if (result != 0)
        return false;
    // Stored only once the system has accepted the descriptor, so a refused change leaves an
    // earlier watch's handler in place. The handler is shared so that a running one outlives its
    // own replacement.
    watches_[fd] = { events, std::make_shared<WatchHandler>(std::move(handler)) };
    return true;
}

void RunLoop::unwatch(int fd)
{
    auto it = watches_.find(fd);
    if (it == watches_.end())
        return;
    watches_.erase(it);
    epoll_ctl(pollFd_, EPOLL_CTL_DEL, fd, nullptr);
}

void RunLoop::setAlarm(const void* owner, double seconds, Task task)
{
    auto it = std::find_if(alarms_.begin(), alarms_.end(), [owner](const Alarm& a) { return a.owner == owner; });
    // An empty task removes the alarm just as a negative delay does.
    if (seconds < 0 || !task) {
        if (it != alarms_.end())
            alarms_.erase(it);
        return;
    }
    const double due = realNow() + seconds;
    // The owner's own old alarm is left out, as it is about to be replaced. With another alarm due
    // at 20, a new one at 15 wakes the backend, and one at 20 or 25 does not.
    bool earliest = true;
    for (const Alarm& other : alarms_)
        if (other.owner != owner && other.due <= due)
            earliest = false;
    if (it == alarms_.end())
        alarms_.push_back(Alarm { owner, due, ++alarmSerial_, std::move(task) });
    else
        *it = Alarm { owner, due, ++alarmSerial_, std::move(task) };
    // A backend waiting on its own sleeps until the earliest of its
    // deadlines; an alarm behind another it already knows of changes nothing
    // there, and one moved later only wakes it early once.
    if (earliest)
        wake();
}

double RunLoop::nextAlarmIn() const
{
    if (alarms_.empty())
        return -1.0;
    double earliest = alarms_.front().due;
    for (const Alarm& alarm : alarms_)
        earliest = std::min(earliest, alarm.due);
    // An overdue alarm answers 0, which keeps negative values free to mean that there is none.
    return std::max(0.0, earliest - realNow());
}

std::size_t RunLoop::dispatchWatches()
{
    const std::size_t served = waitOnWatches(0);
    noteWork(served);
    return served;
}

void RunLoop::noteWork(std::size_t items)
{
    if (items > 0)
        memory_.noteWork(items, realNow());
}

double RunLoop::settleMemory()
{
    return memory_.pending() ? memory_.settle(realNow()) : -1;
}

// One round of the set: sleeps until a descriptor, a post, the earliest alarm or the time limit,
// then runs the ready handlers and after them the due alarms. The result counts handlers and
// alarms, not the post signal. The mutex must not be held, since both may post.
std::size_t RunLoop::waitOnWatches(double seconds)
{
    double wait = seconds;
    double alarm = nextAlarmIn();
    if (alarm >= 0)
        wait = std::min(wait, alarm);
    int ms = 0;
    // Rounded up, so 0.4 ms left becomes 1 ms; rounding down to 0 would make the caller spin until
    // the deadline. The cap keeps the conversion to int in range.
    if (wait > 0)
        ms = wait >= INT_MAX / 1000.0 ? INT_MAX : static_cast<int>(std::ceil(wait * 1000.0));
    // Limits one round only; descriptors beyond it are still ready and are reported by a later
    // wait.
    constexpr int kMaxEvents = 32;
    epoll_event events[kMaxEvents];
    int count = pollFd_ < 0 ? 0 : epoll_wait(pollFd_, events, kMaxEvents, ms);
    std::size_t ran = 0;
    for (int i = 0; i < count; ++i) {
        int fd = events[i].data.fd;
        if (fd == postSignal_) {
            std::uint64_t drained;
            // One read resets the counter, however many posts were signalled, so the next wait
            // doesn't end at once for old ones.
            [[maybe_unused]] auto read = ::read(postSignal_, &drained, sizeof drained);
            continue;
        }
        // Looked up again for each: an earlier handler may have dropped it.
        auto it = watches_.find(fd);
        if (it == watches_.end())
            continue;
        int wanted = it->second.first;
        std::uint32_t got = events[i].events;
        int ready = 0;
        if (got & (EPOLLIN | EPOLLRDHUP))
            ready |= kReadable;
        if (got & EPOLLOUT)
            ready |= kWritable;
        // A hang-up or error is shown as whatever the watcher waits for, so
        // its next read or write finds out.
        if (got & (EPOLLERR | EPOLLHUP))
            ready |= wanted;
        // Drops what was not asked for. A watcher of kReadable alone that gets a hang-up ends with
        // kReadable, and one that gets plain EPOLLOUT ends with 0 and is skipped.
        ready &= wanted;
        if (!ready)
            continue;
        // This copy keeps the handler alive while it runs, even if it unwatches or replaces its
        // own descriptor.
        auto handler = it->second.second;
        (*handler)(ready);
        ++ran;
    }
    if (alarms_.empty())
        return ran;
    // Alarms due now run earliest first; one set again by an alarm's task
    // waits for the next round. Each is looked for again, as a task may set
    // or remove alarms.
    const double now = realNow();
    // If the last serial is 7, alarms up to 7 may run in this round; one set by an alarm's task
    // gets 8 and stays, even with no delay, so an alarm that renews itself can't hold the loop
    // here.
    const std::uint64_t setBefore = alarmSerial_ + 1;
    for (;;) {
        auto due = alarms_.end();
        for (auto it = alarms_.begin(); it != alarms_.end(); ++it)
            if (it->due <= now && it->serial < setBefore && (due == alarms_.end() || it->due < due->due))
                due = it;
        if (due == alarms_.end())
            break;
        // Moved out and erased before it runs, because the task may set alarms and so invalidate
        // the iterator, and so that setting its owner's alarm again adds a new entry.
        Task task = std::move(due->task);
        alarms_.erase(due);
        task();
        ++ran;
    }
    return ran;
}

void RunLoop::wake()
{
    // Without a backend of its own the loop's waits hear posts themselves.
    if (!hasWakeHandler_.load())
        return;
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        // Copied so that it is called with the mutex released: a handler that asks the loop for
        // its next deadline would otherwise deadlock.
        handler = wakeHandler_;
    }
    if (handler)
        handler();
}

} // namespace os
