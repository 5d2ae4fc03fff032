#include "GestureRecognizer.h"

#include "View.h"

#include <algorithm>
#include <cmath>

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
        if (d && !d->gestureRecognizerShouldBegin(*this)) {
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

} // namespace ui
