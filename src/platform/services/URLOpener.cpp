/*
 * Keeps each non-empty address before calling the handler, whose answer is returned; without a
 * handler the answer is true.
 */
#include "URLOpener.h"

#include "platform/os/Environment.h"

namespace services {

URLOpener& URLOpener::shared()
{
    return *os::Environment::current().singleton<URLOpener>();
}

bool URLOpener::openURL(const std::string& url)
{
    if (url.empty())
        return false;
    opened_.push_back(url);
    return handler_ ? handler_(url) : true;
}

} // namespace services
