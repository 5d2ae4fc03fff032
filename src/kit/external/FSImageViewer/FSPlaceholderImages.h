#pragma once

#include "platform/ui/Image.h"

// Pictures the viewer draws itself.
class FSPlaceholderImages {
public:
    // 320 x 480 at the screen's scale, transparent: a grey warning triangle
    // with rounded corners and a white exclamation mark. Drawn once per environment.
    static ui::ImagePtr errorImage();
};
