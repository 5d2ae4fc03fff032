/*
 * Turns touches into control events and runs the actions registered for them. A touch goes through
 * touchesBegan, touchesMoved and then touchesEnded or touchesCancelled; each updates the highlight
 * and tracking state before it sends its events through sendActionsForControlEvents. Subclasses
 * follow the finger by overriding the tracking hooks, which sit beside the events and do not hold
 * them back. While disabled, the control leaves touches to View.
 */
#include "Control.h"

#include <algorithm>

namespace ui {

namespace {

// How far a finger may stray beyond each edge and still count as inside.
constexpr double kTrackingSlack = 70;

} // namespace

Control::Control() = default;

Control::Control(const Rect& frame)
    : View(frame)
{
}

Control::TargetId Control::addTarget(unsigned events, Action action)
{
    TargetId id = nextTarget_++;
    targets_.push_back({ id, events, std::move(action) });
    return id;
}

Control::TargetId Control::addTarget(unsigned events, std::function<void()> action)
{
    // Wrapped so that both overloads share one target list; an empty function is stored and does
    // nothing.
    return addTarget(events, [action = std::move(action)](Control&, unsigned) {
        if (action)
            action();
    });
}

void Control::removeTarget(TargetId id)
{
    std::erase_if(targets_, [&](const Target& t) { return t.id == id; });
}

void Control::removeAllTargets()
{
    targets_.clear();
}

std::size_t Control::targetCount(unsigned events) const
{
    return std::size_t(
        std::count_if(targets_.begin(), targets_.end(), [&](auto& t) { return (t.events & events) != 0; }));
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // Actions may remove targets or the control itself; run from a copy.
    auto keep = weak_from_this().lock();
    // Because of the copy, a target removed by an earlier action still runs in this round, and one
    // added waits for the next.
    auto targets = targets_;
    // Bits go out lowest first, and within a bit the actions run in the order they were added. An
    // action registered for two of the sent bits runs twice, with one bit each time. Shifting out
    // the top bit leaves 0 and ends the loop.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if (!(events & bit))
            continue;
        for (auto& t : targets) {
            if ((t.events & bit) && t.action)
                t.action(*this, bit);
        }
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Once disabled, the control no longer handles the end of the touch, which would have cleared
    // the highlight.
    if (!enabled)
        highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

// The flags combine, so a selected control under a finger reports both bits.
unsigned Control::state() const
{
    unsigned s = ControlState::Normal;
    if (highlighted_)
        s |= ControlState::Highlighted;
    if (!enabled_)
        s |= ControlState::Disabled;
    if (selected_)
        s |= ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    vAlign_ = a;
    setNeedsLayout();
}

bool Control::isInsideTrackingArea(const Touch& touch) const
{
    // Negative insets grow the bounds: a control of 100 by 40 tracks over 240 by 180.
    return bounds().insetBy(-kTrackingSlack, -kTrackingSlack).contains(touch.locationIn(this));
}

// Returning false means no further tracking hooks for this touch; its events are still sent.
bool Control::beginTracking(const Touch&)
{
    return true;
}

bool Control::continueTracking(const Touch&)
{
    return true;
}

void Control::endTracking(const Touch&)
{
}

void Control::cancelTracking()
{
}

void Control::touchesBegan(const TouchList& touches, const Event& event)
{
    if (!enabled_ || touches.empty()) {
        View::touchesBegan(touches, event);
        return;
    }
    // A hook or action may drop the last other owner, and members are still used after those
    // calls.
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    touchInside_ = true;
    tracking_ = beginTracking(t);
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown | (t.tapCount > 1 ? ControlEvent::TouchDownRepeat : 0u));
}

void Control::touchesMoved(const TouchList& touches, const Event& event)
{
    if (!enabled_ || touches.empty()) {
        View::touchesMoved(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    bool inside = isInsideTrackingArea(t);
    if (tracking_)
        tracking_ = continueTracking(t);
    unsigned events = inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Enter or Exit joins the drag event only on the move that crosses the edge, so the old
    // touchInside_ must be compared before it is overwritten.
    if (inside != touchInside_)
        events |= inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchList& touches, const Event& event)
{
    if (!enabled_ || touches.empty()) {
        View::touchesEnded(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    bool inside = isInsideTrackingArea(t);
    if (tracking_)
        endTracking(t);
    // Tracking and highlight are reset before the actions run, so an action sees the control at
    // rest.
    tracking_ = false;
    touchInside_ = inside;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const TouchList& touches, const Event& event)
{
    // Needs no touch, so an empty list still cancels.
    if (!enabled_) {
        View::touchesCancelled(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    if (tracking_)
        cancelTracking();
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

} // namespace ui
