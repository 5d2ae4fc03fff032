#pragma once

#include "Image.h"
#include "View.h"

#include <memory>
#include <vector>

namespace os {
class Timer;
}

namespace ui {

// Shows a picture fitted by the content mode. An animated picture plays by
// itself; `animationImages` play between start and stop. Takes no touches
// unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the picture.
    explicit ImageView(ImagePtr image);
    ~ImageView() override;
    static std::shared_ptr<ImageView> create(const Rect& frame = {});
    std::string className() const override { return "ImageView"; }
    std::string debugState() const override;

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);

    // Frame animation.
    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // 0 repeats forever.
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    std::size_t currentFrameIndex() const { return frame_; }

    // The picture drawn now (animation frame, highlighted or plain).
    ImagePtr displayedImage() const;
    // Where the displayed picture lands in the bounds under the content mode.
    Rect imageRect() const;

    Size sizeThatFits(Size size) const override;
    void draw(Painter& painter, const Rect& rect) override;
    bool drawsOpaquely() const override;
    void didMoveToWindow() override;

protected:
    bool drawsBeyondBounds() const override;

private:
    const std::vector<ImagePtr>& playingFrames() const;
    void tick();

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    std::size_t frame_ = 0;
    int loopsDone_ = 0;
    std::shared_ptr<os::Timer> timer_;
};

} // namespace ui
