#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"

#include <cstddef>
#include <optional>
#include <string>

// The kit's picture helpers: packaged pictures looked up through the skin
// folders, one-colour pictures, photos prepared for upload, and the scaling,
// stretching and cropping used by cells and loaders. Every operation draws
// only into canvases of its own, so the crops may run on loader threads.
// A null picture in gives a null picture out.
namespace UIImageORV {

// Upload photos are JPEG at this quality; the size cap depends on the network.
inline constexpr double kPostImageQuality = 0.85;
inline constexpr float kPostImageMaxBytesWifi = 1.8f * 1048576;
inline constexpr float kPostImageMaxBytesMobile = 0.6f * 1048576;
inline constexpr double kGoldenRatio = 1.618;
// A picture whose width/height is this close to the asked ratio is left as it is.
inline constexpr double kRatioTolerance = 0.05;

enum class CropMode { Circle = 0, Square = 1, Rectangle = 2 };

// The packaged picture `name` (path under the package, with extension), looked
// for under its own path, then in "NativeSkin/", "NativeSkin/Common/",
// "SharedSkin/" and "SharedSkin/Common/". Null, with a log line, when none holds it.
ui::ImagePtr imageResource(const std::string& name);

// A 1 x 1 picture of the colour; null for no colour.
ui::ImagePtr fromColor(const std::optional<ui::Color>& color);
// fromColor of the colour text; black for an unreadable text, null for no text.
ui::ImagePtr fromHexColor(const std::optional<std::string>& text);

// The JPEG bytes of every picture upload (empty when it cannot be encoded).
std::string postImageData(const ui::ImagePtr& image);
// The picture scaled down so that its JPEG fits the current network's cap,
// else the picture itself: both sides divided by the square root of how far
// the full-size JPEG's length lies over the cap (not measured again).
ui::ImagePtr croppedNetworkPostImage(const ui::ImagePtr& image);

// The picture itself when both sides are below `maximum`, else a copy scaled
// so that neither side exceeds it.
ui::ImagePtr imageScaleToMaxHeightAndWidth(const ui::ImagePtr& image, double maximum);
// A picture of exactly `size` (scale 1) covered by this one, centred and cropped.
ui::ImagePtr imageByScalingAndCroppingForSize(const ui::ImagePtr& image, ui::Size size);

// A stretchable picture with these cap insets.
ui::ImagePtr resizableImageWithInsetOfLeft(const ui::ImagePtr& image, int left, int top, int right, int bottom);
// Stretches only the one point at (leftCapWidth, topCapHeight).
ui::ImagePtr customStretchableImageWithLeftCapWidth(const ui::ImagePtr& image, int leftCapWidth, int topCapHeight);

ui::ImagePtr croppedMaxInnerCircle(const ui::ImagePtr& image);
ui::ImagePtr croppedMaxInnerSquare(const ui::ImagePtr& image);
ui::ImagePtr croppedMaxInnerRectangleWithRatio(const ui::ImagePtr& image, double ratio);
ui::ImagePtr croppedMaxInnerRectangleWithGlodenRatio(const ui::ImagePtr& image);
// The general crop: cuts `cropRect` (points, upright) out of the picture and,
// for a circle or a rotation, draws it into an opaque canvas the size of the
// mask bounds divided by `zoomScale`, clipped to the mask when `applyMask`.
ui::ImagePtr croppedWithModeMode(const ui::ImagePtr& image, CropMode mode, ui::Rect cropRect, double rotationAngle,
    double zoomScale, const ui::Path& maskPath, bool applyMaskToCroppedImage);

// The arithmetic behind the operations above, for callers that lay out
// pictures before they are drawn.

// The picture's size as shown: width and height swap for quarter-turned pictures.
ui::Size displaySize(const ui::Image& image);
// Where a picture of `image` size is drawn to cover `target`.
ui::Rect coverRect(ui::Size image, ui::Size target);
// The size that fits inside `maximum` on both sides, aspect kept, or nullopt
// when both sides are already below it.
std::optional<ui::Size> boundedSize(ui::Size size, double maximum);
// The factor both sides are divided by for an upload of `jpegBytes`, or
// nullopt when it fits the cap.
std::optional<float> postImageShrinkFactor(std::size_t jpegBytes, bool wifi);
// The largest centred square.
ui::Rect maxInnerSquare(ui::Size size);
// The largest centred rectangle of `ratio` (width / height), or nullopt when
// the picture is kept as it is.
std::optional<ui::Rect> maxInnerRectangle(ui::Size size, double ratio);
// An upright crop rectangle in the stored bitmap's own orientation.
ui::Rect storedCropRect(ui::Rect rect, ui::Size size, ui::Image::Orientation orientation);
// The cap insets that leave only the point at (left, top) to stretch.
ui::EdgeInsets singlePointCaps(ui::Size size, int leftCapWidth, int topCapHeight);

} // namespace UIImageORV
