#pragma once

#include "platform/ui/Image.h"

class VPImageCropperViewController;

// What the single-photo cropper tells its owner; the owner dismisses it.
class VPImageCropperDelegate {
public:
    virtual ~VPImageCropperDelegate() = default;
    virtual void didFinished(VPImageCropperViewController& cropper, ui::ImagePtr editedImage) = 0;
    virtual void imageCropperDidCancel(VPImageCropperViewController& cropper) = 0;
};
