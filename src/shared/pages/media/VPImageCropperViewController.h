#pragma once

#include "VPImageCropperDelegate.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class View;
} // namespace ui

// The single-photo cropper: a fixed window of a height-to-width rate over a
// photo that the user zooms with two fingers and moves with one; "OK" hands
// the part under the window to the delegate, "Cancel" gives up. The photo can
// never be smaller than the window, so every crop is filled.
class VPImageCropperViewController : public ui::ViewController {
public:
    // A cropper whose window is screen-wide and `rate` times as high, centred.
    static std::shared_ptr<VPImageCropperViewController> cropImage(ui::ImagePtr image, double rate);
    static double limitRatioFor(const ui::Image& image);
    VPImageCropperViewController(ui::ImagePtr image, ui::Rect cropFrame, double limitScaleRatio);
    std::string className() const override { return "VPImageCropperViewController"; }

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    void setDelegate(std::weak_ptr<VPImageCropperDelegate> delegate) { delegate_ = std::move(delegate); }

    const ui::ImagePtr& originalImage() const { return originalImage_; }
    const ui::ImagePtr& editedImage() const { return editedImage_; }
    double limitRatio() const { return limitRatio_; }
    ui::Rect cropFrame() const { return cropFrame_; }
    ui::Rect oldFrame() const { return oldFrame_; }
    ui::Rect largeFrame() const { return largeFrame_; }
    ui::Rect latestFrame() const { return latestFrame_; }
    const std::shared_ptr<ui::ImageView>& showImgView() const { return showImgView_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    // The part of the photo under the window (upright), in picture points.
    ui::ImagePtr getSubImage();
    ui::Rect cropRectInPicture() const;
    // The frame moved back so the photo covers the window on every side.
    ui::Rect handleBorderOverflow(ui::Rect frame) const;

    // What the gestures do, for the recognizers and for tests.
    void pinchBy(double scale);
    void pinchEnded();
    void panBy(ui::Point translation);
    void panEnded();

    bool shouldAutorotate() const { return false; }

protected:
    void viewDidLoad() override;

private:
    void initView();
    void initControlBtn();
    void confirm();
    void cancel();
    void settle(ui::Rect frame);

    long tag_ = 0;
    std::weak_ptr<VPImageCropperDelegate> delegate_;
    ui::ImagePtr originalImage_;
    ui::ImagePtr editedImage_;
    std::shared_ptr<ui::ImageView> showImgView_;
    std::shared_ptr<ui::View> overlayView_;
    std::shared_ptr<ui::View> ratioView_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    double limitRatio_ = 1;
    ui::Rect cropFrame_;
    ui::Rect oldFrame_;
    ui::Rect largeFrame_;
    ui::Rect latestFrame_;
};
