#pragma once

#include "RunLoop.h"

#include <functional>
#include <memory>

namespace os {

// A one-shot or repeating timer on the run loop. The loop keeps a scheduled
// timer alive until it is invalidated or (one-shot) has fired, so whatever the
// callback captures strongly lives as long; capture a weak_ptr to avoid that.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(RunLoop& loop, double interval, bool repeats, Callback callback);
    ~Timer();

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Fires now, outside the schedule (a repeating timer keeps its schedule).
    void fire();

private:
    Timer(RunLoop& loop, double interval, bool repeats, Callback callback);
    void arm();

    RunLoop& loop_;
    std::weak_ptr<const void> loopLifetime_;
    double interval_;
    bool repeats_;
    Callback callback_;
    bool valid_ = true;
    RunLoop::TaskId pending_ = 0;
};

} // namespace os
