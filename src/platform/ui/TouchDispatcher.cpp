/*
 * Turns pointer positions into touches and routes them through a view tree. A touch-down hit-tests
 * the root, records the touch in active_ and, if no sequence is open, collects the recognizers
 * that will follow it. Moves, lifts and cancels find their touch by id, ignoring ids no longer
 * active, and pass through deliver, which serves recognizers before views. Once active_ is empty,
 * settle closes the sequence.
 */
#include "TouchDispatcher.h"

#include "Button.h"

#include "GestureRecognizer.h"
#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Limits, both inclusive, on the time from a lift to the next touch-down and on the distance
// between them for the tap count to go up.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;

// Hands touches of one phase to a view or a recognizer.
template <class Receiver> void send(Receiver& r, TouchPhase phase, const TouchList& touches, const Event& event)
{
    switch (phase) {
    case TouchPhase::Began:
        r.touchesBegan(touches, event);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        r.touchesMoved(touches, event);
        break;
    case TouchPhase::Ended:
        r.touchesEnded(touches, event);
        break;
    case TouchPhase::Cancelled:
        r.touchesCancelled(touches, event);
        break;
    }
}

} // namespace

// The recognizers and views of the touches on screen.
struct TouchDispatcher::Sequence {
    // Gathered once, when the sequence opens, from the hit view outward. The shared pointers keep
    // a recognizer alive even if its view drops it midway.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Set when a recognizer takes the touches; after their cancel call the views hear nothing more
    // of this sequence.
    bool viewCancelled = false;
};

TouchDispatcher::TouchDispatcher(std::shared_ptr<View> root)
    : root_(root)
{
}

// Defined here because unique_ptr needs the complete Sequence type to delete it.
TouchDispatcher::~TouchDispatcher() = default;

double TouchDispatcher::now() const
{
    // Without an environment time stands at 0, so only distance separates one tap series from the
    // next.
    return os::Environment::exists() ? os::Environment::current().runLoop().now() : 0.0;
}

int TouchDispatcher::touchDown(Point point, bool shift)
{
    // Carries the flag into touchesDown for this one call; touches started by calling touchesDown
    // directly have shift false.
    shift_ = shift;
    auto ids = touchesDown({ point });
    shift_ = false;
    return ids.empty() ? -1 : ids.front();
}

std::vector<int> TouchDispatcher::touchesDown(const std::vector<Point>& points)
{
    auto root = root_.lock();
    // Points that miss or are blocked get no entry, so the ids may not line up with the points:
    // three points with the second missing give two ids.
    std::vector<int> ids;
    if (!root)
        return ids;
    // Hit testing reads frames, so pending layout has to be done first.
    root->layoutIfNeeded();
    TouchList began;
    double t = now();
    for (Point p : points) {
        View* hit = root->hitTest(p);
        if (!hit)
            continue;
        // An exclusive view tracking a touch keeps every other touch out.
        bool blocked = std::any_of(active_.begin(), active_.end(), [&](auto& a) {
            // Exclusivity works both ways: the held view or the newly hit one may ask for it. The
            // same view passes, so two fingers can land on one exclusive view. Touches added
            // earlier in this loop count as well.
            auto v = a.second->view.lock();
            return v && (v->isExclusiveTouch() || hit->isExclusiveTouch()) && v.get() != hit;
        });
        if (blocked)
            continue;
        auto touch = std::make_shared<Touch>();
        touch->id = nextId_++;
        touch->phase = TouchPhase::Began;
        touch->windowLocation = touch->previousWindowLocation = touch->startWindowLocation = p;
        touch->timestamp = touch->startTimestamp = t;
        touch->view = hit->sharedFromThis();
        // A negative lastTapTime_ means no lift yet. After a lift with count 1, a touch-down 0.2
        // later and 5 units away gets count 2; one 30 units away starts again at 1.
        bool again = lastTapTime_ >= 0 && t - lastTapTime_ <= kMultiTapInterval
            && std::hypot(p.x - lastTapPoint_.x, p.y - lastTapPoint_.y) <= kMultiTapDistance;
        touch->tapCount = again ? lastTapCount_ + 1 : 1;
        touch->shift = shift_;
        lastHit_ = touch->view;
        active_[touch->id] = touch;
        ids.push_back(touch->id);
        began.push_back(touch);

        // Fingers that land later join the open sequence and add no recognizers to it.
        if (!sequence_) {
            sequence_ = std::make_unique<Sequence>();
            // A button's own single tap wins over a single-tap recognizer of
            // a view around it, as on the phone: a tap on a player's play
            // button plays, it does not only show the player's bar.
            const View* button = nullptr;
            for (View* v = hit; v && !button; v = v->superview())
                if (auto* b = dynamic_cast<Button*>(v); b && b->isEnabled())
                    button = b;
            for (View* v = hit; v; v = v->superview()) {
                // True just for views strictly outside the button; isDescendantOf also accepts the
                // view itself, hence the v != button test.
                const bool aroundButton = button && v != button && button->isDescendantOf(v);
                for (auto& g : v->gestureRecognizers()) {
                    if (!g->isEnabled())
                        continue;
                    if (aroundButton) {
                        // Recognizers for double taps, several fingers or other gestures still
                        // take part around a button.
                        auto* tap = dynamic_cast<TapGestureRecognizer*>(g.get());
                        if (tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1)
                            continue;
                    }
                    auto d = g->delegate();
                    if (d && !d->shouldReceiveTouch(*g, *touch))
                        continue;
                    // settle leaves recognizers in their last state and deliver skips finished
                    // ones, so each is reset before it joins.
                    g->reset();
                    sequence_->recognizers.push_back(g);
                }
            }
        }
    }
    // Sent after the loop so that fingers landing together arrive in one call, with all of them in
    // the event.
    if (!began.empty())
        deliver(began, TouchPhase::Began);
    return ids;
}

