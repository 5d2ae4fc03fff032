#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace ui {
class View;
}

namespace qtbackend {

// A text a rendering left out instead of drawing: what it says, the colour it
// would have been drawn in (the opacity it was drawn with applied), the box
// its glyphs would have covered (points of the picture, clipped as the
// drawing was), the view that drew it (only to name it; it may be gone) and
// whether another view painted over most of it afterwards (a text under a
// sheet or a dimming layer is not what the eye reads).
struct LeftOutText {
    std::string text;
    ui::Color color;
    ui::Rect box;
    const ui::View* view = nullptr;
    bool covered = false;
};

} // namespace qtbackend
