/*
 * Reads the standard clocks as fractional seconds: the steady one for run loop time, the system
 * one for dates.
 */
#include "Clock.h"

#include <chrono>

namespace os {

double SteadyClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SteadyClock::wallTime() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(double wallStart)
    : wallStart_(wallStart)
{
}

} // namespace os
