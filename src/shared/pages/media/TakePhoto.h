#pragma once

#include "platform/media/ImagePickerController.h"
#include "platform/services/PhotoAlbum.h"

#include <functional>
#include <memory>
#include <mutex>

// Takes one photo with the system camera, saves it into the photo album and
// gives its caller the album asset of the saved photo. One shot at a time.
class TakePhoto : public std::enable_shared_from_this<TakePhoto>, public media::ImagePickerControllerDelegate {
public:
    using Callback = std::function<void(const services::PhotoAlbum::Asset& asset)>;

    static std::shared_ptr<TakePhoto> sharedTakePhoto();
    // The one photo-library accessor of the process, shared with the multi-picker.
    static std::shared_ptr<services::PhotoAlbum> defaultAssetsLibrary();
    // Opens the camera over `from` unless a shot is in progress.
    static void takePhotoAsset(const std::shared_ptr<ui::ViewController>& from, Callback callback);

    bool isShowing() const { return isShowing_; }
    std::shared_ptr<media::ImagePickerController> picker() const { return picker_.lock(); }

    void didFinishPickingImage(media::ImagePickerController& picker, ui::ImagePtr image) override;
    void didCancel(media::ImagePickerController& picker) override;

private:
    void showCamera(const std::shared_ptr<ui::ViewController>& from);
    void finish();

    std::mutex lock_;
    bool isShowing_ = false;
    Callback callback_;
    std::shared_ptr<services::PhotoAlbum> library_;
    std::weak_ptr<media::ImagePickerController> picker_;
};
