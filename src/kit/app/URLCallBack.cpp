#include "URLCallBack.h"

#include "AppUrlScheme.h"

#include "platform/os/Environment.h"

namespace {

URLCallBack& shared()
{
    return *os::Environment::current().singleton<URLCallBack>();
}

} // namespace

bool URLCallBack::registerAction(const std::string& action, Handler handler)
{
    if (!handler || !AppUrlScheme::isActionName(action))
        return false;
    shared().handlers_[action] = std::move(handler);
    return true;
}

void URLCallBack::removeAction(const std::string& action)
{
    auto& handlers = shared().handlers_;
    if (auto it = handlers.find(action); it != handlers.end())
        handlers.erase(it);
}

bool URLCallBack::hasAction(std::string_view action)
{
    const auto& handlers = shared().handlers_;
    return handlers.find(action) != handlers.end();
}

std::optional<bool> URLCallBack::callAppAction(std::string_view action, AppUrlSchemeCall& call)
{
    const auto& handlers = shared().handlers_;
    auto it = handlers.find(action);
    if (it == handlers.end())
        return std::nullopt;
    // A copy: the handler may change the table.
    Handler handler = it->second;
    return handler(call);
}
