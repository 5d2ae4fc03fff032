#pragma once

#include "Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift. Locations are kept in
// root (window) coordinates; `locationIn` converts.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point windowLocation;
    Point previousWindowLocation;
    Point startWindowLocation;
    int tapCount = 1;
    // The desktop's Shift key was held at touch-down (a click that extends a selection).
    bool shift = false;
    double timestamp = 0;
    double startTimestamp = 0;
    std::weak_ptr<View> view; // the view hit at touch-down

    // The location in `view`'s coordinates (root coordinates for nullptr).
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
};

using TouchList = std::vector<std::shared_ptr<Touch>>;

// The touches of one dispatch.
struct Event {
    double timestamp = 0;
    TouchList allTouches;
};

} // namespace ui
