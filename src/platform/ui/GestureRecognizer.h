#pragma once

#include "Geometry.h"
#include "Touch.h"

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
    // Moves to `state`, asking the delegate before leaving Possible; runs the actions.
    void setState(GestureState state);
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

private:
    int taps_ = 1;
    int touchesRequired_ = 1;
    int maxTouches_ = 0;
};

} // namespace ui
