#pragma once

#include "View.h"

#include <functional>
#include <vector>

namespace ui {

// Events a control sends to its targets (bit values as on the phone).
namespace ControlEvent {
enum : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};
}

// Control states; combinations such as Selected | Highlighted are states of their own.
namespace ControlState {
enum : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into events for its targets: touch down, up
// inside or outside (70 points of slack around the bounds, as on the phone),
// drag enter and exit, cancel, and the value and editing events of subclasses.
class Control : public View {
public:
    using Action = std::function<void(Control& sender, unsigned event)>;
    using TargetId = int;

    Control();
    explicit Control(const Rect& frame);
    std::string className() const override { return "Control"; }

    // Calls `action` for every event in `events`; returns an id for removal.
    TargetId addTarget(unsigned events, Action action);
    // Convenience for actions that do not look at the sender.
    TargetId addTarget(unsigned events, std::function<void()> action);
    void removeTarget(TargetId id);
    void removeAllTargets();
    // Number of actions registered for any of `events`.
    std::size_t targetCount(unsigned events) const;
    // Runs every action registered for an event in `events`, in the order added.
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The ControlState bits in force.
    unsigned state() const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

protected:
    // Tracking hooks; returning false from begin or continue stops tracking.
    virtual bool beginTracking(const Touch& touch);
    virtual bool continueTracking(const Touch& touch);
    virtual void endTracking(const Touch& touch);
    virtual void cancelTracking();
    // Called after enabled, selected or highlighted change.
    virtual void stateDidChange() { }

private:
    struct Target {
        TargetId id;
        unsigned events;
        Action action;
    };
    bool isInsideTrackingArea(const Touch& touch) const;

    std::vector<Target> targets_;
    TargetId nextTarget_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

} // namespace ui
