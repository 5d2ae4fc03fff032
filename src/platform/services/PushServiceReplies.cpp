#include "PushServiceReplies.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"

#include <utility>

namespace services {

PushServiceReplies& PushServiceReplies::shared()
{
    return *os::Environment::current().singleton<PushServiceReplies>();
}

namespace {

// A reply keeps the app's books (a token stored, a registration sent on);
// one that changes what a window shows says so through its views, so the
// screen repaints only for that.
std::function<void()> told(std::function<void()> reply)
{
    return [reply = std::move(reply)] { ui::Toolkit::runTold(reply); };
}

} // namespace

void PushServiceReplies::post(std::function<void()> reply)
{
    if (held_) {
        waiting_.push_back(std::move(reply));
        return;
    }
    os::Environment::current().runLoop().post(told(std::move(reply)));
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
        loop.post(told(std::move(reply)));
}

} // namespace services
