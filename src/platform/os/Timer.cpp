#include "Timer.h"

namespace os {

std::shared_ptr<Timer> Timer::scheduledTimer(RunLoop& loop, double interval, bool repeats, Callback callback)
{
    std::shared_ptr<Timer> timer(new Timer(loop, interval, repeats, std::move(callback)));
    timer->arm();
    return timer;
}

Timer::Timer(RunLoop& loop, double interval, bool repeats, Callback callback)
    : loop_(loop)
    , loopLifetime_(loop.lifetime())
    , interval_(interval < 0 ? 0 : interval)
    , repeats_(repeats)
    , callback_(std::move(callback))
{
    // A repeating timer with no interval would spin the loop.
    if (repeats_ && interval_ < 0.0001)
        interval_ = 0.0001;
}

Timer::~Timer() = default;

void Timer::arm()
{
    pending_ = loop_.schedule(interval_, [self = shared_from_this()] {
        self->pending_ = 0;
        if (!self->valid_)
            return;
        if (!self->repeats_)
            self->valid_ = false;
        else
            self->arm(); // armed before the callback, so invalidating inside it cancels this
        auto callback = self->callback_; // the callback may invalidate and drop itself
        if (callback)
            callback(*self);
        if (!self->valid_)
            self->callback_ = nullptr;
    });
}

void Timer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    if (pending_ && !loopLifetime_.expired())
        loop_.cancel(pending_);
    pending_ = 0;
    // Release what the callback holds now, unless we are inside it (fire keeps a copy).
    callback_ = nullptr;
}

void Timer::fire()
{
    if (!valid_)
        return;
    auto keep = shared_from_this();
    auto callback = callback_;
    if (!repeats_)
        invalidate();
    if (callback)
        callback(*this);
}

} // namespace os
