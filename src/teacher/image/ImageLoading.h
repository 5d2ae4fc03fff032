#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The loading view pictures: retry button and progress frames (folder "loading/"). Each accessor is null when its
// picture is missing.
class ImageLoading {
public:
    static ui::ImagePtr loading_button_default() { return picture("loading_button_default"); }
    static ui::ImagePtr loading_button_touch() { return picture("loading_button_touch"); }
    static ui::ImagePtr loading_p1() { return picture("loading_p1"); }
    static ui::ImagePtr loading_p2() { return picture("loading_p2"); }
    static ui::ImagePtr loading_p3() { return picture("loading_p3"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("loading/", name); }
};
