#pragma once

#include <atomic>

namespace os {

// The source of "now" for the run loop, in seconds. Nothing above the
// platform reads the system clock directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // Seconds since 1970 on the wall clock, for dates shown to people.
    virtual double wallTime() const = 0;
};

// Monotonic real time, with the wall clock for dates.
class SteadyClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
};

// Time that moves only when a test says so. Starts at a fixed wall time so
// date texts in tests are repeatable.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double wallStart = 1765670400.0 /* 2025-12-14 00:00 UTC */);
    double now() const override { return now_.load(); }
    double wallTime() const override { return wallStart_ + now_.load(); }
    void setNow(double seconds) { now_.store(seconds); }
    void setWallStart(double wallStart) { wallStart_ = wallStart; }

private:
    std::atomic<double> now_ { 0.0 };
    double wallStart_;
};

} // namespace os
