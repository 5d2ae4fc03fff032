#pragma once

#include "VPImageCropperDelegate.h"

#include "platform/media/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <mutex>

namespace ui {
class ViewController;
}

// Gives its caller one picture from the camera or the album: tested against
// a minimum size, optionally confirmed, optionally cropped to a rate in the
// single-photo cropper, and scaled down when larger than a maximum. One pick
// at a time: an entry called while a pick runs returns nothing and its
// callback is dropped.
class ImagePicker : public std::enable_shared_from_this<ImagePicker>,
                    public ui::ActionSheetDelegate,
                    public media::ImagePickerControllerDelegate,
                    public VPImageCropperDelegate {
public:
    using Callback = std::function<void(ui::ImagePtr image)>;

    static std::shared_ptr<ImagePicker> sharedImagePicker();

    // Each opens over `from`, the page asking for the picture.
    // Camera or album from an action sheet; square crop, 100 to 512 points.
    static std::shared_ptr<ImagePicker> showCropImagePicker(
        const std::shared_ptr<ui::ViewController>& from, Callback callback);
    // Camera or album from an action sheet; no crop, 640 to 2048 points.
    static std::shared_ptr<ImagePicker> showNormalPicker(
        const std::shared_ptr<ui::ViewController>& from, Callback callback);
    // The camera at once; no crop, 640 to 2048 points.
    static std::shared_ptr<ImagePicker> showPhotoCameraPicker(
        const std::shared_ptr<ui::ViewController>& from, Callback callback);
    // The album at once; no crop, 640 to 2048 points.
    static std::shared_ptr<ImagePicker> showPhotoLibraryPicker(
        const std::shared_ptr<ui::ViewController>& from, Callback callback);

    // Set right after opening, before the user picks; reset when the pick ends.
    void setMakeSure(bool on) { makeSure_ = on; }
    void setCroppingRate(double rate) { croppingRate_ = rate; }

    bool isShowing() const { return isShowing_; }
    bool makeSure() const { return makeSure_; }
    double croppingRate() const { return croppingRate_; }
    ui::Size minSize() const { return minSize_; }
    ui::Size maxSize() const { return maxSize_; }
    // What is on screen for the pick now: the action sheet, the system
    // picker or the cropper (tests drive them).
    std::shared_ptr<ui::ActionSheet> actionSheet() const { return sheet_.lock(); }
    std::shared_ptr<ui::ViewController> presented() const { return presented_.lock(); }

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void didFinishPickingImage(media::ImagePickerController& picker, ui::ImagePtr image) override;
    void didCancel(media::ImagePickerController& picker) override;
    void didFinished(VPImageCropperViewController& cropper, ui::ImagePtr editedImage) override;
    void imageCropperDidCancel(VPImageCropperViewController& cropper) override;

private:
    enum class FirstStep { ActionSheet, Camera, Album };
    static std::shared_ptr<ImagePicker> open(const std::shared_ptr<ui::ViewController>& from, FirstStep step,
        double rate, ui::Size minSize, ui::Size maxSize, Callback callback);
    void showActionSheet();
    void showCamera();
    void showAlbum();
    void presentPicker(media::ImagePickerController::SourceType source);
    void usePicked(ui::ImagePtr image);
    void deliver(ui::ImagePtr image);
    void finishPick();

    std::mutex lock_;
    bool isShowing_ = false;
    bool transitioning_ = false;
    Callback imagePickerCallback_;
    bool makeSure_ = false;
    ui::Size minSize_;
    ui::Size maxSize_;
    double croppingRate_ = 0;
    std::weak_ptr<ui::ActionSheet> sheet_;
    std::weak_ptr<ui::ViewController> presented_;
    // The page the pick was asked from: the sheet, the picker and the cropper show over it.
    std::weak_ptr<ui::ViewController> from_;
};
