#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The points page pictures (folder "point/"). Each accessor is null when its picture is missing.
class ImagePoint {
public:
    static ui::ImagePtr integralpage_integral_sj()
    {
        return UIImageORV::imageResource("point/integralpage_integral_sj.gif");
    }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("point/", name); }
};
