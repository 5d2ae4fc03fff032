#include "LiveObjectCount.h"

#include "kit/constant/AppGlobals.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <map>
#include <mutex>

namespace {

std::mutex& countsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, int>& counts()
{
    static std::map<std::string, int> live;
    return live;
}

int change(const std::string& kind, int delta)
{
    std::lock_guard lock(countsMutex());
    return counts()[kind] += delta;
}

void logCount(const std::string& kind, const char* sign, int live)
{
    if (!os::Environment::exists() || !APP_DEBUG_PRINT_REQUEST_COUNT())
        return;
    os::Environment::current().log().debug("", kind + " Object Count(" + sign + "): " + std::to_string(live));
}

} // namespace

LiveObjectCount::LiveObjectCount(std::string kind)
    : kind_(std::move(kind))
{
    logCount(kind_, "++", change(kind_, 1));
}

LiveObjectCount::~LiveObjectCount()
{
    logCount(kind_, "--", change(kind_, -1));
}

int LiveObjectCount::count(const std::string& kind)
{
    std::lock_guard lock(countsMutex());
    auto it = counts().find(kind);
    return it == counts().end() ? 0 : it->second;
}
