#include "NSObject+ORV.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The extra references of one environment.
class RetainedObjects {
public:
    void add(std::shared_ptr<void> object)
    {
        std::lock_guard lock(mutex_);
        held_.push_back(std::move(object));
    }
    // The released reference is handed back, so it is dropped outside the lock.
    std::shared_ptr<void> take(const void* object)
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& p) { return p.get() == object; });
        if (it == held_.end())
            return nullptr;
        auto p = std::move(*it);
        held_.erase(it);
        return p;
    }
    long count(const void* object) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<long>(
            std::count_if(held_.begin(), held_.end(), [&](const auto& p) { return p.get() == object; }));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<void>> held_;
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
    std::weak_ptr<RetainedObjects> registry = os::Environment::current().singleton<RetainedObjects>();
    os::Environment::current().runLoop().post([registry, object] {
        if (auto r = registry.lock())
            r->take(object);
    });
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
