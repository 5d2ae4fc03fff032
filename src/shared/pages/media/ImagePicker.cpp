#include "ImagePicker.h"

#include "VPImageCropperViewController.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace {

std::string sizeText(const char* format, ui::Size size)
{
    char text[160];
    std::snprintf(text, sizeof text, format, int(size.height), int(size.width));
    return text;
}

} // namespace

std::shared_ptr<ImagePicker> ImagePicker::sharedImagePicker()
{
    return os::Environment::current().singleton<ImagePicker>();
}

std::shared_ptr<ImagePicker> ImagePicker::showCropImagePicker(
    const std::shared_ptr<ui::ViewController>& from, Callback callback)
{
    return open(from, FirstStep::ActionSheet, 1.0, { 100, 100 }, { 512, 512 }, std::move(callback));
}

std::shared_ptr<ImagePicker> ImagePicker::showNormalPicker(
    const std::shared_ptr<ui::ViewController>& from, Callback callback)
{
    return open(from, FirstStep::ActionSheet, 0, { 640, 640 }, { 2048, 2048 }, std::move(callback));
}

std::shared_ptr<ImagePicker> ImagePicker::showPhotoCameraPicker(
    const std::shared_ptr<ui::ViewController>& from, Callback callback)
{
    return open(from, FirstStep::Camera, 0, { 640, 640 }, { 2048, 2048 }, std::move(callback));
}

std::shared_ptr<ImagePicker> ImagePicker::showPhotoLibraryPicker(
    const std::shared_ptr<ui::ViewController>& from, Callback callback)
{
    return open(from, FirstStep::Album, 0, { 640, 640 }, { 2048, 2048 }, std::move(callback));
}

std::shared_ptr<ImagePicker> ImagePicker::open(const std::shared_ptr<ui::ViewController>& from, FirstStep step,
    double rate, ui::Size minSize, ui::Size maxSize, Callback callback)
{
    auto picker = sharedImagePicker();
    {
        std::lock_guard lock(picker->lock_);
        if (picker->isShowing_) {
            // A pick whose pages were closed by someone else (a logout closing
            // every presentation) would otherwise refuse every later pick.
            auto sheet = picker->sheet_.lock();
            bool onScreen = picker->transitioning_ || !picker->presented_.expired() || (sheet && sheet->isVisible());
            if (onScreen)
                return nullptr;
        }
        picker->isShowing_ = true;
    }
    picker->croppingRate_ = rate;
    picker->minSize_ = minSize;
    picker->maxSize_ = maxSize;
    picker->imagePickerCallback_ = std::move(callback);
    picker->makeSure_ = false;
    picker->presented_.reset();
    picker->from_ = from;
    switch (step) {
    case FirstStep::ActionSheet:
        picker->showActionSheet();
        break;
    case FirstStep::Camera:
        picker->showCamera();
        break;
    case FirstStep::Album:
        picker->showAlbum();
        break;
    }
    return picker;
}

void ImagePicker::showActionSheet()
{
    if (auto page = from_.lock(); page && page->isViewLoaded())
        page->view()->endEditing(true);
    auto window = AppUtil::getWindow();
    if (!window) {
        finishPick();
        return;
    }
    auto sheet = ui::ActionSheet::create(shared_from_this(), "取消", std::nullopt, { "拍照", "从相册中选取" });
    sheet_ = sheet;
    sheet->showInView(*window);
}

void ImagePicker::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex)
{
    sheet_.reset();
    if (buttonIndex == 0)
        showCamera();
    else if (buttonIndex == 1)
        showAlbum();
    else
        finishPick();
}

void ImagePicker::showCamera()
{
    if (!media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerController::SourceType::Camera)) {
        Tips::showTipsAutoHidden("当前设备不支持拍照");
        finishPick();
        return;
    }
    presentPicker(media::ImagePickerController::SourceType::Camera);
}

void ImagePicker::showAlbum()
{
    presentPicker(media::ImagePickerController::SourceType::SavedPhotosAlbum);
}

