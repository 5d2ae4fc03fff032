#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The growth record pictures (folder "growth/"). Each accessor is null when its picture is missing.
class ImageGrowth {
public:
    static ui::ImagePtr Growth_Record_bg() { return picture("Growth_Record_bg"); }
    static ui::ImagePtr Growth_Record_point() { return picture("Growth_Record_point"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("growth/", name); }
};
