#include "ImageMultiPicker.h"

#include "TakePhoto.h"
#include "UIImage+Resize.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/Tips.h"
#include "platform/media/Camera.h"
#include "platform/media/FileChooserController.h"
#include "platform/media/ImagePickerController.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/JpegOrientation.h"
#include "platform/ui/NavigationController.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/util/ViewUtil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string countTitle(long count, long max)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld/%ld)", count, max);
    return text;
}

void openSettings()
{
    services::URLOpener::shared().openURL("app-settings:");
}

// A picked photo read upright as it is decoded: a camera still stored
// sideways is turned a band of rows at a time, not copied whole after.
ui::ImagePtr readPickedUpright(const services::PhotoAlbum::Asset& asset)
{
    if (asset.kind != services::PhotoAlbum::Kind::Photo)
        return nullptr;
    auto bytes = os::file::read(asset.path);
    return bytes ? media::decodeUpright(*bytes) : nullptr;
}

bool refused(services::PhotoAlbum::Authorization a)
{
    return a == services::PhotoAlbum::Authorization::Denied || a == services::PhotoAlbum::Authorization::Restricted;
}

} // namespace

void ImageMultiPicker::showMultiPickerWithMax(
    const std::shared_ptr<ui::ViewController>& from, long max, bool cannotTakePhotos, Callback callback)
{
    auto page = create<ImageMultiPicker>();
    page->max_ = std::max<long>(0, max);
    page->cannotTakePhotos_ = cannotTakePhotos;
    page->callback_ = std::move(callback);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
}

void ImageMultiPicker::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(countTitle(0, max_));
    navigationItem().setLeftBarButtonItem(ViewUtil::barButton(
        "取消", os::bindWeak(this, [](ImageMultiPicker& page) { page.closeViewController(true); })));
    doneItem_ = ViewUtil::barButton("完成", os::bindWeak(this, &ImageMultiPicker::onSave));
    doneItem_->setEnabled(false);
    navigationItem().setRightBarButtonItem(doneItem_);

    gridView_ = ImageGridView::create(view()->bounds());
    gridView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    gridView_->setMax(max_);
    gridView_->setCannotTakePhotos(cannotTakePhotos_);
    gridView_->setOnSelected(os::bindWeak(this, &ImageMultiPicker::selected));
    gridView_->setOnCamera(os::bindWeak(this, &ImageMultiPicker::onCamera));
    view()->addSubview(gridView_);
    loadAlbum();
}

void ImageMultiPicker::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (refused(TakePhoto::defaultAssetsLibrary()->authorization()))
        Tips::showAlert("未获取照片权限，请在设置中打开", openSettings);
    if (auto nav = dynamic_cast<BCNavigationController*>(navigationController()))
        nav->setCanPush(false);
}

void ImageMultiPicker::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto nav = dynamic_cast<BCNavigationController*>(navigationController())) {
        nav->setCanPush(true);
        nav->setNavigationBarHidden(false, animated);
    }
}

void ImageMultiPicker::loadAlbum()
{
    TakePhoto::defaultAssetsLibrary()->enumerateAssets(os::bindWeak(this,
        [](ImageMultiPicker& page, std::optional<std::vector<services::PhotoAlbum::Asset>> assets, const std::string&) {
            page.loaded_ = true;
            if (!assets)
                return;
            std::vector<services::PhotoAlbum::Asset> photos;
            for (auto& asset : *assets)
                if (asset.kind == services::PhotoAlbum::Kind::Photo)
                    photos.push_back(asset);
            page.gridView_->setupData(photos);
        }));
}

void ImageMultiPicker::selected(long count)
{
    doneItem_->setEnabled(count > 0);
    setTitle(countTitle(count, max_));
}

void ImageMultiPicker::onCamera()
{
    // Without a camera the "+" chooses a picture from any folder instead.
    if (!media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerController::SourceType::Camera)) {
        chooseFile();
        return;
    }
    auto status = media::Camera::create()->authorization();
    // The camera opens all the same: the system then shows its own notice.
    if (status == media::CameraAuthorization::Denied || status == media::CameraAuthorization::Restricted)
        Tips::showAlert("未获取相机权限，请在设置中打开", openSettings);
    TakePhoto::takePhotoAsset(sharedController(),
        os::bindWeak(this,
            [](ImageMultiPicker& page, const services::PhotoAlbum::Asset& asset) { page.gridView_->addPhoto(asset); }));
}

void ImageMultiPicker::chooseFile()
{
    std::string start = os::Environment::current().paths().userPictures();
    std::error_code ec;
    if (start.empty() || !std::filesystem::is_directory(start, ec)) {
        const char* home = std::getenv("HOME");
        start = home && *home ? home : "/";
    }
    auto chooser = media::FileChooserController::create(start, { ".png", ".jpg", ".jpeg" },
        os::bindWeak(
            this, [](ImageMultiPicker& page, media::FileChooserController& chooser, std::optional<std::string> path) {
                if (path && !services::PhotoAlbum::isPictureFile(*path)) {
                    // The chooser stays, so another file can be chosen.
                    Tips::showTipsAutoHidden(ImageGridView::kNotAPicture);
                    return;
                }
                chooser.dismissViewController(true);
                if (path && page.gridView_)
                    page.gridView_->addPhoto({ kChosenPrefix + *path, services::PhotoAlbum::Kind::Photo, *path });
            }));
    presentViewController(chooser, true);
}

void ImageMultiPicker::onSave()
{
    if (saving_)
        return;
    // Without anyone to hand the photos to, nothing is read: the page only closes.
    if (!callback_ || !gridView_) {
        closeViewController(true);
        return;
    }
    saving_ = true;
    std::vector<services::PhotoAlbum::Asset> assets;
    for (std::size_t index : gridView_->selectedItems())
        assets.push_back(gridView_->allItems()[index].asset);
    auto album = TakePhoto::defaultAssetsLibrary();
    std::vector<ui::ImagePtr> thumbs;
    for (const auto& asset : assets)
        thumbs.push_back(album->cachedThumbnail(asset.id));
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    // Full pictures are read and made upright only now, and off the main loop.
    os::WorkQueue::global()->async([weak, assets, thumbs, &loop] {
        std::vector<std::pair<ui::ImagePtr, ui::ImagePtr>> pictures;
        for (std::size_t i = 0; i < assets.size(); ++i) {
            auto full = UIImageResize::fixOrientation(readPickedUpright(assets[i]));
            auto thumb = thumbs[i] ? thumbs[i] : services::PhotoAlbum::makeThumbnail(full);
            pictures.emplace_back(full, thumb);
        }
        loop.post([weak, pictures] {
            auto page = weak.lock();
            if (!page)
                return;
            auto items = DataItemArray::create();
            for (const auto& [full, thumb] : pictures) {
                // A photo gone from the album meanwhile is left out, not handed back as a
                // media record without a picture.
                if (!full)
                    continue;
                auto item = MediaItem::withPicture(full);
                MediaItem::setPicture(item, thumb, MediaItem::kImgThum);
                items->addObject(item);
            }
            if (page->callback_)
                page->callback_(items);
            page->saving_ = false;
            page->closeViewController(true);
        });
    });
}
