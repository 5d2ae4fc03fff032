#include "NSObject+ORV.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The extra references of one environment, found by the object's address
// (a page of a thousand requests holds two thousand of them).
class RetainedObjects {
public:
    void add(std::shared_ptr<void> object)
    {
        std::lock_guard lock(mutex_);
        const void* key = object.get();
        held_.emplace(key, std::move(object));
    }
    // The released reference is handed back, so it is dropped outside the lock.
    std::shared_ptr<void> take(const void* object)
    {
        std::lock_guard lock(mutex_);
        auto it = held_.find(object);
        if (it == held_.end())
            return nullptr;
        auto p = std::move(it->second);
        held_.erase(it);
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
    void queueRelease(const void* object, os::RunLoop& loop, std::weak_ptr<RetainedObjects> self)
    {
        std::lock_guard lock(mutex_);
        releases_.push_back(object);
        if (releaseTask_ != 0 && loop.isPending(releaseTask_))
            return;
        releaseTask_ = loop.post([self] {
            if (auto r = self.lock())
                r->releaseQueued();
        });
    }
    // Gives up every reference queued so far, in the order they were queued.
    void releaseQueued()
    {
        std::vector<const void*> queued;
        {
            std::lock_guard lock(mutex_);
            queued.swap(releases_);
        }
        for (const void* object : queued)
            take(object);
    }

private:
    mutable std::mutex mutex_;
    std::unordered_multimap<const void*, std::shared_ptr<void>> held_;
    std::vector<const void*> releases_;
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
    auto registry = env.singleton<RetainedObjects>();
    registry->queueRelease(object, env.runLoop(), registry);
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
