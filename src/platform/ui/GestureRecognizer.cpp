#include "GestureRecognizer.h"

#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled && (state_ == GestureState::Began || state_ == GestureState::Changed))
        setState(GestureState::Cancelled);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (touches_.empty())
        return {};
    Point sum;
    for (auto& t : touches_) {
        Point p = t->locationIn(view);
        sum = { sum.x + p.x, sum.y + p.y };
    }
    return { sum.x / double(touches_.size()), sum.y / double(touches_.size()) };
}

bool GestureRecognizer::hasRecognized() const
{
    return state_ == GestureState::Began || state_ == GestureState::Changed || state_ == GestureState::Ended;
}

void GestureRecognizer::setState(GestureState state)
{
    if (state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Ended)) {
        auto d = delegate();
        if (!canBegin() || (d && !d->gestureRecognizerShouldBegin(*this))) {
            state_ = GestureState::Failed;
            return;
        }
    }
    state_ = state;
    if (state == GestureState::Failed || state == GestureState::Possible)
        return;
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& a : actions)
        a(*this);
}

void GestureRecognizer::fail()
{
    if (state_ == GestureState::Possible)
        state_ = GestureState::Failed;
}

void GestureRecognizer::reset()
{
    state_ = GestureState::Possible;
    touches_.clear();
}

void GestureRecognizer::touchesBegan(const TouchList& touches, const Event&)
{
    for (auto& t : touches) {
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end())
            touches_.push_back(t);
    }
}

void GestureRecognizer::touchesMoved(const TouchList&, const Event&)
{
}

void GestureRecognizer::touchesEnded(const TouchList&, const Event&)
{
}

void GestureRecognizer::touchesCancelled(const TouchList&, const Event&)
{
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        state_ = GestureState::Failed;
}

// --- Tap

void TapGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    maxTouches_ = std::max(maxTouches_, int(this->touches().size()));
}

void TapGestureRecognizer::touchesMoved(const TouchList& touches, const Event&)
{
    for (auto& t : touches) {
        double dx = t->windowLocation.x - t->startWindowLocation.x, dy = t->windowLocation.y - t->startWindowLocation.y;
        if (std::hypot(dx, dy) > 10 && state() == GestureState::Possible)
            fail();
    }
}

void TapGestureRecognizer::touchesEnded(const TouchList& touches, const Event&)
{
    if (state() != GestureState::Possible || touches.empty())
        return;
    int count = touches.front()->tapCount;
    if (maxTouches_ == touchesRequired_ && count == taps_) {
        setState(GestureState::Ended);
        maxTouches_ = 0;
    } else if (count > taps_) {
        fail();
    }
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    maxTouches_ = 0;
}

// --- Long press

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    cancelTimer();
}

