#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The home page pictures (folder "index/"). Each accessor is null when its picture is missing.
class ImageIndex {
public:
    static ui::ImagePtr homepage_default_dvatar() { return picture("homepage_default_dvatar"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("index/", name); }
};
