#include "ImageView.h"

#include "Painter.h"
#include "Toolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>

namespace ui {

ImageView::ImageView()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(const Rect& frame)
    : ImageView()
{
    setFrame(frame);
}

ImageView::ImageView(ImagePtr image)
    : ImageView()
{
    if (image)
        setFrame({ { 0, 0 }, image->size() });
    setImage(std::move(image));
}

ImageView::~ImageView()
{
    if (timer_)
        timer_->invalidate();
}

std::shared_ptr<ImageView> ImageView::create(const Rect& frame)
{
    return std::make_shared<ImageView>(frame);
}

std::string ImageView::debugState() const
{
    std::string s = View::debugState();
    if (ImagePtr img = displayedImage())
        s += std::string(s.empty() ? "" : " ") + "image=" + toString(img->size());
    if (animating_)
        s += " animating";
    return s;
}

namespace {

// Whether the picture, placed by `mode`, reaches beyond `bounds`: without
// clipping it is drawn over the view's edges there.
bool spills(const ImagePtr& image, ContentMode mode, Size bounds)
{
    if (!image)
        return false;
    const Size size = image->size();
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::ScaleAspectFit:
    case ContentMode::Redraw:
        return false;
    case ContentMode::ScaleAspectFill:
        return std::abs(size.width * bounds.height - size.height * bounds.width)
            > 1e-6 * (1 + size.width * bounds.height);
    default:
        return size.width > bounds.width || size.height > bounds.height;
    }
}

} // namespace

void ImageView::setImage(ImagePtr image)
{
    bool wasAnimatedImage = image_ && image_->isAnimated();
    if (!clipsToBounds()
        && (spills(image_, contentMode(), bounds().size) || spills(image, contentMode(), bounds().size)))
        Toolkit::viewChangedUntold(*this);
    image_ = std::move(image);
    setNeedsDisplay();
    if (image_ && image_->isAnimated() && animationImages_.empty())
        startAnimating();
    else if (wasAnimatedImage && animationImages_.empty())
        stopAnimating();
}

bool ImageView::drawsBeyondBounds() const
{
    return spills(displayedImage(), contentMode(), bounds().size);
}

void ImageView::setHighlightedImage(ImagePtr image)
{
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on)
{
    highlighted_ = on;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<ImagePtr> images)
{
    std::erase(images, nullptr);
    stopAnimating();
    animationImages_ = std::move(images);
}

const std::vector<ImagePtr>& ImageView::playingFrames() const
{
    if (!animationImages_.empty())
        return animationImages_;
    static const std::vector<ImagePtr> kNone;
    return image_ ? image_->frames() : kNone;
}

void ImageView::startAnimating()
{
    const auto& frames = playingFrames();
    if (frames.size() < 2 || !os::Environment::exists())
        return;
    stopAnimating();
    double duration = !animationImages_.empty() ? animationDuration_ : image_->duration();
    if (duration <= 0)
        duration = double(frames.size()) / 30.0;
    animating_ = true;
    frame_ = 0;
    loopsDone_ = 0;
    auto weak = os::weakSelf(this);
    timer_ = os::Timer::scheduledTimer(
        os::Environment::current().runLoop(), duration / double(frames.size()), true, [weak](os::Timer& t) {
            auto self = weak.lock();
            if (!self) {
                t.invalidate();
                return;
            }
            self->tick();
        });
    setNeedsDisplay();
}

void ImageView::tick()
{
    const auto& frames = playingFrames();
    if (frames.empty()) {
        stopAnimating();
        return;
    }
    frame_ = (frame_ + 1) % frames.size();
    if (frame_ == 0) {
        ++loopsDone_;
        int limit = !animationImages_.empty() ? repeatCount_ : (image_ ? image_->loopCount() : 0);
        if (limit > 0 && loopsDone_ >= limit) {
            frame_ = frames.size() - 1;
            stopAnimating();
            return;
        }
    }
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    animating_ = false;
    if (!animationImages_.empty())
        frame_ = 0;
    setNeedsDisplay();
}

ImagePtr ImageView::displayedImage() const
{
    if (animating_ || (!animationImages_.empty() && frame_ > 0)) {
        const auto& frames = playingFrames();
        if (animating_ && frame_ < frames.size())
            return frames[frame_];
    }
    if (highlighted_ && highlightedImage_)
        return highlightedImage_;
    if (image_ && image_->isAnimated() && frame_ < image_->frames().size())
        return image_->frames()[frame_];
    return image_;
}

Rect ImageView::imageRect() const
{
    Rect b = bounds();
    ImagePtr img = displayedImage();
    if (!img)
        return b;
    Size s = img->size();
    if (s.isEmpty())
        return b;
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = b.width() / s.width, sy = b.height() / s.height;
        double k = contentMode() == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = s.width * k, h = s.height * k;
        return { b.midX() - w / 2, b.midY() - h / 2, w, h };
    }
    default:
        break;
    }
    double x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
    switch (contentMode()) {
    case ContentMode::Top:
        y = b.y();
        break;
    case ContentMode::Bottom:
        y = b.maxY() - s.height;
        break;
    case ContentMode::Left:
        x = b.x();
        break;
    case ContentMode::Right:
        x = b.maxX() - s.width;
        break;
    case ContentMode::TopLeft:
        x = b.x();
        y = b.y();
        break;
    case ContentMode::TopRight:
        x = b.maxX() - s.width;
        y = b.y();
        break;
    case ContentMode::BottomLeft:
        x = b.x();
        y = b.maxY() - s.height;
        break;
    case ContentMode::BottomRight:
        x = b.maxX() - s.width;
        y = b.maxY() - s.height;
        break;
    default:
        break;
    }
    return { x, y, s.width, s.height };
}

Size ImageView::sizeThatFits(Size) const
{
    ImagePtr img = displayedImage();
    return img ? img->size() : Size { 0, 0 };
}

void ImageView::draw(Painter& painter, const Rect&)
{
    ImagePtr img = displayedImage();
    if (!img)
        return;
    painter.drawImage(*img, imageRect());
}

bool ImageView::drawsOpaquely() const
{
    ImagePtr img = displayedImage();
    return img && img->isKnownOpaque() && !img->isResizable() && img->orientation() == Image::Orientation::Up
        && imageRect().contains(bounds());
}

void ImageView::didMoveToWindow()
{
    // An animated picture plays again when shown.
    if (window() && image_ && image_->isAnimated() && animationImages_.empty() && !animating_)
        startAnimating();
}

} // namespace ui
