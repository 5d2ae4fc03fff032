#include "ContinuousCaptureView.h"

#include "CaptureSessionManager.h"

#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "shared/image/ImageMorningCheck.h"

std::shared_ptr<ContinuousCaptureView> ContinuousCaptureView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<ContinuousCaptureView>(frame);
    view->build();
    return view;
}

ContinuousCaptureView::ContinuousCaptureView(const ui::Rect& frame)
    : ui::View(frame)
    , captureManager_(std::make_unique<CaptureSessionManager>())
{
}

ContinuousCaptureView::~ContinuousCaptureView() = default;

void ContinuousCaptureView::build()
{
    const double w = frame().width(), h = frame().height();
    setBackgroundColor(ui::Color::black());
    previewRect_ = { 0, 36, w, w };
    captureManager_->configureWithParentLayer(*this, previewRect_);
    captureManager_->startRunning();

    shutter_ = ui::Button::create(ui::ButtonType::Custom, { (w - 30) / 2, h - 36, 30, 30 });
    shutter_->setImage(ImageMorningCheck::morning_check_icon_photo());
    shutter_->setShowsTouchWhenHighlighted(true);
    shutter_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ContinuousCaptureView::takePicture));
    addSubview(shutter_);

    flash_ = ui::Button::create(ui::ButtonType::Custom, { w - 40, 3, 32, 32 });
    flash_->setImage(UIImageORV::imageResource("Camera/flashing_off.png"));
    flash_->setShowsTouchWhenHighlighted(true);
    flash_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](ContinuousCaptureView& view) {
        view.captureManager_->switchFlashMode(view.flash_.get());
    }));
    addSubview(flash_);
}

void ContinuousCaptureView::takePicture()
{
    if (spinner_)
        return;
    if (!captureManager_->hasCamera())
        return;
    shutter_->setUserInteractionEnabled(false);
    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setCenter({ frame().width() / 2, frame().height() / 2 });
    addSubview(spinner_);
    spinner_->startAnimating();
    captureManager_->takePicture(os::bindWeak(this, &ContinuousCaptureView::handle));
}

void ContinuousCaptureView::handle(ui::ImagePtr picture)
{
    if (picture) {
        services::PhotoAlbum::shared()->writeImage(picture, [](const std::string& assetId, const std::string&) {
            if (assetId.empty())
                ui::AlertView::create("出错了!", "无法保存图片", {}, "Ok")->show();
            else
                os::Environment::current().log().info("保存成功");
        });
        if (auto delegate = delegate_.lock())
            delegate->didTakePicture(picture);
    }
    if (spinner_) {
        spinner_->stopAnimating();
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
    // A failed still gives the shutter back too, so the user can try again.
    os::Environment::current().runLoop().schedule(
        0.1, os::bindWeak(this, [](ContinuousCaptureView& view) { view.shutter_->setUserInteractionEnabled(true); }));
}
