/*
 * Moves the bounds origin over the content in response to drags, pinches and direct calls. A drag
 * runs from onPan() through rubberBand() to setContentOffset(), which tells the delegate; on
 * release finishDragging() picks a resting offset, jumps there and schedules the deceleration end.
 * Pinches and zoom calls meet in applyZoom(), which rescales the delegate's view and corrects the
 * offset. Both kinds of delayed end call share the single slot pendingEnd_, so scheduling one
 * replaces the other. The delegate is held weakly and locked for each use.
 */
#include "ScrollView.h"

#include "GestureRecognizer.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kAnimationDuration = 0.3;
constexpr double kDecelerationDuration = 0.4;
// How far a flick carries the content per point-per-second of speed.
constexpr double kDecelerationCarry = 0.35;
// Faster than this, a paging flick goes to the next page even when short.
constexpr double kPagingFlickSpeed = 300;

} // namespace

// Refuses to begin a drag the content cannot follow.
class ScrollView::Pan final : public PanGestureRecognizer {
public:
    explicit Pan(ScrollView* owner)
        : owner_(owner)
    {
    }

protected:
    bool canBegin() override
    {
        if (!owner_->scrollEnabled_)
            return false;
        // The larger component decides the axis, and a tie such as (6, 6) counts as vertical. A
        // mostly sideways drag is therefore refused by content that only scrolls vertically.
        Point t = translationInView(nullptr);
        bool horizontal = std::fabs(t.x) > std::fabs(t.y);
        return horizontal ? owner_->canScrollHorizontally() : owner_->canScrollVertically();
    }

private:
    // A plain back pointer: the scroll view owns this recognizer, and a shared pointer here would
    // form a cycle.
    ScrollView* owner_;
};

ScrollView::ScrollView()
{
    setClipsToBounds(true);
    pan_ = std::make_shared<Pan>(this);
    pan_->addTarget([this](GestureRecognizer&) { onPan(); });
    addGestureRecognizer(pan_);
    pinch_ = std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer&) { onPinch(); });
    addGestureRecognizer(pinch_);
}

ScrollView::ScrollView(const Rect& frame)
    : ScrollView()
{
    setFrame(frame);
}

ScrollView::~ScrollView()
{
    if (pendingEnd_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pendingEnd_);
}

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame)
{
    return std::make_shared<ScrollView>(frame);
}

std::string ScrollView::debugState() const
{
    std::string s = View::debugState();
    s += std::string(s.empty() ? "" : " ") + "content=" + toString(contentSize_);
    if (!(contentOffset() == Point {}))
        s += " offset=" + toString(contentOffset());
    if (zoomScale_ != 1)
        s += " zoom=" + std::to_string(zoomScale_);
    return s;
}

void ScrollView::setContentSize(Size size)
{
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    contentInset_ = inset;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const
{
    // Insets extend the range below zero: a top inset of 64 makes the content rest at y = -64.
    return { -contentInset_.left, -contentInset_.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point lo = minimumContentOffset();
    Size b = bounds().size;
    // The outer max keeps the upper limit from falling below the lower one, as std::clamp
    // requires. Content 300 high in bounds 667 high would give -367; without insets the result is
    // 0, so it cannot scroll.
    return { std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
        std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height) };
}

Point ScrollView::clamped(Point p) const
{
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return { std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y) };
}

Point ScrollView::rubberBand(Point p) const
{
    // With a maximum y of 100, a drag to 140 shows 120. Inside the range the clamped point equals
    // p and nothing changes.
    Point c = clamped(p);
    if (!bounces_)
        return c;
    // Past an edge the content follows the finger at half speed.
    return { c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2 };
}

