#pragma once

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

// Picture operations of the cameras and croppers: crop a rectangle, resize to
// a box, turn by degrees and redraw upright. Each draws into a canvas of its
// own, so they run on any thread. A null picture in gives a null picture out.
namespace UIImageResize {

enum class InterpolationQuality { Default, None, Low, Medium, High };

// The rectangle cut out of the stored bitmap (pixels, neither scale nor
// orientation applied), as a picture of scale 1, upright.
ui::ImagePtr croppedImage(const ui::ImagePtr& image, ui::Rect bounds);
// Scaled to fill (aspect fill) or fit (any other mode) the box.
ui::ImagePtr resizedImageWithContentMode(
    const ui::ImagePtr& image, ui::ContentMode contentMode, ui::Size bounds, InterpolationQuality quality);
// Drawn upright into the integral rectangle of `newSize`, scale 1, opaque.
ui::ImagePtr resizedImage(const ui::ImagePtr& image, ui::Size newSize, InterpolationQuality quality);
ui::ImagePtr resizedImage(const ui::ImagePtr& image, ui::Size newSize, const ui::AffineTransform& transform,
    bool drawTransposed, InterpolationQuality quality);
// The transform that turns a bitmap of the picture's orientation upright in `newSize`.
ui::AffineTransform transformForOrientation(const ui::ImagePtr& image, ui::Size newSize);
// Turned about its centre (positive degrees clockwise) into the bounding box of the turn.
ui::ImagePtr rotatedByDegrees(const ui::ImagePtr& image, double degrees);
// The picture redrawn upright at its displayed size; an upright one is returned as it is.
ui::ImagePtr fixOrientation(const ui::ImagePtr& image);

} // namespace UIImageResize
