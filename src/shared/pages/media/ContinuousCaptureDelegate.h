#pragma once

#include "platform/ui/Image.h"

// The owner of a ContinuousCaptureView gets each processed shot.
class ContinuousCaptureDelegate {
public:
    virtual ~ContinuousCaptureDelegate() = default;
    virtual void didTakePicture(ui::ImagePtr picture) = 0;
};
