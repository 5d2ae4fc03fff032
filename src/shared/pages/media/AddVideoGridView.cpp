#include "AddVideoGridView.h"

#include "AddVideoGridCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/libs/ALBBMedia/ALBBMedia.h"
#include "shared/pages/media/RecorderPage.h"
#include "shared/util/SharedPages.h"
#include "shared/view/LittleVideoView.h"

#include <filesystem>
#include <system_error>

std::shared_ptr<AddVideoGridView> AddVideoGridView::create()
{
    auto grid = std::make_shared<AddVideoGridView>();
    // The tile class is chosen before the first tiles are made, so none of
    // the base class's tiles waits in the pool.
    grid->cellClass_ = AddVideoGridCell::cellClass();
    grid->init();
    grid->setMaxCount(1);
    grid->show();
    return grid;
}

void AddVideoGridView::mediaCellOperate(int operate, long index)
{
    auto record = tappedRecord(index);
    if (!record)
        return;
    if (operate == 1) {
        if (std::size_t(index) < mediaItems_->getItemsCount())
            mediaItems_->removeByIndex(std::size_t(index));
        // The address delivered must belong to the video shown: a deleted
        // video takes its upload with it.
        videoUrl_.clear();
        originFile_.clear();
        show();
        return;
    }
    if (record->getInt(MediaItem::kCellType) == 0)
        videoRecording();
    else
        playVideo(record);
}

void AddVideoGridView::videoRecording()
{
    recorder_ = RecorderPage::open(*this, os::sharedSelf(this), { kMinDuration, kMaxDuration, kBitRate });
}

void AddVideoGridView::recorderDidFinish(
    media::ShortVideoRecorder&, const std::string& videoPath, const std::string& thumbnailPath)
{
    // The recorder was presented from this view's page.
    if (auto page = ControllerPresenter::presenterFor(*this))
        page->dismissViewController(true);
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::None);
    recorder_.reset();
    if (videoPath.empty())
        return;
    auto record = DataItem::create();
    record->setInt(1, MediaItem::kCellType);
    record->setString(videoPath, MediaItem::kOriginVideoPath);
    auto album = services::PhotoAlbum::shared();
    album->writeVideo(videoPath, [](const std::string&, const std::string& error) {
        if (!error.empty())
            os::Environment::current().log().info("video grid: the clip was not saved to the album: " + error);
    });
    originFile_ = videoPath;
    // A new recording is not the one uploaded before.
    videoUrl_.clear();
    if (!thumbnailPath.empty()) {
        if (auto thumbnail = ui::Image::contentsOfFile(thumbnailPath)) {
            MediaItem::setPicture(record, thumbnail, MediaItem::kImgObj);
            album->writeImage(thumbnail, [](const std::string&, const std::string&) {});
        }
    }
    mediaItems_->clearItems();
    mediaItems_->addItem(record);
    show();
}

void AddVideoGridView::playVideo(const DataItemPtr& record)
{
    SharedPages::links().playVideo(
        ControllerPresenter::presenterFor(*this), record->getString(MediaItem::kOriginVideoPath));
}

void AddVideoGridView::requestUrls()
{
    if (uploadingVideo_)
        return;
    if (!videoUrl_.empty()) {
        deliverUrl();
        return;
    }
    uploadFile(originFile_);
}

void AddVideoGridView::uploadFile(const std::string& path)
{
    Tips::showTips("上传视频中...", true);
    uploadingVideo_ = true;
    services::MediaUploadNotification notification;
    notification.progress = [](std::uint64_t, std::uint64_t) {};
    notification.success
        = os::bindWeak(this, [path](AddVideoGridView& self, const services::MediaUploadResult& result) {
              self.uploadingVideo_ = false;
              // Only the file still shown gets the address.
              if (path == self.originFile_) {
                  self.videoUrl_ = result.url;
                  self.cache(path, result.url);
              }
              self.deliverUrl();
          });
    notification.failure = os::bindWeak(this, [](AddVideoGridView& self, const std::string& error) {
        self.uploadingVideo_ = false;
        os::Environment::current().log().info("video grid: upload failed: " + error);
        Tips::showTipsAutoHidden("上传视频失败");
        self.deliverUrl();
    });
    if (!ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, path, std::move(notification))) {
        uploadingVideo_ = false;
        Tips::showTipsAutoHidden("上传视频失败");
        deliverUrl();
    }
}

void AddVideoGridView::cache(const std::string& path, const std::string& url)
{
    auto& log = os::Environment::current().log();
    const std::string target = LittleVideoView::cacheFileFor(url);
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        // Another file system: copy, then drop the recording.
        error.clear();
        std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, error);
        if (!error)
            std::filesystem::remove(path, error);
    }
    if (error) {
        log.info("video grid: " + error.message());
        return;
    }
    log.info("视频文件已成功保存到本地缓存中。");
    // The record follows its file, so playing it later finds the clip.
    originFile_ = target;
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i)
        if (auto item = mediaItems_->getItem(i); item && item->getString(MediaItem::kOriginVideoPath) == path)
            item->setString(target, MediaItem::kOriginVideoPath);
}

void AddVideoGridView::deliverUrl()
{
    if (auto owner = myDelegate_.lock())
        owner->onMediaUrls(videoUrl_);
}
