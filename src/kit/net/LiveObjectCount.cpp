#include "LiveObjectCount.h"

#include "kit/constant/AppGlobals.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <map>
#include <mutex>
#include <string_view>

namespace {

std::mutex& countsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Found by the text, without making a string of it at every request.
std::map<std::string, int, std::less<>>& counts()
{
    static std::map<std::string, int, std::less<>> live;
    return live;
}

int change(std::string_view kind, int delta)
{
    std::lock_guard lock(countsMutex());
    auto& live = counts();
    auto it = live.find(kind);
    if (it == live.end())
        it = live.emplace(std::string(kind), 0).first;
    return it->second += delta;
}

void logCount(std::string_view kind, const char* sign, int live)
{
    if (!os::Environment::exists() || !APP_DEBUG_PRINT_REQUEST_COUNT())
        return;
    os::Environment::current().log().debug(
        "", std::string(kind) + " Object Count(" + sign + "): " + std::to_string(live));
}

} // namespace

LiveObjectCount::LiveObjectCount(const char* kind)
    : kind_(kind)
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
