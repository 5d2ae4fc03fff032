#pragma once

#include "Geometry.h"

namespace ui {

// The phone's screen and the fixed heights of its bars, in points. The
// desktop window has the same size (scale 2, portrait).
class Screen {
public:
    static constexpr double kWidth = 375;
    static constexpr double kHeight = 667;
    static constexpr double kScale = 2;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kNavigationBarHeight = 44;
    static constexpr double kTabBarHeight = 50;
    static constexpr double kKeyboardHeight = 216;

    static Rect bounds() { return { 0, 0, kWidth, kHeight }; }
    static double scale() { return kScale; }
};

} // namespace ui
