#include "ViewTimer.h"

#include "Toolkit.h"
#include "View.h"

#include "platform/os/Environment.h"

#include <optional>

namespace ui {

namespace {

// Whether `view` or anything inside it waits for a layout pass.
bool needsLayoutWithin(const View& view)
{
    if (view.needsLayout())
        return true;
    for (const auto& child : view.subviews()) {
        if (needsLayoutWithin(*child))
            return true;
    }
    return false;
}

// The view's rectangle in its window's points, where a window shows it.
std::optional<Rect> shownArea(const View& view)
{
    View* window = view.window();
    if (!window)
        return std::nullopt;
    Rect area = view.convertRectTo(view.bounds(), window);
    Point origin = window->bounds().origin;
    return area.offsetBy(-origin.x, -origin.y);
}

} // namespace

std::shared_ptr<ViewTimer> ViewTimer::start(View& view, double interval, Step step)
{
    std::shared_ptr<ViewTimer> timer(new ViewTimer(view, interval, std::move(step)));
    timer->arm();
    return timer;
}

ViewTimer::ViewTimer(View& view, double interval, Step step)
    : view_(std::static_pointer_cast<View>(view.weak_from_this().lock()))
    , interval_(interval < 0.001 ? 0.001 : interval)
    , step_(std::move(step))
{
}

ViewTimer::~ViewTimer()
{
    invalidate();
}

void ViewTimer::invalidate()
{
    valid_ = false;
    if (pending_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pending_);
    pending_ = 0;
}

void ViewTimer::arm()
{
    if (!valid_ || pending_ || !os::Environment::exists())
        return;
    resting_ = false;
    std::weak_ptr<ViewTimer> weak = weak_from_this();
    pending_ = os::Environment::current().runLoop().schedule(interval_, [weak] {
        if (auto self = weak.lock())
            self->fire();
    });
}

void ViewTimer::fire()
{
    pending_ = 0;
    auto view = view_.lock();
    if (!valid_ || !view) {
        invalidate();
        return;
    }
    if (!Toolkit::current().isVisibleOnWindow(*view)) {
        // Resting changes nothing on screen: the turn asks for no frame, which
        // would draw the view and wake it again.
        Toolkit::current().markTaskRedrawOnly();
        rest(*view);
        return;
    }
    auto keep = shared_from_this();
    const auto before = shownArea(*view);
    auto step = step_;
    step();
    // What the step changed inside the view is laid out now, inside its own
    // rectangle, so the window's pass finds nothing left and asks for no
    // whole frame. A view that asks again while laying out (a list tiling a
    // new row in) settles within a few rounds.
    for (int round = 0; round < 4 && needsLayoutWithin(*view); ++round)
        view->layoutIfNeeded();
    auto& toolkit = Toolkit::current();
    // The view's old place and its new one; nothing else changed.
    if (before)
        toolkit.requestFrame(before);
    if (auto after = shownArea(*view); after && !(before && *after == *before))
        toolkit.requestFrame(after);
    toolkit.markTaskRedrawOnly();
    arm();
}

void ViewTimer::rest(View& view)
{
    if (resting_)
        return;
    resting_ = true;
    std::weak_ptr<ViewTimer> weak = weak_from_this();
    Toolkit::current().wakeWhenDrawn(view, [weak] {
        if (auto self = weak.lock(); self && self->resting_)
            self->arm();
    });
}

} // namespace ui