void LongPressGestureRecognizer::cancelTimer()
{
    if (timer_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (timer_ || !os::Environment::exists())
        return;
    timer_ = os::Environment::current().runLoop().schedule(
        minimumPressDuration_, os::bindWeak(this, [](LongPressGestureRecognizer& self) {
            self.timer_ = 0;
            if (self.state() == GestureState::Possible && self.view())
                self.setState(GestureState::Began);
        }));
}

void LongPressGestureRecognizer::touchesMoved(const TouchList& touches, const Event&)
{
    if (state() == GestureState::Possible) {
        for (auto& t : touches) {
            Point d = t->windowLocation - t->startWindowLocation;
            if (std::hypot(d.x, d.y) > allowableMovement_) {
                cancelTimer();
                fail();
                return;
            }
        }
        return;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchList&, const Event&)
{
    cancelTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        fail();
}

void LongPressGestureRecognizer::reset()
{
    cancelTimer();
    GestureRecognizer::reset();
}

// --- Pan

namespace {

Point toView(const View* view, Point rootVector)
{
    if (!view)
        return rootVector;
    Point a = view->convertPointFrom({ 0, 0 }, nullptr);
    Point b = view->convertPointFrom(rootVector, nullptr);
    return b - a;
}

} // namespace

Point PanGestureRecognizer::translationInView(const View* view) const
{
    return toView(view, current_ - start_);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    Point rootT = translation;
    if (view) {
        Point a = view->convertPointTo({ 0, 0 }, nullptr);
        rootT = view->convertPointTo(translation, nullptr) - a;
    }
    start_ = current_ - rootT;
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    return toView(view, velocity_);
}

void PanGestureRecognizer::touchesBegan(const TouchList& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (touches.empty() || state() != GestureState::Possible)
        return;
    start_ = current_ = touches.front()->windowLocation;
    velocity_ = {};
    lastTime_ = touches.front()->timestamp;
}

void PanGestureRecognizer::touchesMoved(const TouchList& touches, const Event&)
{
    if (touches.empty())
        return;
    const Touch& t = *touches.front();
    double dt = t.timestamp - lastTime_;
    Point step = t.windowLocation - t.previousWindowLocation;
    if (dt > 0)
        velocity_ = { step.x / dt, step.y / dt };
    lastTime_ = t.timestamp;
    current_ = t.windowLocation;
    if (state() == GestureState::Possible) {
        Point d = current_ - start_;
        if (std::hypot(d.x, d.y) < 10)
            return;
        setState(GestureState::Began);
        return;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchList& touches, const Event&)
{
    if (!touches.empty()) {
        const Touch& t = *touches.front();
        // A finger resting before the lift has no speed left.
        if (t.timestamp - lastTime_ > 0.1)
            velocity_ = {};
        current_ = t.windowLocation;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        fail();
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    velocity_ = {};
}

// --- Pinch and rotation

namespace {

bool twoFingers(const Event& event, Point& a, Point& b)
{
    if (event.allTouches.size() < 2)
        return false;
    a = event.allTouches[0]->windowLocation;
    b = event.allTouches[1]->windowLocation;
    return true;
}

} // namespace

void PinchGestureRecognizer::setScale(double scale)
{
    // Later moves scale from here: the current spread becomes the reference.
    base_ = scale;
    scale_ = scale;
    if (lastDistance_ > 0)
        startDistance_ = lastDistance_;
}

void PinchGestureRecognizer::touchesMoved(const TouchList&, const Event& event)
{
    Point a, b;
    if (!twoFingers(event, a, b))
        return;
    double d = std::hypot(b.x - a.x, b.y - a.y);
    if (startDistance_ <= 0) {
        Point a0 = event.allTouches[0]->startWindowLocation, b0 = event.allTouches[1]->startWindowLocation;
        startDistance_ = std::max(1.0, std::hypot(b0.x - a0.x, b0.y - a0.y));
    }
    lastDistance_ = d;
    scale_ = base_ * d / startDistance_;
    if (state() == GestureState::Possible) {
        if (std::fabs(scale_ - base_) < 0.05)
            return;
        setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchList&, const Event&)
{
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        fail();
}

void PinchGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    startDistance_ = lastDistance_ = 0;
    scale_ = base_ = 1;
}

void RotationGestureRecognizer::setRotation(double radians)
{
    base_ = radians;
    rotation_ = radians;
    startAngle_ = lastAngle_;
}

void RotationGestureRecognizer::touchesMoved(const TouchList&, const Event& event)
{
    Point a, b;
    if (!twoFingers(event, a, b))
        return;
    if (!started_) {
        Point a0 = event.allTouches[0]->startWindowLocation, b0 = event.allTouches[1]->startWindowLocation;
        startAngle_ = std::atan2(b0.y - a0.y, b0.x - a0.x);
        started_ = true;
    }
    lastAngle_ = std::atan2(b.y - a.y, b.x - a.x);
    rotation_ = base_ + std::remainder(lastAngle_ - startAngle_, 2 * std::numbers::pi);
    if (state() == GestureState::Possible) {
        if (std::fabs(rotation_ - base_) < 0.05)
            return;
        setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void RotationGestureRecognizer::touchesEnded(const TouchList&, const Event&)
{
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        fail();
}

void RotationGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    started_ = false;
    rotation_ = base_ = lastAngle_ = 0;
}

// --- Swipe

void SwipeGestureRecognizer::touchesEnded(const TouchList& touches, const Event&)
{
    if (state() != GestureState::Possible || touches.empty())
        return;
    const Touch& t = *touches.front();
    Point d = t.windowLocation - t.startWindowLocation;
    double dt = t.timestamp - t.startTimestamp;
    unsigned dir = 0;
    if (std::fabs(d.x) >= 30 && std::fabs(d.y) <= std::fabs(d.x) / 2)
        dir = d.x > 0 ? Right : Left;
    else if (std::fabs(d.y) >= 30 && std::fabs(d.x) <= std::fabs(d.y) / 2)
        dir = d.y > 0 ? Down : Up;
    if (dir && (direction_ & dir) && dt <= 0.6)
        setState(GestureState::Ended);
    else
        fail();
}

} // namespace ui