bool ScrollView::canScrollHorizontally() const
{
    return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const
{
    return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::setContentOffset(Point offset)
{
    // Offsets are not clamped here, because rubberBand() must be able to show content past an
    // edge. An unchanged offset returns early, so the delegate hears no scroll.
    if (offset == contentOffset())
        return;
    setBounds({ offset, bounds().size });
    didScroll();
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // Compared before the move, since afterwards the two would be equal. An animated call to the
    // current offset schedules no end call.
    bool moved = !(offset == contentOffset());
    setContentOffset(offset);
    if (animated && moved)
        scheduleEnd(View::areAnimationsEnabled() ? kAnimationDuration : 0, &ScrollView::endScrollingAnimation);
}

void ScrollView::shiftContentOffset(double dy)
{
    if (dy == 0)
        return;
    // onPan() computes each offset from the drag's start, so the start must shift too or the next
    // move would undo the shift. With a start of 200, a finger 30 up and dy = 50, the next target
    // is 280 rather than 230.
    if (dragging_)
        dragStartOffset_.y += dy;
    setContentOffset({ contentOffset().x, contentOffset().y + dy });
}

void ScrollView::didScroll()
{
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::scheduleEnd(double delay, void (ScrollView::*end)())
{
    if (!os::Environment::exists())
        return;
    auto& loop = os::Environment::current().runLoop();
    // Only one end call waits at a time; the one replaced here never runs.
    if (pendingEnd_)
        loop.cancel(pendingEnd_);
    pendingEnd_ = loop.schedule(delay, os::bindWeak(this, [end](ScrollView& self) {
        // Cleared before the call, so that a delegate starting another scroll from the hook stores
        // a new id that is not wiped afterwards.
        self.pendingEnd_ = 0;
        (self.*end)();
    }));
}

void ScrollView::endScrollingAnimation()
{
    if (auto d = delegate())
        d->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::endDecelerating()
{
    // Cleared first, so the delegate already reads isDecelerating() as false.
    decelerating_ = false;
    if (auto d = delegate())
        d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Rect visible = bounds();
    Point o = visible.origin;
    // The far edges are handled first and the near edges last, so a rect larger than the bounds
    // shows its start. With 0 to 667 visible and a rect from 700 to 1500, y becomes 833 and then
    // 700.
    if (rect.maxX() > visible.maxX())
        o.x = rect.maxX() - visible.width();
    if (rect.minX() < o.x)
        o.x = rect.minX();
    if (rect.maxY() > visible.maxY())
        o.y = rect.maxY() - visible.height();
    if (rect.minY() < o.y)
        o.y = rect.minY();
    setContentOffset(clamped(o), animated);
}

void ScrollView::scrollToTop()
{
    auto d = delegate();
    if (!scrollsToTop_ || (d && !d->scrollViewShouldScrollToTop(*this)))
        return;
    // The top is minus the top inset, not zero, and the horizontal position stays.
    setContentOffset({ contentOffset().x, minimumContentOffset().y }, true);
}

void ScrollView::onPan()
{
    switch (pan_->state()) {
    case GestureState::Began: {
        // A new drag interrupts what is still settling. The cancelled callback would have ended
        // the deceleration, so that is done here, before the delegate hears of the new drag.
        if (pendingEnd_ && os::Environment::exists()) {
            os::Environment::current().runLoop().cancel(pendingEnd_);
            pendingEnd_ = 0;
            if (decelerating_)
                endDecelerating();
        }
        tracking_ = dragging_ = true;
        dragStartOffset_ = contentOffset();
        Point t = pan_->translationInView(nullptr);
        lockedAxis_ = !directionalLock_ ? 0 : (std::fabs(t.x) > std::fabs(t.y) ? 1 : 2);
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
        // Applies at once the translation the gesture already has when it begins.
        [[fallthrough]];
    }
    case GestureState::Changed: {
        Point t = pan_->translationInView(this);
        // Worked out afresh from the start offset on each move, so the halving in rubberBand()
        // does not add up. The sign is reversed: a finger moving down 10 lowers the offset by 10.
        Point target = dragStartOffset_ - t;
        if (lockedAxis_ == 1 || !canScrollVertically())
            target.y = dragStartOffset_.y;
        if (lockedAxis_ == 2 || !canScrollHorizontally())
            target.x = dragStartOffset_.x;
        setContentOffset(rubberBand(target));
        break;
    }
    case GestureState::Ended: {
        Point v = pan_->velocityInView(this);
        // Turns the finger's velocity into the offset's, which runs the other way.
        finishDragging({ -v.x, -v.y });
        break;
    }
    case GestureState::Cancelled:
        finishDragging({ 0, 0 });
        break;
    default:
        break;
    }
}

// Settles a drag in a fixed order: the delegate may adjust the target, then hears that dragging
// ended, and only if the target differs from the present offset do the deceleration calls follow.
void ScrollView::finishDragging(Point velocity)
{
    if (!canScrollHorizontally() || lockedAxis_ == 2)
        velocity.x = 0;
    if (!canScrollVertically() || lockedAxis_ == 1)
        velocity.y = 0;
    Point offset = contentOffset();
    Point target;
    if (pagingEnabled_) {
        Size page = bounds().size;
        // Picks a resting page for one axis. With pages of 375 and a start at 375, a release at
        // 450 rounds back to page 1 and rests at 375; at a speed of 400 it goes to page 2, at 750.
        auto snap = [&](double o, double start, double v, double size, double lo, double hi) {
            if (size <= 0)
                return o;
            double startPage = std::round(start / size);
            double p = std::round(o / size);
            if (v > kPagingFlickSpeed)
                p = std::max(p, startPage + 1);
            else if (v < -kPagingFlickSpeed)
                p = std::min(p, startPage - 1);
            // However far the drag went, it ends at most one page from where it started.
            p = std::clamp(p, startPage - 1, startPage + 1);
            return std::clamp(p * size, lo, hi);
        };
        Point lo = minimumContentOffset(), hi = maximumContentOffset();
        target = { snap(offset.x, dragStartOffset_.x, velocity.x, page.width, lo.x, hi.x),
            snap(offset.y, dragStartOffset_.y, velocity.y, page.height, lo.y, hi.y) };
    } else {
        // A speed of 1000 carries the content 350 points, limited to the edges. Content released
        // past an edge gets a target on that edge, so it returns even at zero speed.
        target = clamped({ offset.x + velocity.x * kDecelerationCarry, offset.y + velocity.y * kDecelerationCarry });
    }
    // A delegate call may drop the last outside reference to this view, which is still used below.
    auto keep = sharedFromThis();
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, velocity, target);
    // Tested after the delegate had its chance to change the target.
    bool decelerate = !(target == offset);
    tracking_ = dragging_ = false;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate)
        return;
    decelerating_ = true;
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    setContentOffset(target);
    scheduleEnd(kDecelerationDuration, &ScrollView::endDecelerating);
}

View* ScrollView::zoomingView()
{
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, Point anchorInZoomView, Point anchorOnScreen)
{
    View* z = zoomingView();
    if (!z)
        return;
    // The inner max keeps the limits in order for std::clamp when the maximum is set below the
    // minimum.
    scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    zoomScale_ = scale;
    z->setTransform(AffineTransform::scale(scale, scale));
    Rect f = z->frame();
    // Half the scaled size as centre places the view's top left corner at the content origin,
    // which the offset formula below relies on.
    z->setCenter({ f.width() / 2, f.height() / 2 });
    contentSize_ = f.size;
    // Keeps the anchor under the same screen point as far as the edges allow: anchor 100 at scale
    // 2, shown 50 from the left, needs offset 150.
    setContentOffset(
        clamped({ anchorInZoomView.x * scale - anchorOnScreen.x, anchorInZoomView.y * scale - anchorOnScreen.y }));
    if (auto d = delegate())
        d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    View* z = zoomingView();
    // With nothing to zoom, only the clamped scale is recorded; no delegate call is made.
    if (!z) {
        zoomScale_ = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
        return;
    }
    Size b = bounds().size;
    Point screen { b.width / 2, b.height / 2 };
    // The content point in the middle of the bounds, divided back to unscaled coordinates, so the
    // zoom grows around the centre.
    Point anchor { (contentOffset().x + screen.x) / zoomScale_, (contentOffset().y + screen.y) / zoomScale_ };
    applyZoom(scale, anchor, screen);
    if (auto d = delegate())
        d->scrollViewDidEndZooming(*this, z, zoomScale_);
    if (animated)
        scheduleEnd(View::areAnimationsEnabled() ? kAnimationDuration : 0, &ScrollView::endScrollingAnimation);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated)
{
    View* z = zoomingView();
    if (!z || rect.isEmpty())
        return;
    Size b = bounds().size;
    // The smaller ratio lets the whole rect fit: 100 x 100 in 375 x 667 gives 3.75, not 6.67,
    // before the limits apply.
    double scale = std::clamp(
        std::min(b.width / rect.width(), b.height / rect.height()), minZoom_, std::max(minZoom_, maxZoom_));
    applyZoom(scale, rect.center(), { b.width / 2, b.height / 2 });
    if (auto d = delegate())
        d->scrollViewDidEndZooming(*this, z, zoomScale_);
    if (animated)
        scheduleEnd(View::areAnimationsEnabled() ? kAnimationDuration : 0, &ScrollView::endScrollingAnimation);
}

void ScrollView::onPinch()
{
    View* z = zoomingView();
    // The default limits are both 1, so pinching does nothing until the maximum is raised.
    if (!z || maxZoom_ <= minZoom_)
        return;
    switch (pinch_->state()) {
    case GestureState::Began:
        zooming_ = true;
        zoomStartScale_ = zoomScale_;
        if (auto d = delegate())
            d->scrollViewWillBeginZooming(*this, z);
        [[fallthrough]];
    case GestureState::Changed: {
        // Locations in this view include the content offset; subtracting it gives the distance
        // from the visible corner, which applyZoom() expects.
        Point onScreen = pinch_->locationInView(this) - contentOffset();
        Point anchor { (contentOffset().x + onScreen.x) / zoomScale_, (contentOffset().y + onScreen.y) / zoomScale_ };
        // Multiplies the scale held at the start of the pinch, not the current one, which would
        // compound on each move: 2 pinched by 1.5 gives 3.
        applyZoom(zoomStartScale_ * pinch_->scale(), anchor, onScreen);
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
        // A cancelled pinch keeps the zoom it reached, just like a finished one.
        zooming_ = false;
        if (auto d = delegate())
            d->scrollViewDidEndZooming(*this, z, zoomScale_);
        break;
    default:
        break;
    }
}

} // namespace ui
