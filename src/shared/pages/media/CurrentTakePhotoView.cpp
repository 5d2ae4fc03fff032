#include "CurrentTakePhotoView.h"

#include "CaptureSessionManager.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/tips/Tips.h"
#include "platform/media/Camera.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/image/ImageToolbar.h"

std::shared_ptr<CurrentTakePhotoView> CurrentTakePhotoView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<CurrentTakePhotoView>(frame);
    view->build();
    return view;
}

CurrentTakePhotoView::CurrentTakePhotoView(const ui::Rect& frame)
    : ui::View(frame)
    , captureManager_(std::make_unique<CaptureSessionManager>())
{
}

CurrentTakePhotoView::~CurrentTakePhotoView()
{
    if (auto& camera = captureManager_->session())
        camera->setTorchOn(false);
}

void CurrentTakePhotoView::build()
{
    const double H = frame().height(), W = frame().width();
    setBackgroundColor(ui::Color::white());

    const double bar = H / 12.5, buttonW = H / 18;
    auto barButton = [this, bar, buttonW](ui::ImagePtr picture, double x, void (CurrentTakePhotoView::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { x, 0, buttonW, bar });
        button->setImage(std::move(picture));
        button->setAdjustsImageWhenHighlighted(false);
        button->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, action));
        addSubview(button);
        return button;
    };
    backBtn_ = barButton(ImageToolbar::bar_icon_prev(), H / 50, &CurrentTakePhotoView::onBack);
    lampBtn_ = barButton(
        ImageClassGroup::classring_cutting_photo_flash_icon(), (W - buttonW) / 2, &CurrentTakePhotoView::onLamp);
    changeCameraBtn_ = barButton(ImageClassGroup::classring_cutting_photo_camera_icon(), W - H / 45 - buttonW,
        &CurrentTakePhotoView::onChangeCamera);

    cameraView_ = ui::View::create({ 0, bar, W, W });
    cameraView_->setBackgroundColor(ui::Color::black());
    addSubview(cameraView_);

    const double top = cameraView_->frame().maxY(), h = H - top;
    double albumSide = h / 2.9, shootSide = h / 1.9, fontSize = 18, nextRight = W - W / 10;
    if (albumSide < 30) {
        albumSide = 30;
        shootSide = 40;
        fontSize = 16;
        nextRight = W - W / 12;
    }
    localAlbumBtn_
        = ui::Button::create(ui::ButtonType::Custom, { W / 10, top + (h - albumSide) / 2, albumSide, albumSide });
    localAlbumBtn_->setImage(ImageClassGroup::classring_cutting_photo_local_album_icon());
    localAlbumBtn_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &CurrentTakePhotoView::onLocalAlbum));
    addSubview(localAlbumBtn_);

    shootBtn_ = ui::Button::create(
        ui::ButtonType::Custom, { (W - shootSide) / 2, top + (h - shootSide) / 2, shootSide, shootSide });
    shootBtn_->setImage(ImageClassGroup::classring_cutting_photo_shoot_icon());
    shootBtn_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &CurrentTakePhotoView::onShoot));
    addSubview(shootBtn_);

    nextBtn_ = ui::Button::create(ui::ButtonType::Custom, { nextRight - 60, top + (h - 40) / 2, 60, 40 });
    nextBtn_->setTitle("下一步");
    nextBtn_->setTitleColor(ui::Color::gray());
    nextBtn_->titleLabel().setFont(ui::Font::systemFont(fontSize));
    nextBtn_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &CurrentTakePhotoView::onNext));
    addSubview(nextBtn_);

    captureManager_->configureWithParentLayer(*this, cameraView_->frame());
    if (auto& camera = captureManager_->session())
        camera->setFlashMode(media::FlashMode::On);
    openLamp_ = true;
    changeCamera_ = false;
    captureManager_->startRunning();
}

void CurrentTakePhotoView::onBack()
{
    if (auto page = ControllerPresenter::presenterFor(*this))
        if (auto* navigation = page->navigationController()) {
            navigation->popViewController(true);
            navigation->setNavigationBarHidden(false, false);
        }
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::None);
}

void CurrentTakePhotoView::onLamp()
{
    openLamp_ = !openLamp_;
    auto& camera = captureManager_->session();
    auto device = camera ? camera->activeDevice() : std::nullopt;
    if (!device || !device->hasTorch)
        return;
    lampBtn_->setImage(openLamp_ ? ImageClassGroup::classring_cutting_photo_flash_icon()
                                 : ImageClassGroup::classring_cutting_photo_no_flash_icon());
    camera->setFlashMode(openLamp_ ? media::FlashMode::On : media::FlashMode::Off);
}

void CurrentTakePhotoView::switchLampOff()
{
    if (!openLamp_)
        return;
    if (auto& camera = captureManager_->session())
        camera->setTorchOn(false);
    openLamp_ = false;
}

void CurrentTakePhotoView::onChangeCamera()
{
    changeCamera_ = !changeCamera_;
    captureManager_->switchCamera(changeCamera_);
}

void CurrentTakePhotoView::onLocalAlbum()
{
    if (remainderNumber_ <= 0) {
        Tips::showTipsAutoHidden(kFullTip);
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->localAlbumBtn(*this, *localAlbumBtn_);
}

void CurrentTakePhotoView::onShoot()
{
    auto& camera = captureManager_->session();
    if (!camera || !camera->isAvailable() || spinner_)
        return;
    if (remainderNumber_ <= 0) {
        Tips::showTipsAutoHidden(kFullTip);
        return;
    }
    shootBtn_->setUserInteractionEnabled(false);
    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setCenter(cameraView_->frame().center());
    addSubview(spinner_);
    spinner_->startAnimating();
    captureManager_->takePicture(os::bindWeak(this, &CurrentTakePhotoView::handle));
}

void CurrentTakePhotoView::handle(ui::ImagePtr picture)
{
    if (picture) {
        services::PhotoAlbum::shared()->writeImage(picture, [](const std::string& assetId, const std::string&) {
            if (assetId.empty())
                ui::AlertView::create("出错了!", "无法保存图片", {}, "Ok")->show();
        });
        if (auto delegate = delegate_.lock())
            delegate->didTakePicture(*this, picture, *shootBtn_);
    } else {
        os::Environment::current().log().info("multi-shot camera: the shot failed");
    }
    if (spinner_) {
        spinner_->stopAnimating();
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
    // A failed shot gives the shutter back as well, so the user can try again.
    os::Environment::current().runLoop().schedule(
        0.1, os::bindWeak(this, [](CurrentTakePhotoView& view) { view.shootBtn_->setUserInteractionEnabled(true); }));
}

void CurrentTakePhotoView::onNext()
{
    if (auto delegate = delegate_.lock())
        delegate->nextBtn(*this, *nextBtn_);
}
