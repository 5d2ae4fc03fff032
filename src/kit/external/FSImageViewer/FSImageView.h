#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class FSImage;
class FSImageScrollView;
class RotateGesture;

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
} // namespace ui

// One page of the photo viewer: gets its item's picture from memory, a local
// file or the network, fits it into the page, zooms it (pinch or double tap),
// turns it with two fingers (it springs back upright) and saves it to the
// photo album. Single taps and finished loads go to the viewer as notifications.
class FSImageView : public ui::View, public ui::ScrollViewDelegate {
public:
    // Local files from this size on are read in the background.
    static constexpr std::uintmax_t kBackgroundReadSize = 1048576;

    explicit FSImageView(const ui::Rect& frame = {});
    ~FSImageView() override;
    static std::shared_ptr<FSImageView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "FSImageView"; }

    const std::shared_ptr<FSImage>& image() const { return image_; }
    // Shows another item; the same item again, or none, changes nothing.
    void setImage(const std::shared_ptr<FSImage>& image);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<FSImageScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
    bool loading() const { return loading_; }

    // Marks the page for another slot of the viewer.
    void prepareForReuse();
    void changeBackgroundColor(const ui::Color& color);
    // After the device turned: a zoomed picture stays centred, else the area is fitted again.
    void rotateToOrientation();
    // Zooms back to the fitted picture (0.3 s).
    void killScrollViewZoom();
    void saveImage();

    void layoutSubviews() override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

    // The zoom area's delegate.
    ui::View* viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

private:
    void setup();
    // Shows what arrived after `setImage` returned, when it is still for `item`.
    void handleLoaded(const std::shared_ptr<FSImage>& item, ui::ImagePtr picture);
    void handleFailed(const std::shared_ptr<FSImage>& item);
    void loadLocalFile(const std::string& path);
    void loadNetworkImage(const std::string& url);
    void setupImageViewWithImage(ui::ImagePtr picture);
    void layoutScrollViewAnimated(bool animated);
    ui::Rect fittedAreaFrame() const;
    void centreZoomedArea();
    void postDidFinishLoading(bool failed);
    void rotationChanged();
    void scheduleOutsideTap();

    std::shared_ptr<FSImage> image_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<FSImageScrollView> scrollView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<RotateGesture> rotateGesture_;
    bool loading_ = false;
    double beginRadians_ = 0;
    std::uint64_t pendingTap_ = 0;
};
