#pragma once

#include "Geometry.h"
#include "Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Optional hooks of a recognizer's delegate; the defaults allow everything.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Refusing a touch hides the whole touch sequence from the recognizer.
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

// Turns touches on a view into a gesture. Discrete gestures (tap, swipe) end
// at once; continuous ones (long press, pan, pinch, rotation) begin, change and
// end. When one is recognized and `cancelsTouchesInView`, the view's own
// touches are cancelled and the other recognizers fail.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    void addTarget(Action action);
    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    virtual bool isContinuous() const { return false; }

    // The centroid of the current touches in `view`'s coordinates.
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Driven by the touch dispatcher.
    virtual void touchesBegan(const TouchList& touches, const Event& event);
    virtual void touchesMoved(const TouchList& touches, const Event& event);
    virtual void touchesEnded(const TouchList& touches, const Event& event);
    virtual void touchesCancelled(const TouchList& touches, const Event& event);
    // Back to Possible once a sequence ends.
    virtual void reset();
    // Fails a recognizer still waiting (another one won).
    void fail();
    void setView(View* view) { view_ = view; }
    // True once the gesture has begun or ended from Possible.
    bool hasRecognized() const;

protected:
    // Moves to `state`, asking `canBegin` and the delegate before leaving Possible; runs the actions.
    void setState(GestureState state);
    // A subclass's own veto before the gesture begins (a scroll view that cannot move that way).
    virtual bool canBegin() { return true; }
    const TouchList& touches() const { return touches_; }

private:
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    TouchList touches_;
};

// A tap of `numberOfTapsRequired` taps that does not move more than 10 points.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int taps) { taps_ = taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n; }

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    int taps_ = 1;
    int touchesRequired_ = 1;
    int maxTouches_ = 0;
};

// A press held for `minimumPressDuration` without moving more than
// `allowableMovement`; continues while the finger moves, ends on lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    bool isContinuous() const override { return true; }
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    std::uint64_t timer_ = 0;
};

// A drag: begins after 10 points of movement; reports translation and velocity.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    // Movement since the gesture began, in `view`'s coordinates (root for nullptr).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second of the last movement, in `view`'s coordinates.
    Point velocityInView(const View* view) const;

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    Point start_; // root coordinates
    Point current_; // root coordinates
    Point velocity_; // root points per second
    double lastTime_ = 0;
};

// Two fingers moving apart or together: `scale` is the ratio of their distances.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    double scale() const { return scale_; }
    void setScale(double scale);

    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    double startDistance_ = 0;
    double lastDistance_ = 0;
    double scale_ = 1;
    double base_ = 1;
};

// Two fingers turning: `rotation` in radians, clockwise on screen.
class RotationGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    double rotation() const { return rotation_; }
    void setRotation(double radians);

    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    double startAngle_ = 0;
    double lastAngle_ = 0;
    bool started_ = false;
    double rotation_ = 0;
    double base_ = 0;
};

// A quick stroke in one of the allowed directions (at least 30 points, mostly straight).
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
    using GestureRecognizer::GestureRecognizer;
    unsigned direction() const { return direction_; }
    void setDirection(unsigned directions) { direction_ = directions; }

    void touchesEnded(const TouchList& touches, const Event& event) override;

private:
    unsigned direction_ = Right;
};

} // namespace ui
