#include "ImageMultiTake.h"

#include "BigPhotoViewController.h"
#include "CaptureSessionManager.h"
#include "ImageMultiPicker.h"
#include "NewImageCropperViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/media/Camera.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/datamodel/MediaItem.h"

#include <algorithm>

void ImageMultiTake::showMultiTakeWithItems(const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& items,
    long count, const std::string& tips, Callback callback)
{
    auto page = create<ImageMultiTake>();
    page->mediaItems_ = DataResult::create();
    page->hasWebImage_ = false;
    for (std::size_t i = 0; items && i < items->getItemsCount(); ++i) {
        auto item = items->getItem(i);
        if (!item)
            continue;
        if (item->hasKey(MediaItem::kImgUrl))
            page->hasWebImage_ = true;
        else
            page->mediaItems_->items()->addObject(item);
    }
    const long held = long(page->mediaItems_->getItemsCount());
    // The caller's room covers the photos it handed over plus `count`; the
    // strip never holds more than that, nor more than 15.
    page->capacity_ = std::min<long>(kMaxPhotos, std::max<long>(0, count) + held);
    page->maxPhotos_ = page->remainder();
    page->callback_ = std::move(callback);
    page->opener_ = from;
    page->showTips_ = false;
    page->tips_ = tips;
    if (dynamic_cast<CoverPhotoEditorPage*>(from.get()))
        page->showTips_ = page->maxPhotos_ > 14;
    page->showBaseViewController(from);
}

long ImageMultiTake::remainder() const
{
    return std::max<long>(0, capacity_ - long(mediaItems_->getItemsCount()));
}

void ImageMultiTake::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const double W = view()->frame().width(), H = ui::Screen::kHeight;
    takePhotoView_ = CurrentTakePhotoView::create({ 0, 0, W, H - H / 6 });
    takePhotoView_->setDelegate(os::sharedSelf(this));
    takePhotoView_->setRemainderNumber(double(remainder()));
    view()->addSubview(takePhotoView_);

    gridView_ = ImageMultiGridView::create({ 0, takePhotoView_->frame().maxY(), W, H / 6 });
    gridView_->setSelectDelegate(os::sharedSelf(this));
    gridView_->setHasWebImage(hasWebImage_);
    gridView_->setupWithItems(mediaItems_);
    view()->addSubview(gridView_);
}

void ImageMultiTake::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto navigation = dynamic_cast<BCNavigationController*>(navigationController()))
        navigation->setCanPush(false);
    ui::Application::shared().setStatusBarHidden(true, ui::StatusBarAnimation::None);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (gridView_)
        gridView_->setHidden(false);
}

void ImageMultiTake::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    const auto& camera = takePhotoView_->captureManager().session();
    const auto status = camera ? camera->authorization() : media::CameraAuthorization::Authorized;
    if (status == media::CameraAuthorization::Restricted || status == media::CameraAuthorization::Denied) {
        Tips::showAlert("未获取相机权限，请在设置中打开");
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    if (mediaItems_->getItemsCount() == 0 && showTips_) {
        Tips::showTipsAutoHidden(tips_);
        showTips_ = false;
    }
}

void ImageMultiTake::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::None);
    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        if (auto tabs = dynamic_cast<BCNavigationController*>(navigation))
            tabs->setCanPush(true);
    }
    takePhotoView_->switchLampOff();
    gridView_->setHidden(true);
}

void ImageMultiTake::stripChanged()
{
    gridView_->reloadData();
    gridView_->scrollToEndIfNeeded();
    takePhotoView_->setRemainderNumber(double(remainder()));
    maxPhotos_ = remainder();
}

bool ImageMultiTake::didTakePicture(CurrentTakePhotoView&, const ui::ImagePtr& picture, ui::Button&)
{
    if (!picture)
        return true;
    mediaItems_->items()->addObject(MediaItem::withPicture(picture));
    stripChanged();
    return true;
}

bool ImageMultiTake::localAlbumBtn(CurrentTakePhotoView&, ui::Button&)
{
    ImageMultiPicker::showMultiPickerWithMax(
        sharedController(), maxPhotos_, true, os::bindWeak(this, [](ImageMultiTake& page, DataItemArrayPtr items) {
            if (!items)
                return;
            // The picker never hands over more than it was allowed; the strip's
            // room is checked again all the same.
            for (std::size_t i = 0; i < items->size() && page.remainder() > 0; ++i)
                if (auto item = items->getItem(i))
                    page.mediaItems_->items()->addObject(item);
            page.stripChanged();
        }));
    return true;
}

bool ImageMultiTake::nextBtn(CurrentTakePhotoView&, ui::Button&)
{
    if (mediaItems_->getItemsCount() == 0) {
        Tips::showTipsAutoHidden("还未添加照片");
        return true;
    }
    auto editor = NewImageCropperViewController::openNewImageCropperViewController(
        sharedController(), mediaItems_, hasWebImage_, callback_);
    if (editor)
        editor->setReturnTo(opener_.lock());
    return true;
}

void ImageMultiTake::selectItem(const DataItemPtr& item, int type)
{
    if (!item)
        return;
    if (type == 1) {
        auto one = DataItemArray::create();
        one->addObject(item);
        BigPhotoViewController::showImagesWithTapShowTitle(sharedController(), false, one, 0);
        return;
    }
    auto& list = *mediaItems_->items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.getItem(i) == item) {
            mediaItems_->removeByIndex(i);
            break;
        }
    stripChanged();
}
