#include "LiveRecordCount.h"

#include "kit/constant/AppSettings.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <string>

namespace {

std::atomic<int> liveCounts[2];

// Records may go on any thread and while an environment is being taken
// down, so the settings are only looked at, never made.
bool switchedOn(LiveRecordCount::Kind kind)
{
    if (!os::Environment::exists())
        return false;
    auto settings = os::Environment::current().existingSingleton<AppSettings>();
    if (!settings || !settings->APP_DEBUG_ENABLED)
        return false;
    return kind == LiveRecordCount::Kind::DataItem ? bool(settings->APP_DEBUG_PRINT_DATAITEM_COUNT)
                                                   : bool(settings->APP_DEBUG_PRINT_DATARESULT_COUNT);
}

} // namespace

void LiveRecordCount::changed(Kind kind, int delta)
{
    if (!switchedOn(kind))
        return;
    const int live = liveCounts[int(kind)].fetch_add(delta, std::memory_order_relaxed) + delta;
    const char* name = kind == Kind::DataItem ? "DataItem" : "DataResult";
    const char* when = delta > 0 ? "<init>" : "<dealloc>";
    os::Environment::current().log().debug(
        "", std::string("DEBUG: ") + name + " Count " + when + ": " + std::to_string(live));
}

int LiveRecordCount::count(Kind kind)
{
    return liveCounts[int(kind)].load(std::memory_order_relaxed);
}
