/*
 * Answers location requests from a scripted fix and passes hand-fed fixes, headings and failures
 * straight to the delegate. A start tells the delegate at once and posts its answer to the run
 * loop; the deliver methods call the delegate directly, whether or not locating is on.
 */
#include "StandInLocationService.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

namespace services {

void StandInLocationService::startLocating()
{
    ++startCount_;
    locating_ = true;
    if (auto d = delegate())
        d->willStartLocating();
    if (!autoAnswer_)
        return;
    // The answer comes later, as a real service's would.
    os::Environment::current().runLoop().post([weak = delegate_, fix = scriptedFix_] {
        // The job carries the delegate and the fix as they were at the start, so replacing either
        // later does not change this answer.
        auto d = weak.lock();
        if (!d)
            return;
        if (fix)
            d->didUpdateLocation(fix);
        else
            d->didFailToLocate(kNoFixText);
    });
}

void StandInLocationService::stopLocating()
{
    if (!locating_)
        return;
    // Cleared before the delegate hears of it, so a stop from inside the callback returns early.
    locating_ = false;
    if (auto d = delegate())
        d->didStopLocating();
}

void StandInLocationService::deliverLocation(const std::optional<LocationFix>& fix)
{
    if (auto d = delegate())
        d->didUpdateLocation(fix);
}

void StandInLocationService::deliverHeading(const std::optional<LocationFix>& fix)
{
    if (auto d = delegate())
        d->didUpdateHeading(fix);
}

void StandInLocationService::deliverFailure(const std::string& errorText)
{
    if (auto d = delegate())
        d->didFailToLocate(errorText);
}

} // namespace services