void TouchDispatcher::touchMove(int id, Point point)
{
    touchesMove({ id }, { point });
}

void TouchDispatcher::touchesMove(const std::vector<int>& ids, const std::vector<Point>& points)
{
    TouchList moved;
    double t = now();
    // Ids and points pair up by index; the longer list's surplus is ignored.
    for (std::size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        auto it = active_.find(ids[i]);
        if (it == active_.end())
            continue;
        auto& touch = it->second;
        touch->previousWindowLocation = touch->windowLocation;
        touch->windowLocation = points[i];
        touch->timestamp = t;
        touch->phase = TouchPhase::Moved;
        moved.push_back(touch);
    }
    if (!moved.empty())
        deliver(moved, TouchPhase::Moved);
}

void TouchDispatcher::touchUp(int id, Point point)
{
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    // touchesUp takes no points, so a lift at a new place is first reported as a move there.
    if (!(it->second->windowLocation == point))
        touchMove(id, point);
    touchesUp({ id });
}

void TouchDispatcher::touchesUp(const std::vector<int>& ids)
{
    TouchList ended;
    double t = now();
    for (int id : ids) {
        auto it = active_.find(id);
        if (it == active_.end())
            continue;
        // A copy of the pointer, as the erase below destroys the map's own.
        auto touch = it->second;
        touch->phase = TouchPhase::Ended;
        touch->previousWindowLocation = touch->windowLocation;
        touch->timestamp = t;
        ended.push_back(touch);
        // Erased before delivery, so the event's allTouches holds just the fingers still down.
        active_.erase(it);
        lastTapTime_ = t;
        lastTapPoint_ = touch->windowLocation;
        lastTapCount_ = touch->tapCount;
    }
    if (ended.empty())
        return;
    // Must come before settle, which gives up the sequence that deliver reads.
    deliver(ended, TouchPhase::Ended);
    settle();
}

void TouchDispatcher::touchCancel(int id)
{
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    // A cancel, unlike a lift, leaves the remembered tap time, place and count alone.
    auto touch = it->second;
    touch->phase = TouchPhase::Cancelled;
    active_.erase(it);
    deliver({ touch }, TouchPhase::Cancelled);
    settle();
}

void TouchDispatcher::settle()
{
    if (!active_.empty() || !sequence_)
        return;
    // Moved out first, so a touch-down made from a recognizer's callback opens a sequence of its
    // own.
    auto seq = std::move(sequence_);
    for (auto& g : seq->recognizers) {
        if (g->state() == GestureState::Began || g->state() == GestureState::Changed)
            g->touchesCancelled({}, Event {});
        // A recognizer still waiting for more taps keeps its state until the next touch-down.
    }
}

void TouchDispatcher::deliver(const TouchList& touches, TouchPhase phase)
{
    if (!sequence_)
        return;
    auto seq = sequence_.get();
    Event event { now(), {} };
    for (auto& [id, t] : active_)
        event.allTouches.push_back(t);

    // Recognizers first.
    auto recognizers = seq->recognizers;
    for (auto& g : recognizers) {
        GestureState before = g->state();
        // Finished recognizers hear nothing more until a touch-down resets them.
        if (before == GestureState::Failed || before == GestureState::Cancelled || before == GestureState::Ended)
            continue;
        send(*g, phase, touches, event);
        // Comparing with the state before the call catches the one delivery in which the gesture
        // was recognized.
        if (before == GestureState::Possible && g->hasRecognized()) {
            // The winner fails the others unless the delegates allow both.
            for (auto& other : recognizers) {
                if (other == g || other->state() != GestureState::Possible)
                    continue;
                auto d1 = g->delegate();
                auto d2 = other->delegate();
                // One delegate's consent is enough; with no delegate the answer is no.
                bool both = (d1 && d1->shouldRecognizeSimultaneously(*g, *other))
                    || (d2 && d2->shouldRecognizeSimultaneously(*other, *g));
                if (!both)
                    other->fail();
            }
            if (g->cancelsTouchesInView() && !seq->viewCancelled) {
                seq->viewCancelled = true;
                TouchList all = event.allTouches;
                // A finger being lifted has already left active_, so it is added here. For a tap
                // recognized at lift, the view thus gets touchesCancelled instead of touchesEnded.
                for (auto& t : touches) {
                    if (std::find(all.begin(), all.end(), t) == all.end())
                        all.push_back(t);
                }
                std::map<View*, TouchList> byView;
                std::vector<std::shared_ptr<View>> keep;
                for (auto& t : all) {
                    if (auto v = t->view.lock()) {
                        byView[v.get()].push_back(t);
                        keep.push_back(v);
                    }
                }
                for (auto& [v, list] : byView)
                    v->touchesCancelled(list, event);
            }
        }
    }
    if (!sequence_ || seq->viewCancelled)
        return;

    // Then the views, grouped by the view each touch began in.
    std::map<View*, TouchList> byView;
    // Holds the views while handlers run, since the map's keys are raw pointers.
    std::vector<std::shared_ptr<View>> keep;
    for (auto& t : touches) {
        if (auto v = t->view.lock()) {
            byView[v.get()].push_back(t);
            keep.push_back(v);
        }
    }
    for (auto& [v, list] : byView) {
        send(*v, phase, list, event);
    }
}

} // namespace ui
