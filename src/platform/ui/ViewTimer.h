#pragma once

#include "platform/os/RunLoop.h"

#include <functional>
#include <memory>

namespace ui {

class View;

// A repeating step that only changes what one view shows (a scan line, a
// marquee, a carousel, a picture's frames). It steps only while that view can
// be seen: hidden, transparent, off its window, in no window or on a screen
// that is not shown, it rests without a timer, and it goes on from the next
// time the view is drawn. A step repaints only the view's rectangle, where it
// was and where it is, not the whole window.
//
// The owner holds the timer; letting go of it stops it. The step runs on the
// main run loop and may invalidate the timer.
class ViewTimer : public std::enable_shared_from_this<ViewTimer> {
public:
    using Step = std::function<void()>;

    static std::shared_ptr<ViewTimer> start(View& view, double interval, Step step);
    ~ViewTimer();
    ViewTimer(const ViewTimer&) = delete;
    ViewTimer& operator=(const ViewTimer&) = delete;

    void invalidate();
    bool isValid() const { return valid_; }
    // Valid and waiting for its next step (not resting out of sight).
    bool isStepping() const { return pending_ != 0; }
    double interval() const { return interval_; }

private:
    ViewTimer(View& view, double interval, Step step);
    void arm();
    void fire();
    void rest(View& view);

    std::weak_ptr<View> view_;
    double interval_;
    Step step_;
    bool valid_ = true;
    bool resting_ = false;
    os::RunLoop::TaskId pending_ = 0;
};

} // namespace ui
