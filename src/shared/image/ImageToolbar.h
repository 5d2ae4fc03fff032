#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The keyboard toolbar pictures: done, next and previous (folder "toolbar/"). Each accessor is null when its picture is
// missing.
class ImageToolbar {
public:
    static ui::ImagePtr bar_icon_done() { return picture("bar_icon_done"); }
    static ui::ImagePtr bar_icon_done_disabled() { return picture("bar_icon_done_disabled"); }
    static ui::ImagePtr bar_icon_next() { return picture("bar_icon_next"); }
    static ui::ImagePtr bar_icon_next_disabled() { return picture("bar_icon_next_disabled"); }
    static ui::ImagePtr bar_icon_prev() { return picture("bar_icon_prev"); }
    static ui::ImagePtr bar_icon_prev_disabled() { return picture("bar_icon_prev_disabled"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("toolbar/", name); }
};
