#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

class CaptureSessionManager;
class CurrentTakePhotoView;

namespace ui {
class ActivityIndicatorView;
class Button;
} // namespace ui

// The multi-shot camera page hears its camera view through these; each is
// sent only when the page answers to it (a `false` answer means it does not).
class CurrentTakePhotoViewDelegate {
public:
    virtual ~CurrentTakePhotoViewDelegate() = default;
    virtual bool localAlbumBtn(CurrentTakePhotoView&, ui::Button&) { return false; }
    virtual bool didTakePicture(CurrentTakePhotoView&, const ui::ImagePtr&, ui::Button&) { return false; }
    virtual bool nextBtn(CurrentTakePhotoView&, ui::Button&) { return false; }
};

// The camera half of the multi-shot camera: a top bar (back, flash, switch),
// the square live picture, and album, shutter and "下一步" below it. Every
// shot is saved to the album and handed to the delegate on the main loop.
class CurrentTakePhotoView : public ui::View {
public:
    static constexpr const char* kFullTip = "照片已满15张";

    explicit CurrentTakePhotoView(const ui::Rect& frame);
    ~CurrentTakePhotoView() override;
    static std::shared_ptr<CurrentTakePhotoView> create(const ui::Rect& frame);
    std::string className() const override { return "CurrentTakePhotoView"; }

    void setDelegate(std::weak_ptr<CurrentTakePhotoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    CaptureSessionManager& captureManager() const { return *captureManager_; }
    double remainderNumber() const { return remainderNumber_; }
    void setRemainderNumber(double number) { remainderNumber_ = number; }
    bool openLamp() const { return openLamp_; }
    bool changeCamera() const { return changeCamera_; }
    // Turns the torch off and clears the flash flag (the page is leaving).
    void switchLampOff();

    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::Button>& lampBtn() const { return lampBtn_; }
    const std::shared_ptr<ui::Button>& changeCameraBtn() const { return changeCameraBtn_; }
    const std::shared_ptr<ui::View>& cameraView() const { return cameraView_; }
    const std::shared_ptr<ui::Button>& localAlbumBtn() const { return localAlbumBtn_; }
    const std::shared_ptr<ui::Button>& shootBtn() const { return shootBtn_; }
    const std::shared_ptr<ui::Button>& nextBtn() const { return nextBtn_; }
    bool isTakingPicture() const { return spinner_ != nullptr; }

    void onBack();
    void onLamp();
    void onChangeCamera();
    void onLocalAlbum();
    void onShoot();
    void onNext();

private:
    void build();
    void handle(ui::ImagePtr picture);

    std::weak_ptr<CurrentTakePhotoViewDelegate> delegate_;
    std::unique_ptr<CaptureSessionManager> captureManager_;
    double remainderNumber_ = 15;
    bool openLamp_ = false;
    bool changeCamera_ = false;
    std::shared_ptr<ui::Button> backBtn_, lampBtn_, changeCameraBtn_, localAlbumBtn_, shootBtn_, nextBtn_;
    std::shared_ptr<ui::View> cameraView_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
