#pragma once

#include "platform/ui/GestureRecognizer.h"

// The two-finger turn of a viewer page. Once it has begun it cancels the
// touches of the views below it, so a turn never ends as a tap.
class RotateGesture : public ui::RotationGestureRecognizer {
public:
    using ui::RotationGestureRecognizer::RotationGestureRecognizer;
};
