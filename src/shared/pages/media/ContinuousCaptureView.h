#pragma once

#include "ContinuousCaptureDelegate.h"

#include "platform/ui/View.h"

#include <memory>

class CaptureSessionManager;

namespace ui {
class ActivityIndicatorView;
class Button;
} // namespace ui

// A camera for pages that take photos one after another: a square preview
// under a 36-point band, a shutter and a flash button. Every shot is saved to
// the photo album and handed to the delegate; the shutter is off until the
// shot has been handled (or the camera gave nothing). On a device without a
// camera the shutter says so ("您的设备没有拍照功能").
class ContinuousCaptureView : public ui::View {
public:
    static std::shared_ptr<ContinuousCaptureView> create(const ui::Rect& frame);
    explicit ContinuousCaptureView(const ui::Rect& frame);
    ~ContinuousCaptureView() override;
    std::string className() const override { return "ContinuousCaptureView"; }

    void setDelegate(std::weak_ptr<ContinuousCaptureDelegate> delegate) { delegate_ = std::move(delegate); }
    CaptureSessionManager& captureManager() { return *captureManager_; }
    ui::Rect previewRect() const { return previewRect_; }
    const std::shared_ptr<ui::Button>& shutterButton() const { return shutter_; }
    const std::shared_ptr<ui::Button>& flashButton() const { return flash_; }
    bool isTakingPicture() const { return spinner_ != nullptr; }

    void takePicture();

private:
    void build();
    void handle(ui::ImagePtr picture);

    std::weak_ptr<ContinuousCaptureDelegate> delegate_;
    std::unique_ptr<CaptureSessionManager> captureManager_;
    ui::Rect previewRect_;
    std::shared_ptr<ui::Button> shutter_;
    std::shared_ptr<ui::Button> flash_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    bool built_ = false;
};
