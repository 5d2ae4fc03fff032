#include "NSObject+ORV.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Spare hash entries kept for the next references.
constexpr std::size_t kSpareEntries = 16;
// The most room the list of queued releases keeps between turns.
constexpr std::size_t kKeptReleaseRoom = 1024;

// The extra references of one environment, found by the object's address
// (a page of a thousand requests holds two thousand of them).
class RetainedObjects {
public:
    RetainedObjects() { spare_.reserve(kSpareEntries); }
    ~RetainedObjects()
    {
        // The loop outlives the environment's shared objects: the task that
        // would release into this registry goes with it.
        if (loop_ && releaseTask_ != 0)
            loop_->cancel(releaseTask_);
    }

    void add(std::shared_ptr<void> object)
    {
        std::lock_guard lock(mutex_);
        const void* key = object.get();
        if (spare_.empty()) {
            held_.emplace(key, std::move(object));
            return;
        }
        // An entry of a released reference takes the new one: a retain
        // and release per request costs no allocation.
        auto entry = std::move(spare_.back());
        spare_.pop_back();
        entry.key() = key;
        entry.mapped() = std::move(object);
        held_.insert(std::move(entry));
    }
    // The released reference is handed back, so it is dropped outside the lock.
    std::shared_ptr<void> take(const void* object)
    {
        std::lock_guard lock(mutex_);
        auto it = held_.find(object);
        if (it == held_.end())
            return nullptr;
        auto p = std::move(it->second);
        auto entry = held_.extract(it);
        if (spare_.size() < kSpareEntries)
            spare_.push_back(std::move(entry));
        return p;
    }
    long count(const void* object) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<long>(held_.count(object));
    }
    // Queues a release for the end of the turn: one task of the loop
    // releases all that are queued when it runs. A task the loop dropped
    // unrun (a cleared loop) is asked for again.
    void queueRelease(const void* object, os::RunLoop& loop)
    {
        std::lock_guard lock(mutex_);
        // The list is empty only while no release task waits: the task
        // empties it as it starts.
        const bool waiting = !releases_.empty();
        releases_.push_back(object);
        if (waiting && releaseTask_ != 0 && loop.isPending(releaseTask_))
            return;
        // The task cannot outlive this registry: its end cancels it.
        loop_ = &loop;
        // What a window shows holds its own references, so letting go of
        // these repaints nothing unless it changes a shown view.
        releaseTask_ = loop.post([this] { ui::Toolkit::runTold([this] { releaseQueued(); }); });
    }
    // Gives up every reference queued so far, in the order they were queued.
    void releaseQueued()
    {
        std::vector<const void*> queued;
        {
            std::lock_guard lock(mutex_);
            queued.swap(releases_);
            releaseTask_ = 0;
        }
        for (const void* object : queued)
            take(object);
        // The list's room serves the next turn, unless a release above
        // queued more already.
        queued.clear();
        std::lock_guard lock(mutex_);
        if (releases_.capacity() == 0 && queued.capacity() <= kKeptReleaseRoom)
            releases_.swap(queued);
    }

private:
    mutable std::mutex mutex_;
    std::unordered_multimap<const void*, std::shared_ptr<void>> held_;
    std::vector<decltype(held_)::node_type> spare_;
    std::vector<const void*> releases_;
    os::RunLoop* loop_ = nullptr; // the loop the release task was posted to
    os::RunLoop::TaskId releaseTask_ = 0;
};

RetainedObjects& retained()
{
    return *os::Environment::current().singleton<RetainedObjects>();
}

} // namespace

namespace NSObjectORV {

std::shared_ptr<void> objRetain(std::shared_ptr<void> object)
{
    if (object)
        retained().add(object);
    return object;
}

void objAutoRelease(const void* object)
{
    if (!object)
        return;
    auto& env = os::Environment::current();
    env.singleton<RetainedObjects>()->queueRelease(object, env.runLoop());
}

void objRelease(const void* object)
{
    if (object)
        retained().take(object);
}

long objRetainCount(const void* object)
{
    return object ? retained().count(object) : 0;
}

} // namespace NSObjectORV
