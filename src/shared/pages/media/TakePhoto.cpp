#include "TakePhoto.h"

#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"

std::shared_ptr<TakePhoto> TakePhoto::sharedTakePhoto()
{
    return os::Environment::current().singleton<TakePhoto>();
}

std::shared_ptr<services::PhotoAlbum> TakePhoto::defaultAssetsLibrary()
{
    return services::PhotoAlbum::shared();
}

void TakePhoto::takePhotoAsset(const std::shared_ptr<ui::ViewController>& from, Callback callback)
{
    auto shot = sharedTakePhoto();
    {
        std::lock_guard lock(shot->lock_);
        if (shot->isShowing_)
            return;
        shot->isShowing_ = true;
    }
    shot->library_ = defaultAssetsLibrary();
    shot->callback_ = std::move(callback);
    shot->showCamera(from);
}

void TakePhoto::showCamera(const std::shared_ptr<ui::ViewController>& from)
{
    if (!from
        || !media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerController::SourceType::Camera)) {
        Tips::showTipsAutoHidden("当前设备不支持拍照");
        finish();
        return;
    }
    auto picker = media::ImagePickerController::create(media::ImagePickerController::SourceType::Camera);
    picker->setDelegate(shared_from_this());
    picker_ = picker;
    from->presentViewController(picker, true);
}

void TakePhoto::didFinishPickingImage(media::ImagePickerController& picker, ui::ImagePtr image)
{
    if (!image) {
        Tips::showTipsAutoHidden("没有拍到图像");
        return;
    }
    ui::Size size = UIImageORV::displaySize(*image);
    if (size.height < 640 || size.width < 640) {
        Tips::showTipsAutoHidden("图片太小，高宽必须大于 640x640");
        return;
    }
    if (size.height > 2048 || size.width > 2048) {
        image = UIImageORV::imageScaleToMaxHeightAndWidth(image, 2048);
        if (!image) {
            Tips::showTipsAutoHidden("大图裁剪失败");
            return;
        }
    }
    auto weakPicker = os::weakSelf(&picker);
    auto weak = os::weakSelf(this);
    library_->writeImage(image, [weak, weakPicker](const std::string& assetId, const std::string&) {
        auto self = weak.lock();
        if (!self)
            return;
        // A failed write leaves the camera open, so the user may shoot again or cancel.
        if (assetId.empty())
            return;
        auto asset = self->library_->assetForId(assetId);
        if (asset && self->callback_)
            self->callback_(*asset);
        auto picker = weakPicker.lock();
        if (!picker) {
            self->finish();
            return;
        }
        picker->dismissViewController(true, [weak] {
            if (auto again = weak.lock())
                again->finish();
        });
    });
}

void TakePhoto::didCancel(media::ImagePickerController& picker)
{
    picker.dismissViewController(true, os::bindWeak(this, [](TakePhoto& self) { self.finish(); }));
}

void TakePhoto::finish()
{
    std::lock_guard lock(lock_);
    callback_ = nullptr;
    isShowing_ = false;
    picker_.reset();
}
