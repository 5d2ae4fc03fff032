#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The user profile pictures (folder "user/"). Each accessor is null when its picture is missing.
class ImageUser {
public:
    static ui::ImagePtr upload_image() { return picture("upload_image"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("user/", name); }
};
