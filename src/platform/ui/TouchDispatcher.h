#pragma once

#include "Geometry.h"
#include "Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

// Delivers touches to a view tree as the phone does: hit testing at touch-down,
// the touch's gesture recognizers (those of the hit view and its ancestors)
// first, then the view unless a recognizer took the touches. Points are in the
// root view's coordinates. The desktop window and the test driver use it.
class TouchDispatcher {
public:
    explicit TouchDispatcher(std::shared_ptr<View> root);
    ~TouchDispatcher();

    void setRoot(std::shared_ptr<View> root) { root_ = std::move(root); }
    std::shared_ptr<View> root() const { return root_.lock(); }

    // Starts a touch; returns its id (or -1 when nothing was hit). `shift`
    // says the desktop's Shift key is held (the mouse's click extends).
    int touchDown(Point point, bool shift = false);
    void touchMove(int id, Point point);
    void touchUp(int id, Point point);
    void touchCancel(int id);
    // Starts several touches at once (pinch, rotation).
    std::vector<int> touchesDown(const std::vector<Point>& points);
    void touchesMove(const std::vector<int>& ids, const std::vector<Point>& points);
    void touchesUp(const std::vector<int>& ids);

    // The view hit by the last touch-down (nullptr when none).
    std::shared_ptr<View> lastHitView() const { return lastHit_.lock(); }
    bool isTracking() const { return !active_.empty(); }

private:
    struct Sequence;
    void deliver(const TouchList& touches, TouchPhase phase);
    void settle();
    double now() const;

    std::weak_ptr<View> root_;
    std::weak_ptr<View> lastHit_;
    std::map<int, std::shared_ptr<Touch>> active_;
    std::unique_ptr<Sequence> sequence_;
    int nextId_ = 1;
    // Taps in quick succession at one place count up (double taps).
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int lastTapCount_ = 0;
    bool shift_ = false;
};

} // namespace ui
