#include "UIImage+Resize.h"

#include "platform/os/LargeBuffer.h"
#include "platform/ui/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace UIImageResize {

namespace {

using Orientation = ui::Image::Orientation;

bool isQuarterTurned(Orientation o)
{
    return o == Orientation::Left || o == Orientation::Right || o == Orientation::LeftMirrored
        || o == Orientation::RightMirrored;
}

ui::Size displayedSize(const ui::Image& image)
{
    ui::Size s = image.size();
    return isQuarterTurned(image.orientation()) ? ui::Size { s.height, s.width } : s;
}

// The integral rectangle of a size: whole pixels, rounded outward.
ui::Size integral(ui::Size size)
{
    return { std::ceil(size.width - 1e-9), std::ceil(size.height - 1e-9) };
}

} // namespace

ui::ImagePtr croppedImage(const ui::ImagePtr& image, ui::Rect bounds)
{
    if (!image)
        return nullptr;
    auto stored = image->withScale(1)->withOrientation(Orientation::Up);
    return stored->cropped(bounds);
}

ui::ImagePtr resizedImageWithContentMode(
    const ui::ImagePtr& image, ui::ContentMode contentMode, ui::Size bounds, InterpolationQuality quality)
{
    if (!image)
        return nullptr;
    ui::Size size = image->size();
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    double horizontal = bounds.width / size.width;
    double vertical = bounds.height / size.height;
    double ratio = contentMode == ui::ContentMode::ScaleAspectFill ? std::max(horizontal, vertical)
                                                                   : std::min(horizontal, vertical);
    return resizedImage(image, { size.width * ratio, size.height * ratio }, quality);
}

ui::ImagePtr resizedImage(const ui::ImagePtr& image, ui::Size newSize, InterpolationQuality quality)
{
    if (!image)
        return nullptr;
    return resizedImage(
        image, newSize, transformForOrientation(image, newSize), isQuarterTurned(image->orientation()), quality);
}

ui::ImagePtr resizedImage(
    const ui::ImagePtr& image, ui::Size newSize, const ui::AffineTransform&, bool, InterpolationQuality)
{
    if (!image)
        return nullptr;
    // The canvas turns the bitmap by its orientation as it draws, which is
    // what the orientation transform and the transposed drawing do together.
    ui::Size size = integral(newSize);
    auto canvas = ui::ImageCanvas::create(size, 1, true);
    if (!canvas)
        return nullptr;
    canvas->drawImage(*image, { 0, 0, size.width, size.height });
    return canvas->takeImage();
}

ui::AffineTransform transformForOrientation(const ui::ImagePtr& image, ui::Size newSize)
{
    auto t = ui::AffineTransform::identity();
    if (!image)
        return t;
    const double w = newSize.width, h = newSize.height;
    switch (image->orientation()) {
    case Orientation::Down:
    case Orientation::DownMirrored:
        t = t.translated(w, h).rotated(std::numbers::pi);
        break;
    case Orientation::Left:
    case Orientation::LeftMirrored:
        t = t.translated(w, 0).rotated(std::numbers::pi / 2);
        break;
    case Orientation::Right:
    case Orientation::RightMirrored:
        t = t.translated(0, h).rotated(-std::numbers::pi / 2);
        break;
    default:
        break;
    }
    switch (image->orientation()) {
    case Orientation::UpMirrored:
    case Orientation::DownMirrored:
        t = t.translated(w, 0).scaled(-1, 1);
        break;
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
        t = t.translated(h, 0).scaled(-1, 1);
        break;
    default:
        break;
    }
    return t;
}

ui::ImagePtr rotatedByDegrees(const ui::ImagePtr& image, double degrees)
{
    if (!image)
        return nullptr;
    const double angle = degrees * std::numbers::pi / 180;
    auto stored = image->withScale(1)->withOrientation(Orientation::Up);
    const ui::Size size = stored->size();
    const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    // Whole pixels: a quarter turn must not grow by a rounding error.
    ui::Size box { std::round((size.width * c + size.height * s) * 1e6) / 1e6,
        std::round((size.width * s + size.height * c) * 1e6) / 1e6 };
    auto canvas = ui::ImageCanvas::create(integral(box), 1, false);
    if (!canvas)
        return nullptr;
    canvas->concat(
        ui::AffineTransform::rotation(angle).concat(ui::AffineTransform::translation(box.width / 2, box.height / 2)));
    canvas->drawImage(*stored, { -size.width / 2, -size.height / 2, size.width, size.height });
    return canvas->takeImage();
}

namespace {

// A quarter or half turn of an unscaled picture is a plain move of its
// pixels: far quicker than drawing a 12-megapixel photo turned.
ui::ImagePtr turnedPixels(const ui::Image& image)
{
    const int w = image.pixelWidth(), h = image.pixelHeight();
    const auto& src = image.pixels();
    std::vector<std::uint32_t> dst = os::largeBuffer(src.size());
    // A quarter turn walks the source in square tiles, so the rows it writes
    // stay in the cache instead of missing on every pixel of a camera still.
    constexpr int kTile = 64;
    const auto quarterTurn = [&](auto place) {
        for (int ty = 0; ty < h; ty += kTile)
            for (int tx = 0; tx < w; tx += kTile) {
                const int yEnd = std::min(h, ty + kTile), xEnd = std::min(w, tx + kTile);
                for (int y = ty; y < yEnd; ++y) {
                    const std::uint32_t* row = src.data() + std::size_t(y) * w;
                    for (int x = tx; x < xEnd; ++x)
                        dst[place(x, y)] = row[x];
                }
            }
    };
    switch (image.orientation()) {
    case Orientation::Down:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dst[std::size_t(h - 1 - y) * w + (w - 1 - x)] = src[std::size_t(y) * w + x];
        return ui::Image::create(w, h, image.scale(), std::move(dst));
    case Orientation::Right:
        // Shown turned a quarter clockwise: stored row y becomes column h - 1 - y.
        quarterTurn([h](int x, int y) { return std::size_t(x) * h + std::size_t(h - 1 - y); });
        return ui::Image::create(h, w, image.scale(), std::move(dst));
    case Orientation::Left:
        quarterTurn([w, h](int x, int y) { return std::size_t(w - 1 - x) * h + std::size_t(y); });
        return ui::Image::create(h, w, image.scale(), std::move(dst));
    default:
        return nullptr;
    }
}

} // namespace

ui::ImagePtr fixOrientation(const ui::ImagePtr& image)
{
    if (!image || image->orientation() == Orientation::Up)
        return image;
    if (!image->isAnimated() && !image->isResizable())
        if (auto turned = turnedPixels(*image))
            return turned;
    ui::Size size = displayedSize(*image);
    auto canvas = ui::ImageCanvas::create(size, image->scale(), !image->hasAlpha());
    if (!canvas)
        return image;
    canvas->drawImage(*image, { 0, 0, size.width, size.height });
    return canvas->takeImage();
}

} // namespace UIImageResize
