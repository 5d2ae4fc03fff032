#include "PushServiceReplies.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <utility>

namespace services {

PushServiceReplies& PushServiceReplies::shared()
{
    return *os::Environment::current().singleton<PushServiceReplies>();
}

void PushServiceReplies::post(std::function<void()> reply)
{
    if (held_) {
        waiting_.push_back(std::move(reply));
        return;
    }
    os::Environment::current().runLoop().post(std::move(reply));
}

void PushServiceReplies::hold()
{
    held_ = true;
}

void PushServiceReplies::letGo()
{
    held_ = false;
    auto& loop = os::Environment::current().runLoop();
    for (auto& reply : std::exchange(waiting_, {}))
        loop.post(std::move(reply));
}

} // namespace services