void ImagePicker::presentPicker(media::ImagePickerController::SourceType source)
{
    auto from = from_.lock();
    if (!from) {
        finishPick();
        return;
    }
    auto picker = media::ImagePickerController::create(source);
    picker->setDelegate(shared_from_this());
    presented_ = picker;
    from->presentViewController(picker, true);
}

void ImagePicker::didFinishPickingImage(media::ImagePickerController&, ui::ImagePtr image)
{
    // No picture reads as one of no size: the too-small tip, the picker stays open.
    if (!image) {
        Tips::showTipsAutoHidden(sizeText("你选择的图片太小，高宽必须大于 %dx%d", minSize_));
        return;
    }
    if (makeSure_) {
        Tips::showConfirm(
            "使用这张图片吗？", os::bindWeak(this, [image](ImagePicker& self) { self.usePicked(image); }));
        return;
    }
    usePicked(std::move(image));
}

void ImagePicker::usePicked(ui::ImagePtr image)
{
    ui::Size size = UIImageORV::displaySize(*image);
    if (size.height < minSize_.height || size.width < minSize_.width) {
        Tips::showTipsAutoHidden(sizeText("你选择的图片太小，高宽必须大于 %dx%d", minSize_));
        return;
    }
    if (croppingRate_ <= 0.001) {
        deliver(std::move(image));
        return;
    }
    auto picker = presented_.lock();
    if (!picker)
        return;
    transitioning_ = true;
    picker->dismissViewController(true, os::bindWeak(this, [image](ImagePicker& self) {
        self.transitioning_ = false;
        auto from = self.from_.lock();
        if (!from) {
            self.finishPick();
            return;
        }
        auto cropper = VPImageCropperViewController::cropImage(image, self.croppingRate_);
        cropper->setDelegate(os::sharedSelf(&self));
        self.presented_ = cropper;
        from->presentViewController(cropper, true);
    }));
}

void ImagePicker::didFinished(VPImageCropperViewController&, ui::ImagePtr editedImage)
{
    if (!editedImage) {
        Tips::showTipsAutoHidden("裁剪失败");
        return;
    }
    ui::Size size = editedImage->size();
    if (size.width < minSize_.width || size.height < minSize_.height) {
        Tips::showTipsAutoHidden(sizeText("裁剪后的图片，不能小于 %dx%d", minSize_));
        return;
    }
    deliver(std::move(editedImage));
}

void ImagePicker::deliver(ui::ImagePtr image)
{
    ui::Size size = UIImageORV::displaySize(*image);
    if (size.height > maxSize_.height || size.width > maxSize_.width) {
        image = UIImageORV::imageScaleToMaxHeightAndWidth(image, maxSize_.width);
        if (!image) {
            Tips::showTipsAutoHidden("图形裁剪失败");
            return;
        }
    }
    if (imagePickerCallback_)
        imagePickerCallback_(image);
    auto presented = presented_.lock();
    if (!presented) {
        finishPick();
        return;
    }
    transitioning_ = true;
    presented->dismissViewController(true, os::bindWeak(this, [](ImagePicker& self) { self.finishPick(); }));
}

void ImagePicker::didCancel(media::ImagePickerController& picker)
{
    transitioning_ = true;
    picker.dismissViewController(true, os::bindWeak(this, [](ImagePicker& self) { self.finishPick(); }));
}

void ImagePicker::imageCropperDidCancel(VPImageCropperViewController& cropper)
{
    transitioning_ = true;
    cropper.dismissViewController(true, os::bindWeak(this, [](ImagePicker& self) { self.finishPick(); }));
}

void ImagePicker::finishPick()
{
    std::lock_guard lock(lock_);
    imagePickerCallback_ = nullptr;
    croppingRate_ = 0;
    isShowing_ = false;
    makeSure_ = false;
    transitioning_ = false;
    presented_.reset();
    from_.reset();
    sheet_.reset();
}
